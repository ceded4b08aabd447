#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""`drillsmith forget`: the records printed before a day (with --class,
only that class's) go from the sheet journal, which is made smaller, and
the program says how many; --dry-run lists them as `drillsmith sheets`
does and changes nothing; the records that stay keep their ids and still
reprint byte for byte. A journal that is not there is not made, one that
cannot be used is refused and left as it is, and one of version 2.3.0's
layout is upgraded first."""

import os
import re
import shutil

import harness
import test_journal
from test_journal import kJournal, kPrinterFile, SheetNumbers


def Name(dir):
    """How the program names the journal in `dir`."""
    return "sheet journal %s in directory %s" % (kJournal, os.path.realpath(dir))


class ForgetCase(test_journal.JournalCase):

    def Ids(self, dir=None):
        """The ids the journal holds, newest first."""
        return [id for id, in self.Sql("SELECT id FROM sheets ORDER BY id DESC",
                                       path=self.Path(kJournal, dir))]


class Forgetting(ForgetCase):

    # The term the journal holds, oldest record first: when each was
    # printed and for which class ("" for none named). Record 5 was printed
    # in June but recorded after the others (a clock set back).
    kTerm = (("2026-08-28 09:00:00", "4B"), ("2026-08-31 15:30:00", "5A"),
             ("2026-08-31 23:59:59", ""), ("2026-09-01 00:00:00", "4B"),
             ("2026-06-15 10:00:00", "4B"), ("2026-09-02 08:00:00", "5A"))

    def MakeTerm(self, dir):
        """Six sheets made by the program, dated and given their classes;
        returns what each printed (its sheet then its key), by id."""
        self.Settings('printer = "text"', dir=dir)
        printed = {}
        for n in range(len(self.kTerm)):
            out = self.Ok("make", "whole", "add", "--key", "--seed", str(20 + n), dir=dir)
            self.assertEqual(len(SheetNumbers(out)), 1, out)
            printed[n + 1] = self.TakePrinterFile(dir)
        for id, (at, class_name) in enumerate(self.kTerm, start=1):
            self.Sql("UPDATE sheets SET printed_at = ?, class_name = ? WHERE id = ?", at,
                     class_name, id, path=self.Path(kJournal, dir))
        self.assertEqual(self.Ids(dir=dir), [6, 5, 4, 3, 2, 1])
        return printed

    def test_the_day_and_the_class_pick_what_goes(self):
        cases = (
            (("--before", "2026-09-01"), [6, 4], "Forgot 4 records printed before 2026-09-01"),
            (("--before", "2026-09-01", "--class", "4B"), [6, 4, 3, 2],
             'Forgot 2 records of class "4B" printed before 2026-09-01'),
            (("--class=5A", "--before=2026-09-03"), [5, 4, 3, 1],
             'Forgot 2 records of class "5A" printed before 2026-09-03'),
            (("--before", "2026-07-01"), [6, 4, 3, 2, 1],
             "Forgot 1 record printed before 2026-07-01"),
            (("--before", "2027-01-01"), [], "Forgot 6 records printed before 2027-01-01"),
        )
        for options, kept, said in cases:
            with self.subTest(options=options):
                dir = self.FreshDir()
                printed = self.MakeTerm(dir)
                out = self.Ok("forget", *options, dir=dir)
                self.assertEqual(out, "%s from %s.\n" % (said, Name(dir)))
                self.assertEqual(self.Ids(dir=dir), kept)
                # The file alone, with no room left free; the records that
                # stay reprint byte for byte (their checksums stayed too).
                self.assertEqual(self.Files(r"drillsmith-sheets.*", dir), [kJournal])
                self.assertEqual(self.Sql("PRAGMA freelist_count", path=self.Path(kJournal, dir)),
                                 [(0,)])
                for record in self.Records(dir=dir) if kept else ():
                    whole = self.Reprint(record["sheet_number"], "--id", record["id"], dir=dir)
                    self.assertTrue(whole == printed[int(record["id"])],
                                    "record %s reprints otherwise" % record["id"])
                # The records made since (the reprints, a new sheet) have ids
                # above those that stay.
                self.Ok("make", "whole", "add", "--seed", "99", dir=dir)
                self.TakePrinterFile(dir)
                ids = self.Ids(dir=dir)
                made = len(ids) - len(kept)
                self.assertEqual(made, len(kept) + 1, ids)
                self.assertEqual(ids[made:], kept)
                self.assertGreater(min(ids[:made]), max(kept, default=0))

    def test_the_file_is_made_smaller(self):
        # A year of class sets: the first half printed last school year.
        self.Settings('printer = "text"')
        for seed in (1, 2):
            self.Ok("make", "whole", "add", "--count", "3", "--copies", "500", "--seed", str(seed))
            self.TakePrinterFile()
        self.Sql("UPDATE sheets SET printed_at = '2025-06-30 10:00:00' WHERE id <= 500")
        before = os.path.getsize(self.Path(kJournal))
        out = self.Ok("forget", "--before", "2025-09-01")
        self.assertEqual(out, "Forgot 500 records printed before 2025-09-01 from %s.\n" %
                         Name(self.dir))
        self.assertEqual(self.Files(r"drillsmith-sheets.*"), [kJournal])
        after = os.path.getsize(self.Path(kJournal))
        self.assertLess(after, before * 0.6, "the journal of %d bytes became %d" % (before, after))
        self.assertEqual(self.Ids(), list(range(1000, 500, -1)))

    def test_a_dry_run_lists_and_counts_and_changes_nothing(self):
        self.MakeTerm(self.dir)
        journal = self.Read(kJournal)
        for options, listed, said in (
                (("--before", "2026-09-01"), [5, 3, 2, 1],
                 "Would forget 4 records printed before 2026-09-01 (ids 1 to 5)"),
                (("--before", "2026-09-01", "--class", "4B"), [5, 1],
                 'Would forget 2 records of class "4B" printed before 2026-09-01 (ids 1 to 5)'),
                (("--before", "2026-07-01"), [5],
                 "Would forget 1 record printed before 2026-07-01 (id 5)")):
            with self.subTest(options=options):
                lines = self.Ok("forget", "--dry-run", *options).splitlines()
                # The table of `sheets`, then the count.
                self.assertRegex(lines[0], r"^id +printed +sheet +kind +operation")
                self.assertEqual([int(line.split()[0]) for line in lines[1:-1]], listed)
                sheets = self.Ok("sheets").splitlines()
                for line in lines[1:-1]:
                    self.assertIn(line, sheets)
                self.assertEqual(lines[-1], "%s from %s (--dry-run: nothing was changed)." %
                                 (said, Name(self.dir)))
        self.assertTrue(self.Read(kJournal) == journal, "a dry run changed the journal")
        self.assertEqual(self.Ids(), [6, 5, 4, 3, 2, 1])
        out = self.Ok("forget", "--before", "2026-01-01", "--dry-run")
        self.assertEqual(out, "Nothing to forget: %s holds no records printed before "
                         "2026-01-01.\n" % Name(self.dir))

    def test_a_journal_of_version_2_3_0_is_upgraded_first(self):
        dir = self.FreshDir(site=False)
        shutil.copy(os.path.join(harness.kSourceDir, "tests", "install", "journal-2.3.0",
                                 kJournal), dir)
        shutil.copy(os.path.join(harness.kSourceDir, "tests", "install", "journal-2.3.0",
                                 "CDE.DAT"), dir)
        path = self.Path(kJournal, dir)
        self.assertEqual(self.Sql("PRAGMA user_version", path=path), [(1,)])
        records = self.Records(dir=dir)
        self.assertEqual(len(records), 4)
        day = records[0]["printed_at"][:10]
        # Nothing to forget changes the layout all the same: it is the
        # first write.
        out = self.Ok("forget", "--before", day, dir=dir)
        self.assertEqual(out, "Nothing to forget: %s holds no records printed before %s.\n" %
                         (Name(dir), day))
        self.assertEqual(self.Sql("PRAGMA user_version", path=path), [(2,)])
        self.Sql("UPDATE sheets SET printed_at = '2020-01-01 08:00:00' WHERE id <= 2", path=path)
        self.Ok("forget", "--before", "2021-01-01", dir=dir)
        self.assertEqual(self.Records(dir=dir), records[:2])


class Refusals(ForgetCase):

    def test_no_journal_yet(self):
        for options in ((), ("--dry-run",)):
            with self.subTest(options=options):
                out = self.Ok("forget", "--before", "2027-01-01", *options)
                self.assertEqual(out, "Nothing to forget: there is no %s.\n" % Name(self.dir))
                self.assertEqual(self.Files(r"drillsmith-sheets.*"), [])

    def test_an_unusable_journal_is_left_as_it_is(self):
        for make_file, reason in test_journal.Faults.kUnusable:
            with self.subTest(file=make_file.__name__):
                dir = self.FreshDir()
                path = self.Path(kJournal, dir)
                make_file(self, dir, path)
                before = self.Read(kJournal, dir)
                for options in ((), ("--dry-run",), ("--class", "4B")):
                    status, out, err = self.Run("forget", "--before", "2999-01-01", *options,
                                                dir=dir)
                    self.assertEqual((status, out), (1, ""), err)
                    self.assertTrue(err.startswith("drillsmith: Bad file data: %s %s" %
                                                   (Name(dir), reason)), err)
                    self.assertEqual(err.count("\n"), 1, err)
                self.assertTrue(self.Read(kJournal, dir) == before, "the journal was altered")
                self.assertEqual(self.Files(r"drillsmith-sheets.*", dir), [kJournal])

    def test_wrong_arguments(self):
        self.Settings('printer = "text"')
        self.Ok("make", "whole", "add", "--seed", "3")
        self.TakePrinterFile()
        journal = self.Read(kJournal)
        for options, error in (
                ((), "--before YYYY-MM-DD is needed"),
                (("--dry-run",), "--before YYYY-MM-DD is needed"),
                (("--before",), "--before needs a value"),
                (("--before", "2026-02-30"), "--before must be a real calendar date"),
                (("--before", "26-09-01"), "--before must be a date written YYYY-MM-DD"),
                (("--before", "2026-09-01", "--class", ""), "--class needs the name of a class"),
                (("--before", "2026-09-01", "--since", "2026-01-01"), ""),
                (("2026-09-01",), "unexpected argument")):
            with self.subTest(options=options):
                status, out, err = self.Run("forget", *options)
                self.assertEqual((status, out), (2, ""), err)
                self.assertTrue(err.startswith("drillsmith forget: " + error), err)
        self.assertTrue(self.Read(kJournal) == journal)

    def test_journal_false_keeps_none(self):
        self.Settings("journal = false")
        status, out, err = self.Run("forget", "--before", "2027-01-01")
        self.assertEqual((status, out), (1, ""), err)
        self.assertEqual(err, "drillsmith forget: no sheet journal is kept (the settings file "
                         "says journal = false)\n")

    def test_help(self):
        out = self.Ok("forget", "--help")
        self.assertTrue(out.startswith("Usage: drillsmith forget --before YYYY-MM-DD "
                                       "[--class NAME] [--dry-run]\n"), out)
        for option in ("--before", "--class", "--dry-run"):
            self.assertRegex(out, r"\n  %s " % option)
        self.assertIn("drillsmith forget --before", self.Ok("--help"))


if __name__ == "__main__":
    harness.Main()
