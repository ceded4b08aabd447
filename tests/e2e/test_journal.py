#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The sheet journal: every printed sheet is recorded in
drillsmith-sheets.sqlite, and `drillsmith reprint` makes it again byte for
byte (a job on the screen, every sheet of a class set, the key alone or the
sheet alone); records are checked against their checksums and refused when
they differ; `drillsmith sheets` lists and filters them. A journal that
cannot be used (locked by another program, not a journal, damaged, of a
newer layout, not a regular file) never stops a sheet from printing, is
named with its reason in one line after the run and is never altered; two
runs at once share one journal."""

import csv
import datetime
import hashlib
import io
import os
import random
import re
import sqlite3
import subprocess
import unittest

import harness
import jobs
import terminal

kJournal = "drillsmith-sheets.sqlite"
kPrinterFile = "DRILLSMITH.PRN"

# The fields of a record, as the CSV listing names them, in its order.
kFields = ("id,printed_at,sheet_number,kind,operation,parameters,first_digits,second_digits,"
           "places,max_denominator,max_numerator,problem_count,seed,origin,reprint_of,"
           "destination,received_by,finished,version,sheet_sha256,key_sha256,rules,layout,class,"
           "set_id,keys_received_by").split(",")

# make's size options for each kind, for the table of every kind and operation.
kKindOptions = {
    "whole": ("--digits", "3", "2"),
    "integer": ("--digits", "2", "2"),
    "decimal": ("--places", "2", "--digits", "3", "1"),
    "fraction": ("--max-denominator", "30", "--max-numerator", "20"),
}

kOperations = ("add", "subtract", "multiply", "divide")


# What a sheet's job prints after its key has been shown, by kind and
# operation: not part of the sheet its record names.
kAfterKey = {
    ("whole", "divide"): b"\x1b:\r\n\x0c\r\n",
    ("decimal", "add"): b"\x0c\r\n",
    ("decimal", "subtract"): b"\x0c\r\n",
}


def Pages(sheet, kind, op):
    """The sheet's own bytes: its job's, less what follows the key."""
    tail = kAfterKey.get((kind, op), b"")
    assert sheet.endswith(tail), (kind, op)
    return sheet[:len(sheet) - len(tail)]


def Sha256(data):
    return hashlib.sha256(data).hexdigest()


def SheetNumbers(stdout):
    """The sheet numbers of the lines a run printed about its sheets."""
    return [int(n) for n in re.findall(r"^drillsmith: sheet # (\d+) ", stdout, re.M)]


class JournalCase(harness.Case):
    """A case that reads the journal through the program and reprints from it."""

    def Ok(self, *args, dir=None):
        """Runs the program with `args` and checks that it succeeded with
        nothing on standard error; returns its standard output."""
        status, out, err = self.Run(*args, dir=dir)
        self.assertEqual((status, err), (0, ""), "drillsmith %s" % " ".join(args))
        return out

    def Records(self, *options, dir=None):
        """The journal's records as `sheets --csv OPTIONS` lists them, newest
        first: a dict of the fields each."""
        out = self.Ok("sheets", "--csv", *options, dir=dir)
        self.assertTrue(out.endswith("\r\n") or out == "", "CSV lines end in CR LF: %r" % out[-4:])
        rows = list(csv.reader(io.StringIO(out, newline="")))
        self.assertEqual(rows[0], kFields, "the CSV header row")
        return [dict(zip(kFields, row)) for row in rows[1:]]

    def TakePrinterFile(self, dir=None):
        """The printer file's bytes; the file is removed, so that the next
        run prints into a fresh one."""
        data = self.Read(kPrinterFile, dir)
        os.remove(self.Path(kPrinterFile, dir))
        return data

    def Reprint(self, number, *options, dir=None):
        """What `reprint NUMBER OPTIONS --printer text` prints into a fresh
        printer file, after checking that it succeeded."""
        self.AssertNoPrinterFile(dir)
        out = self.Ok("reprint", str(number), *options, "--printer", "text", dir=dir)
        what = "reprint %s %s" % (number, " ".join(options))
        if "--key-only" in options:
            self.assertEqual(SheetNumbers(out), [], what + " printed a sheet: " + out)
        else:
            self.assertEqual(SheetNumbers(out), [int(number)], what + ": " + out)
        return self.TakePrinterFile(dir)

    def Sql(self, statement, *parameters, path=None):
        """Runs one statement on the journal with Python's sqlite3 and
        commits; returns its rows."""
        db = sqlite3.connect(path or self.Path(kJournal))
        try:
            rows = db.execute(statement, parameters).fetchall()
            db.commit()
            return rows
        finally:
            db.close()


class Reprints(JournalCase):

    # A job on the screen, its answer key on the screen or on paper too:
    # (kind, operation on the bar, answers to the prompts, make's options
    # for them, answer_key_on_printer). Whole-number division and fraction
    # jobs pace their printing differently.
    kScreenJobs = (
        ("whole", 4, jobs.Prompts(("Digits of the first number: (2 - 4)", "3"),
                                  ("Digits of the second number: (1 - 3)", "2")),
         ("--digits", "3", "2"), False),
        ("fraction", 4, jobs.Prompts(("Enter maximum denominator", ("20", terminal.kEnter)),
                                     ("Enter maximum numerator", ("15", terminal.kEnter))),
         ("--max-denominator", "20", "--max-numerator", "15"), True),
        ("decimal", 3, jobs.Prompts(("Decimal places", ("2", terminal.kEnter)),
                                    ("Digits of the first number", "3"),
                                    ("Digits of the second number", "2")),
         ("--places", "2", "--digits", "3", "2"), False),
    )

    def test_a_job_on_the_screen_is_reprinted_byte_for_byte(self):
        for kind, op, fill_in, make_args, key_on_printer in self.kScreenJobs:
            with self.subTest(kind=kind, op=op, key_on_printer=key_on_printer):
                dir = self.FreshDir()
                self.Settings('printer = "text"\nanswer_key_on_printer = %s' %
                              str(key_on_printer).lower(), dir=dir)
                app = self.Start(dir=dir)
                harness.PassTitleScreen(app)
                job = jobs.RunJob(app, kind, op, fill_in, make_args)
                harness.QuitFromMenu(app)
                self.assertEqual(app.Stderr(), "")
                printed = self.TakePrinterFile(dir)
                self.assertEqual(printed, job.sheet.data, "the job's stream")
                records = self.Records(dir=dir)
                self.assertEqual(len(records), 1, "one record for the one sheet: %s" % records)
                record = records[0]
                number = jobs.SheetNumber(job.sheet.Line(7))
                self.assertEqual(int(record["sheet_number"]), number)
                self.assertEqual((record["kind"], record["operation"], record["problem_count"],
                                  record["origin"], record["destination"], record["received_by"],
                                  record["finished"], record["reprint_of"]),
                                 (kind, jobs.kMakeOperations[op], "3", "screen", "text",
                                  kPrinterFile, "true", ""))
                self.assertIn(int(record["seed"]), job.seeds,
                              "the record's seed is one the job's clock can have read")
                # The newest record of the number, then (the reprint being
                # the newest now) the job's record by its id.
                whole = self.Reprint(number, dir=dir)
                sheet = self.Reprint(number, "--id", record["id"], "--sheet-only", dir=dir)
                key = self.Reprint(number, "--id", record["id"], "--key-only", dir=dir)
                self.assertEqual(whole, sheet + key, "the reprint is its sheet, then its key")
                self.assertIn(b"ANSWER KEY - ", key)
                if key_on_printer:
                    self.assertTrue(printed == whole,
                                    "the reprint differs from the sheet and key the job printed")
                else:
                    self.assertTrue(printed == sheet, "the reprint differs from the job's sheet")
                self.assertEqual(Sha256(Pages(sheet, kind, jobs.kMakeOperations[op])),
                                 record["sheet_sha256"])
                self.assertEqual(Sha256(key), record["key_sha256"])

    def test_every_sheet_of_a_class_set_is_reprinted_byte_for_byte(self):
        for kind, options in kKindOptions.items():
            for op in kOperations:
                with self.subTest(kind=kind, op=op):
                    self.CheckClassSet(kind, op, options, seed=40 + len(kind))

    def CheckClassSet(self, kind, op, options, seed):
        what = "make %s %s" % (kind, op)
        dir = self.FreshDir()
        out = self.Ok("make", kind, op, *options, "--copies", "3", "--count", "9", "--key",
                      "--printer", "text", "--seed", str(seed), dir=dir)
        numbers = SheetNumbers(out)
        self.assertEqual(len(numbers), 3, what + ": " + out)
        stream = self.TakePrinterFile(dir)
        records = self.Records(dir=dir)
        self.assertEqual([int(r["sheet_number"]) for r in records], numbers[::-1],
                         what + ": the records, newest first")
        sheets = []
        for record in reversed(records):  # in the order they were printed
            number, id = record["sheet_number"], record["id"]
            self.assertEqual((record["kind"], record["operation"], record["problem_count"],
                              record["origin"], record["destination"], record["finished"]),
                             (kind, op, "9", "make", "text", "true"), what)
            sheet = self.Reprint(number, "--id", id, "--sheet-only", dir=dir)
            key = self.Reprint(number, "--id", id, "--key-only", dir=dir)
            whole = self.Reprint(number, "--id", id, dir=dir)
            self.assertTrue(whole == sheet + key,
                            "%s: reprint of # %s is not its sheet then its key" % (what, number))
            self.assertEqual(Sha256(Pages(sheet, kind, op)), record["sheet_sha256"], what)
            self.assertEqual(Sha256(key), record["key_sha256"], what)
            # The one sheet made with the record's seed: the same sheet and
            # the same key.
            alone = self.FreshDir()
            self.Ok("make", kind, op, *options, "--count", "9", "--key", "--printer", "text",
                    "--seed", record["seed"], dir=alone)
            self.assertTrue(self.Read(kPrinterFile, alone) == whole,
                            "%s: # %s made alone with seed %s differs from its reprint" %
                            (what, number, record["seed"]))
            sheets.append(sheet)
        # The set's stream: each sheet as a job of its own, then the job of
        # the keys of all three.
        printed_sheets = b"".join(sheets)
        self.assertTrue(stream.startswith(printed_sheets),
                        what + ": the set's sheets differ from their reprints")
        keys = stream[len(printed_sheets):]
        self.assertEqual(keys.count(b"ANSWER KEY - "), 3, what + ": the keys after the sheets")
        # Reprints are recorded as reprints of their record; a key alone is not.
        after = self.Records(dir=dir)
        self.assertEqual(len(after), 9, what + ": records after the reprints")
        reprints = [r for r in after if r["origin"] == "reprint"]
        self.assertEqual(sorted(r["reprint_of"] for r in reprints),
                         sorted(2 * [r["id"] for r in records]), what)
        by_id = {r["id"]: r for r in records}
        for r in reprints:
            original = by_id[r["reprint_of"]]
            self.assertEqual((r["sheet_number"], r["seed"], r["sheet_sha256"], r["key_sha256"]),
                             (original["sheet_number"], original["seed"],
                              original["sheet_sha256"], original["key_sha256"]), what)

    def test_a_number_printed_twice(self):
        # Whole-number addition and multiplication from seed 3 have the same
        # sheet number and different problems.
        self.Ok("make", "whole", "add", "--printer", "text", "--seed", "3")
        older = self.TakePrinterFile()
        self.Ok("make", "whole", "multiply", "--printer", "text", "--seed", "3")
        newer = self.TakePrinterFile()
        first, second = [int(n) for n in re.findall(rb"SHEET #\s+(\d+) - 1", older + newer)]
        self.assertEqual(first, second, "the same number from the same seed")
        self.assertNotEqual(older, newer)
        records = self.Records()
        self.assertEqual([r["operation"] for r in records], ["multiply", "add"])
        status, out, err = self.Run("reprint", str(first), "--sheet-only", "--printer", "text")
        self.assertEqual(status, 0, err)
        self.assertEqual(SheetNumbers(out), [first])
        self.assertIn("sheet # %d was printed 2 times" % first, err)
        listed = [line for line in err.splitlines() if re.match(r"^ *\d+ +\d{4}-\d\d-\d\d ", line)]
        self.assertEqual([line.split()[0] for line in listed], [records[0]["id"], records[1]["id"]],
                         "both records listed, newest first:\n" + err)
        self.assertTrue(self.TakePrinterFile() == newer, "the newest record was not reprinted")
        self.assertTrue(self.Reprint(first, "--sheet-only", "--id", records[1]["id"]) == older,
                        "--id of the older record did not reprint it")


class RefusedReprints(JournalCase):

    def setUp(self):
        super().setUp()
        out = self.Ok("make", "whole", "add", "--printer", "text", "--key", "--seed", "3")
        self.number = SheetNumbers(out)[0]
        self.TakePrinterFile()

    def test_a_record_that_does_not_make_its_sheet_again(self):
        # A record edited after the sheet was printed: what it makes again
        # is not what its checksums name, or nothing can be made from it.
        cases = (
            ("sheet_sha256", Sha256(b"another sheet"), "the sheet this version"),
            ("key_sha256", Sha256(b"another key"), "the key this version"),
            ("seed", 4, "but its seed draws sheet #"),
            ("first_digits", 3, "the sheet this version"),
            ("kind", "wholes", "cannot be made again: "),
        )
        for column, value, reason in cases:
            with self.subTest(column=column):
                saved = self.Sql("SELECT %s FROM sheets WHERE id = 1" % column)[0][0]
                self.Sql("UPDATE sheets SET %s = ? WHERE id = 1" % column, value)
                for only in ((), ("--key-only",), ("--sheet-only",)):
                    status, out, err = self.Run("reprint", str(self.number), *only,
                                                "--printer", "text")
                    self.assertEqual((status, out), (1, ""), "%s edited: %s" % (column, err))
                    self.assertRegex(err, r"^drillsmith reprint: sheet # %d \(record 1\) " %
                                     self.number)
                    self.assertIn(reason, err)
                    self.assertEqual(err.count("\n"), 1, err)
                    self.AssertNoPrinterFile()
                self.Sql("UPDATE sheets SET %s = ? WHERE id = 1" % column, saved)
                self.assertEqual(len(self.Records()), 1, "a refused reprint was recorded")
        # Restored, it reprints.
        self.assertIn(b"ANSWER KEY - ", self.Reprint(self.number))

    def test_a_sheet_printed_under_another_site_file(self):
        # The banner is printed on the sheet: under another CDE.DAT the sheet
        # made again is not the one printed.
        with open(self.Path("CDE.DAT"), "a", encoding="utf-8") as f:
            f.write("SCHOOL02Another School,Another District\n")
        status, out, err = self.Run("reprint", str(self.number), "--printer", "text")
        self.assertEqual((status, out), (1, ""), err)
        self.assertIn("cannot be made again as it was printed", err)
        self.assertIn("CDE.DAT", err)
        self.AssertNoPrinterFile()
        self.assertEqual(len(self.Records()), 1)

    def test_a_number_or_id_the_journal_does_not_hold(self):
        other = (self.number + 1) % 1000
        cases = (
            ((str(other),), "the journal holds no sheet # %d" % other),
            ((str(other), "--id", "1"), "the journal holds no sheet # %d" % other),
            ((str(self.number), "--id", "2"),
             "the journal holds no record 2 of sheet # %d" % self.number),
        )
        self.Ok("make", "whole", "add", "--printer", "text", "--seed", "11")
        self.TakePrinterFile()
        self.assertNotEqual(self.Records()[0]["sheet_number"], str(self.number))
        for args, message in cases:
            with self.subTest(args=args):
                status, out, err = self.Run("reprint", *args, "--printer", "text")
                self.assertEqual((status, out), (2, ""), err)
                self.assertIn(message, err)
                self.AssertNoPrinterFile()

    def test_wrong_arguments(self):
        for args in ((), ("1000",), ("-1",), ("x",), (str(self.number), "--id", "0"),
                     (str(self.number), "--id", "x"), (str(self.number), "--id"),
                     (str(self.number), "--key-only", "--sheet-only"),
                     (str(self.number), "--printer", "paper"), (str(self.number), "--printer"),
                     (str(self.number), "--copies", "2")):
            with self.subTest(args=args):
                status, out, err = self.Run("reprint", *args)
                self.assertEqual((status, out), (2, ""), err)
                self.assertRegex(err, r"^drillsmith reprint: ")
                self.AssertNoPrinterFile()
                self.assertEqual(self.Files(r".*\.pdf"), [])
        self.assertEqual(len(self.Records()), 1)


class Listing(JournalCase):

    def setUp(self):
        super().setUp()
        # Two whole-number sheets (# 745 first) and a fraction sheet # 745.
        self.Ok("make", "whole", "add", "--copies", "2", "--printer", "text", "--seed", "3")
        self.Ok("make", "fraction", "add", "--printer", "text", "--seed", "3")
        self.all = self.Records()
        self.assertEqual([r["kind"] for r in self.all], ["fraction", "whole", "whole"])
        self.assertEqual([r["sheet_number"] for r in self.all[::2]], ["745", "745"])
        self.today = self.all[0]["printed_at"][:10]
        near = {str(datetime.date.today() + datetime.timedelta(days=d)) for d in (-1, 0, 1)}
        self.assertIn(self.today, near, "the date the sheets were recorded")

    def test_filters(self):
        day = datetime.date.fromisoformat(self.today)
        ids = [r["id"] for r in self.all]
        cases = (
            ((), ids),
            (("--number", "745"), ids[::2]),
            (("--number", self.all[1]["sheet_number"]), ids[1:2]),
            (("--number", "0"), []),
            (("--kind", "whole"), ids[1:]),
            (("--kind", "fraction"), ids[:1]),
            (("--kind", "decimal"), []),
            (("--number", "745", "--kind", "whole"), ids[2:]),
            (("--since", self.today), ids),
            (("--since", str(day - datetime.timedelta(days=400))), ids),
            (("--since", str(day + datetime.timedelta(days=1))), []),
            (("--since", "2999-12-31", "--kind", "whole"), []),
            (("--number", "1", "--number", "745"), ids[::2]),  # the last one counts
        )
        for options, expected in cases:
            with self.subTest(options=options):
                self.assertEqual([r["id"] for r in self.Records(*options)], expected)
                # The table: a header line, then a line per record with its
                # id first, newest first.
                lines = self.Ok("sheets", *options).splitlines()
                self.assertRegex(lines[0], r"^id +printed +sheet +kind +operation")
                self.assertEqual([line.split()[0] for line in lines[1:]], expected,
                                 "\n".join(lines))

    def test_the_table(self):
        lines = self.Ok("sheets").splitlines()
        self.assertEqual(len(lines), 4, lines)
        for line, record in zip(lines[1:], self.all):
            self.assertRegex(line, r"^ *%s  %s  #%s +%s +add +\S.* +12 +%s  text DRILLSMITH\.PRN$" %
                             (record["id"], record["printed_at"], record["sheet_number"],
                              record["kind"], record["set_id"]))

    def test_bad_values(self):
        for options in (("--number", "1000"), ("--number", "-1"), ("--number", "x"),
                        ("--number",), ("--since", "2026-02-30"), ("--since", "26-01-01"),
                        ("--since", "2026-1-5"), ("--since", "today"), ("--since",),
                        ("--kind", "wholes"), ("--kind", "Whole"), ("--kind",), ("--cvs",),
                        ("745",)):
            with self.subTest(options=options):
                status, out, err = self.Run("sheets", *options)
                self.assertEqual((status, out), (2, ""), err)
                self.assertRegex(err, r"^drillsmith sheets: ")

    def test_no_journal_yet(self):
        dir = self.FreshDir()
        # The header alone, and a word on standard error naming the journal
        # looked for, so that a run from another directory is not taken for
        # an empty term.
        for options in ((), ("--csv",)):
            status, out, err = self.Run("sheets", *options, dir=dir)
            self.assertEqual(status, 0, err)
            self.assertEqual(len(out.splitlines()), 1, out)
            self.assertEqual(err, "drillsmith sheets: there is no sheet journal yet at "
                             "drillsmith-sheets.sqlite\n")
        self.assertEqual(self.Files(r"drillsmith-sheets.*", dir), [],
                         "listing a journal that is not there made one")
        status, _, err = self.Run("reprint", "5", dir=dir)
        self.assertEqual(status, 2, err)
        self.assertEqual(self.Files(r"drillsmith-sheets.*", dir), [])


class Sharing(JournalCase):

    def test_two_runs_at_once_into_one_journal(self):
        # Two runs in directories of their own that name one journal, new
        # at first: every sheet of both is recorded.
        shared = self.FreshDir(site=False)
        for round in range(3):
            with self.subTest(round=round):
                journal = os.path.join(shared, "class-%d.sqlite" % round)
                runs = []
                for kind, op, options in (("whole", "add", kKindOptions["whole"]),
                                          ("fraction", "multiply", kKindOptions["fraction"])):
                    dir = self.FreshDir()
                    self.Settings('printer = "text"\njournal = "%s"' % journal, dir=dir)
                    runs.append((kind, dir, subprocess.Popen(
                        [harness.kBinary, "make", kind, op, *options, "--copies", "25",
                         "--count", "6", "--seed", str(100 * round + len(kind))],
                        cwd=dir, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                        stderr=subprocess.PIPE)))
                for kind, dir, run in runs:
                    out, err = run.communicate(timeout=120)
                    self.assertEqual((run.returncode, err.decode()), (0, ""), kind)
                    numbers = SheetNumbers(out.decode())
                    self.assertEqual(len(numbers), 25, kind)
                    recorded = self.Sql("SELECT sheet_number FROM sheets WHERE kind = ? "
                                        "ORDER BY id", kind, path=journal)
                    self.assertEqual([n for (n,) in recorded], numbers,
                                     "%s: the journal against the run's sheets" % kind)
                    self.assertEqual(self.Files(r"drillsmith-sheets.*", dir), [],
                                     "a journal in the starting directory too")
                self.assertEqual(self.Sql("SELECT count(*) FROM sheets", path=journal), [(50,)])
                self.assertEqual(self.Sql("PRAGMA integrity_check", path=journal), [("ok",)])
                # Either run's directory lists and reprints from it.
                self.assertEqual(len(self.Records(dir=runs[0][1])), 50)

    def test_a_journal_locked_by_another_program(self):
        self.Ok("make", "whole", "add", "--printer", "text", "--seed", "3")
        holder = sqlite3.connect(self.Path(kJournal), isolation_level=None)
        self.addCleanup(holder.close)
        holder.execute("BEGIN EXCLUSIVE")
        status, out, err = self.Run("make", "whole", "add", "--printer", "text", "--seed", "11")
        holder.execute("ROLLBACK")
        self.assertEqual(status, 0, err)
        self.assertEqual(len(SheetNumbers(out)), 1, "the sheet's line: " + out)
        self.assertEqual(self.Read(kPrinterFile).count(b"SHEET # "), 2, "both sheets printed")
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, err)
        self.assertRegex(lines[0], r"^drillsmith: sheet journal %s in directory \S+ is locked " %
                         re.escape(kJournal))
        self.assertIn(os.path.basename(self.dir), lines[0])
        self.assertTrue(lines[0].endswith("; sheet # %d was not recorded" % SheetNumbers(out)[0]),
                        lines[0])
        self.assertEqual(len(self.Records()), 1)
        # Once the other program lets go, sheets are recorded again.
        self.Ok("make", "whole", "add", "--printer", "text", "--seed", "12")
        self.assertEqual(len(self.Records()), 2)


# The makers of unusable journals: each makes the file `path` in the
# starting directory `dir`.

class OwnFiles(JournalCase):

    def test_a_printer_file_that_is_one_of_the_programs_own_files_is_refused(self):
        # The journal, the site file and the settings file, by another name
        # too (a hard link): nothing is printed into them, and they stay
        # byte for byte.
        self.Ok("make", "whole", "add", "--printer", "text", "--seed", "1")
        os.link(self.Path("drillsmith-sheets.sqlite"), self.Path("link.prn"))
        cases = (
            ('printer = "text"\nprinter_file = "drillsmith-sheets.sqlite"', "the sheet journal"),
            ('printer = "text"\nprinter_file = "link.prn"', "the sheet journal"),
            ('printer = "text"\nprinter_file = "CDE.DAT"', "the site file"),
            ('printer = "device"\nprinter_device = "drillsmith.toml"', "the settings file"),
        )
        for settings, what in cases:
            with self.subTest(settings=settings):
                self.Settings(settings)
                before = {n: self.Read(n) for n in ("drillsmith-sheets.sqlite", "CDE.DAT",
                                                     "drillsmith.toml")}
                for args in (("make", "whole", "add", "--seed", "2"),
                             ("reprint", self.Records()[0]["sheet_number"])):
                    status, out, err = self.Run(*args)
                    self.assertEqual((status, out), (1, ""), err)
                    self.assertRegex(err, r"^drillsmith: Bad file data: drillsmith.toml: "
                                     r"printer_(file|device) \"[^\"]+\" is %s " % what)
                    self.assertEqual(err.count("\n"), 1, err)
                    for name, bytes in before.items():
                        self.assertTrue(self.Read(name) == bytes, name + " was changed")


class Keeping(JournalCase):
    """The journal file on its own (copied to another computer, kept as a
    backup) holds every record once the run that wrote it has ended."""

    def RecordsInACopy(self):
        copy = self.Path("copy.sqlite", self.FreshDir(site=False))
        with open(copy, "wb") as f:
            f.write(self.Read(kJournal))
        return self.Sql("SELECT count(*) FROM sheets", path=copy)[0][0]

    def test_after_make(self):
        for copies, total in ((1, 1), (5, 6)):
            self.Ok("make", "whole", "add", "--copies", str(copies), "--printer", "text")
            self.assertEqual(self.RecordsInACopy(), total)
        self.assertEqual(self.Files(r"drillsmith-sheets.*"), [kJournal])

    def test_after_sheets_and_a_refused_reprint(self):
        # Commands that only read leave no -wal or -shm behind either.
        out = self.Ok("make", "whole", "add", "--copies", "3", "--printer", "text", "--seed", "3")
        self.Ok("sheets")
        self.assertEqual(self.Files(r"drillsmith-sheets.*"), [kJournal], "after sheets")
        self.Sql("UPDATE sheets SET seed = 4 WHERE id = 1")
        status, _, err = self.Run("reprint", str(SheetNumbers(out)[0]), "--printer", "text")
        self.assertEqual(status, 1, err)
        self.assertEqual(self.Files(r"drillsmith-sheets.*"), [kJournal], "after a refused reprint")
        self.assertEqual(self.RecordsInACopy(), 3)

    def test_a_listing_that_outlasts_a_make(self):
        # A listing that still holds the journal (its reader is slow) while
        # a make records 20 sheets and ends: when the listing ends last, the
        # file alone holds all of them.
        self.Ok("make", "whole", "add", "--copies", "1000", "--seed", "7", "--printer", "text")
        listing = subprocess.Popen([harness.kBinary, "sheets"], cwd=self.dir,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        # The table of 1,000 records is larger than the pipe: once its first
        # bytes are there, the listing waits with the journal open.
        first = os.read(listing.stdout.fileno(), 100)  # unbuffered: communicate reads the rest
        self.assertGreater(len(first), 0)
        self.Ok("make", "fraction", "add", "--copies", "20", "--seed", "9", "--printer", "text")
        rest, err = listing.communicate(timeout=60)
        self.assertEqual((listing.returncode, err), (0, b""))
        self.assertEqual((first + rest).count(b"\n"), 1001, "the header and a line per record")
        self.assertEqual(self.RecordsInACopy(), 1020)
        self.assertEqual(self.Files(r"drillsmith-sheets.*"), [kJournal])

    # The reprint reads the journal on a connection of its own; it is
    # closed before the reprint's record is written, so the recording
    # connection, closing last, folds its -wal back into the file.
    def test_after_reprint(self):
        out = self.Ok("make", "whole", "add", "--printer", "text", "--seed", "3")
        self.TakePrinterFile()
        self.Reprint(SheetNumbers(out)[0])
        self.assertEqual(self.RecordsInACopy(), 2, "the reprint's record is not in the file")
        self.assertEqual(self.Files(r"drillsmith-sheets.*"), [kJournal])


def Garbage(case, dir, path):
    with open(path, "wb") as f:
        f.write(random.Random(7).randbytes(20000))


def AnotherDatabase(case, dir, path):
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE marks (pupil TEXT, mark INTEGER)")
    db.execute("INSERT INTO marks VALUES ('A', 7)")
    db.commit()
    db.close()


def AJournalOf60Sheets(case, dir, path):
    """A journal of sheets made by the program, its SQLite companions gone."""
    case.Ok("make", "whole", "add", "--copies", "60", "--count", "3", "--printer", "text",
            "--seed", "3", dir=dir)
    os.remove(case.Path(kPrinterFile, dir))
    db = sqlite3.connect(path)
    db.execute("PRAGMA journal_mode = DELETE")
    db.close()


def ANewerLayout(case, dir, path):
    AJournalOf60Sheets(case, dir, path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA user_version = 99")
    db.commit()
    db.close()


def ADamagedPage(case, dir, path):
    AJournalOf60Sheets(case, dir, path)
    db = sqlite3.connect(path)
    (size,), = db.execute("PRAGMA page_size").fetchall()
    (root,), = db.execute("SELECT rootpage FROM sqlite_master WHERE name = 'sheets'").fetchall()
    db.close()
    with open(path, "r+b") as f:  # the table's page header
        f.seek((root - 1) * size)
        f.write(b"\xff" * 12)


def CutInHalf(case, dir, path):
    AJournalOf60Sheets(case, dir, path)
    os.truncate(path, os.path.getsize(path) // 2)


class Faults(JournalCase):

    # A file named drillsmith-sheets.sqlite that is not a usable journal:
    # how it is made, and what the line after the run says of it.
    kUnusable = (
        (Garbage, "is not a sheet journal (file is not a database)"),
        (AnotherDatabase, "is not a sheet journal (a database of another kind)"),
        (ANewerLayout, "was written by a newer version of Drillsmith (journal version 99"),
        (ADamagedPage, "is damaged ("),
        (CutInHalf, "is damaged ("),
    )

    def test_an_unusable_journal_is_left_as_it_is(self):
        for make_file, reason in self.kUnusable:
            with self.subTest(file=make_file.__name__):
                dir = self.FreshDir()
                path = self.Path(kJournal, dir)
                make_file(self, dir, path)
                self.assertEqual(self.Files(r"drillsmith-sheets.*", dir), [kJournal])
                before = self.Read(kJournal, dir)
                self.Settings('printer = "text"', dir=dir)
                status, out, err = self.Run("make", "whole", "add", "--seed", "11", dir=dir)
                self.assertEqual(status, 0, err)
                self.assertEqual(len(SheetNumbers(out)), 1, "the sheet's line: " + out)
                self.assertIn(b"SHEET # ", self.TakePrinterFile(dir), "the sheet was printed")
                line = "drillsmith: sheet journal %s in directory %s %s" % (
                    kJournal, os.path.realpath(dir), reason)
                self.assertTrue(err.startswith(line), "stderr:\n%s\nnot\n%s" % (err, line))
                self.assertTrue(err.endswith("; it is left as it is; sheet # %d was not recorded\n"
                                             % SheetNumbers(out)[0]), err)
                self.assertEqual(err.count("\n"), 1, err)
                for command in (("sheets",), ("sheets", "--csv"), ("reprint", "745")):
                    status, out, err = self.Run(*command, dir=dir)
                    self.assertEqual((status, out), (1, ""), command)
                    self.assertRegex(err, r"^drillsmith: Bad file data: sheet journal %s in "
                                     r"directory .* (is not a sheet journal|is damaged|was "
                                     r"written by a newer version)" % re.escape(kJournal))
                self.AssertNoPrinterFile(dir)
                self.assertTrue(self.Read(kJournal, dir) == before, "the journal was altered")
                self.assertEqual(self.Files(r"drillsmith-sheets.*-journal", dir), [])

    def test_a_journal_that_is_not_a_regular_file(self):
        for make, what in ((os.mkdir, "a directory"), (os.mkfifo, "a named pipe")):
            with self.subTest(what=what):
                dir = self.FreshDir()
                make(self.Path(kJournal, dir))
                self.Settings('printer = "text"', dir=dir)
                status, out, err = self.Run("make", "whole", "add", dir=dir, timeout=30)
                self.assertEqual(status, 0, err)
                self.assertEqual(len(SheetNumbers(out)), 1, out)
                self.assertIn(b"SHEET # ", self.Read(kPrinterFile, dir))
                self.assertEqual(err, "drillsmith: sheet journal %s in directory %s is %s, not a "
                                 "regular file; sheet # %d was not recorded\n" %
                                 (kJournal, os.path.realpath(dir), what, SheetNumbers(out)[0]))
                status, out, err = self.Run("sheets", dir=dir, timeout=30)
                self.assertEqual((status, out), (1, ""), err)
                self.assertIn("is %s, not a regular file" % what, err)
                self.assertEqual(self.Files(r"drillsmith-sheets.*", dir), [kJournal])


class Settings(JournalCase):

    def test_journal_false_keeps_none(self):
        self.Settings('printer = "text"\njournal = false')
        out = self.Ok("make", "whole", "add", "--seed", "3")
        number = SheetNumbers(out)[0]
        self.assertEqual(self.Files(r".*\.sqlite.*"), [], "a journal was made")
        for args in (("sheets",), ("sheets", "--csv"), ("reprint", str(number))):
            with self.subTest(args=args):
                status, out, err = self.Run(*args)
                self.assertEqual((status, out), (1, ""), err)
                self.assertEqual(err, "drillsmith %s: no sheet journal is kept (the settings file "
                                 "says journal = false)\n" % args[0])
        self.assertEqual(self.Files(r".*\.sqlite.*"), [])

    def test_journal_names_another_file(self):
        os.mkdir(self.Path("records"))
        self.Settings('printer = "text"\njournal = "records/class.sqlite"')
        out = self.Ok("make", "whole", "add", "--seed", "3")
        self.assertEqual(self.Files(r".*\.sqlite.*"), [], "the default journal was made")
        self.assertTrue(os.path.isfile(self.Path("records/class.sqlite")))
        self.assertEqual([r["sheet_number"] for r in self.Records()],
                         [str(n) for n in SheetNumbers(out)])
        printed = self.TakePrinterFile()
        self.assertTrue(self.Reprint(SheetNumbers(out)[0], "--sheet-only") == printed)


if __name__ == "__main__":
    harness.Main()
