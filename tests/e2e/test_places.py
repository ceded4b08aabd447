#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Where the program looks for its files and keeps its journal: the current
directory first, so a classroom's directory works as it always has, then
the user's XDG directories, as a program installed from a package is
expected to."""

import os
import shutil
import stat
import subprocess

import harness


class Places(harness.Case):

    def RunWith(self, env, *args, dir=None):
        """Runs the program with `env` added to its environment."""
        done = subprocess.run([harness.kBinary] + list(args), cwd=dir or self.dir,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=120,
                              env=dict(os.environ, **env))
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def test_the_site_and_settings_files_from_the_users_configuration(self):
        home = self.FreshDir(site=False)
        work = self.FreshDir(site=False)
        config = os.path.join(home, ".config", "drillsmith")
        os.makedirs(config)
        shutil.copy(harness.SiteFile(), config)
        with open(os.path.join(config, "drillsmith.toml"), "w") as f:
            f.write('printer = "text"\n')
        status, out, err = self.RunWith({"HOME": home}, "make", "whole", "add", "--seed", "3",
                                        dir=work)
        self.assertEqual(status, 0, err)
        self.assertIn("DRILLSMITH.PRN", out, "the user's settings were read")
        self.assertIn(harness.SiteBanner().encode("cp437"), self.Read("DRILLSMITH.PRN", work))
        # XDG_CONFIG_HOME names another place; the current directory still
        # comes first.
        other = os.path.join(self.FreshDir(site=False), "drillsmith")
        os.makedirs(other)
        with open(os.path.join(other, "CDE.DAT"), "w") as f:
            f.write("SCHOOL01Other Place School\nOther District\n")
        status, _, err = self.RunWith({"HOME": home, "XDG_CONFIG_HOME": os.path.dirname(other)},
                                      "make", "whole", "add", "--printer", "text", "--seed", "3",
                                      dir=work)
        self.assertEqual(status, 0, err)
        self.assertIn(b"Other Place School", self.Read("DRILLSMITH.PRN", work))
        shutil.copy(harness.SiteFile(), work)
        os.remove(os.path.join(work, "DRILLSMITH.PRN"))
        self.RunWith({"HOME": home, "XDG_CONFIG_HOME": os.path.dirname(other)},
                     "make", "whole", "add", "--printer", "text", "--seed", "3", dir=work)
        self.assertNotIn(b"Other Place School", self.Read("DRILLSMITH.PRN", work))

    def test_a_missing_site_file_names_every_place_looked_in(self):
        home = self.FreshDir(site=False)
        work = self.FreshDir(site=False)
        status, out, err = self.RunWith({"HOME": home}, "make", "whole", "add", dir=work)
        self.assertEqual((status, out), (1, ""), err)
        self.assertRegex(err, r"^drillsmith: File not found: CDE\.DAT in directory %s, %s or "
                         r"\S+/drillsmith" % (work, os.path.join(home, ".config", "drillsmith")))

    def test_the_journal_in_the_users_state_directory(self):
        home = self.FreshDir(site=False)
        work = self.FreshDir()
        elsewhere = self.FreshDir()
        status, out, err = self.RunWith({"HOME": home}, "make", "whole", "add", "--printer",
                                        "text", "--seed", "3", dir=work)
        self.assertEqual(status, 0, err)
        state = os.path.join(home, ".local", "state", "drillsmith")
        self.assertTrue(os.path.exists(os.path.join(state, "sheets.sqlite")))
        self.assertEqual(stat.S_IMODE(os.stat(state).st_mode), 0o700)
        self.assertFalse(os.path.exists(os.path.join(work, "drillsmith-sheets.sqlite")))
        # From another directory the same journal is listed and reprinted.
        status, out, err = self.RunWith({"HOME": home}, "sheets", "--csv", dir=elsewhere)
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(len(out.splitlines()), 2, out)
        number = out.splitlines()[1].split(",")[2]
        status, _, err = self.RunWith({"HOME": home}, "reprint", number, "--printer", "text",
                                      dir=elsewhere)
        self.assertEqual(status, 0, err)
        # XDG_STATE_HOME says where instead.
        state_home = self.FreshDir(site=False)
        self.RunWith({"HOME": home, "XDG_STATE_HOME": state_home}, "make", "whole", "add",
                     "--printer", "text", dir=work)
        self.assertTrue(os.path.exists(os.path.join(state_home, "drillsmith", "sheets.sqlite")))
        # A reprint that finds nothing names the journal it read.
        status, _, err = self.RunWith({"HOME": self.FreshDir(site=False)}, "reprint", "5",
                                      dir=elsewhere)
        self.assertEqual(status, 2, err)
        self.assertIn("(in the sheet journal ", err)

    def test_a_journal_kept_in_the_current_directory_stays_in_use(self):
        home = self.FreshDir(site=False)
        status, _, err = self.RunWith({}, "make", "whole", "add", "--printer", "text")
        self.assertEqual(status, 0, err)
        self.assertTrue(os.path.exists(self.Path("drillsmith-sheets.sqlite")))
        self.RunWith({"HOME": home}, "make", "whole", "add", "--printer", "text")
        status, out, err = self.RunWith({"HOME": home}, "sheets", "--csv")
        self.assertEqual(len(out.splitlines()), 3, "both runs are in the journal here")
        self.assertFalse(os.path.exists(os.path.join(home, ".local")))


if __name__ == "__main__":
    harness.Main()
