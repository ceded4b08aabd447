#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What the commands write on standard output is checked to its close: a
full disk or a closed descriptor ends the run with exit status 1 and one
line on standard error, never with 0, and the sheets themselves are still
printed."""

import subprocess

import harness


class StandardOutput(harness.Case):

    def RunTo(self, stdout, *args):
        """Runs the program with standard output `stdout` ("full" for
        /dev/full, "closed" for none at all): (status, standard error)."""
        command = [harness.kBinary] + list(args)
        if stdout == "full":
            with open("/dev/full", "wb") as full:
                done = subprocess.run(command, cwd=self.dir, stdin=subprocess.DEVNULL,
                                      stdout=full, stderr=subprocess.PIPE, timeout=120)
        else:
            # The shell closes the descriptor before the program starts.
            done = subprocess.run(["sh", "-c", 'exec "$@" >&-', "sh"] + command, cwd=self.dir,
                                  stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
        return done.returncode, done.stderr.decode("utf-8", "replace")

    def test_every_command_reports_output_it_could_not_write(self):
        self.Settings('printer = "text"')
        # A journal with a few records, for sheets to list.
        status, _, err = self.Run("make", "whole", "add", "--copies", "3", "--seed", "9")
        self.assertEqual(status, 0, err)
        reasons = {"full": "No space left on device", "closed": "Bad file descriptor"}
        commands = (
            ("sheets",),
            ("sheets", "--csv"),
            ("make", "whole", "add", "--seed", "4"),
            ("--help",),
            ("--version",),
        )
        for stdout, reason in reasons.items():
            for args in commands:
                with self.subTest(stdout=stdout, args=args):
                    status, err = self.RunTo(stdout, *args)
                    self.assertEqual(status, 1, err)
                    self.assertEqual(err, "drillsmith: standard output could not be written: %s\n"
                                     % reason)
        # The sheets went to the printer all the same.
        self.assertEqual(self.Read("DRILLSMITH.PRN").count(b"SHEET # "), 3 + 2)

    def test_a_command_that_writes_nothing_may_have_no_output(self):
        # Nothing to write: a closed standard output is no fault.
        status, err = self.RunTo("closed", "--complete", "make", "whole", "add", "--seed", "")
        self.assertEqual((status, err), (0, ""))


if __name__ == "__main__":
    harness.Main()
