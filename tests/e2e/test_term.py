#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The journal over a school term, through the built program: a week of
class sets whose sheet numbers do not repeat while free ones remain (and
the line that says so when they run out), the class in the journal, the
titles and the listing, a set's keys' file named after its sheets' file
and noted in its records, and a set printed again byte for byte."""

import csv
import io
import os
import re
import sqlite3
import subprocess

import harness
import printing

kSheetLine = re.compile(r"drillsmith: sheet # (\d+) \(.*\): (.*)")


class Term(harness.Case):

    def Make(self, *args):
        status, out, err = self.Run("make", *args)
        self.assertEqual(status, 0, "make %s: %s" % (" ".join(args), err))
        return out, err

    def Records(self, *options):
        status, out, err = self.Run("sheets", "--csv", *options)
        self.assertEqual((status, err), (0, ""))
        rows = list(csv.reader(io.StringIO(out, newline="")))
        return [dict(zip(rows[0], row)) for row in rows[1:]]

    def test_a_week_of_sets_takes_fresh_numbers_until_they_run_out(self):
        self.Settings('printer = "text"')
        used = []
        # Five days of three classes of 60: 900 sheets, no number twice.
        for day in range(15):
            out, err = self.Make("whole", "add", "--count", "3", "--copies", "60",
                                 "--class", "C%d" % (day % 3))
            self.assertEqual(err, "", "numbers ran out too soon: day %d" % day)
            lines, set_line = harness.SplitSetLine(out)
            numbers = [int(kSheetLine.fullmatch(line)[1]) for line in lines]
            self.assertEqual(len(numbers), 60)
            self.assertEqual(set_line[3], "C%d" % (day % 3))
            used += numbers
        self.assertEqual(len(set(used)), len(used), "a number repeated within the term")
        # 100 numbers are left: a set of 150 takes them and 50 used before,
        # those printed longest ago, and says so.
        first_day = set(used[:60])
        out, err = self.Make("whole", "add", "--count", "3", "--copies", "150")
        lines, _ = harness.SplitSetLine(out)
        numbers = [int(kSheetLine.fullmatch(line)[1]) for line in lines]
        self.assertEqual(len(set(numbers)), 150)
        again = set(numbers) & set(used)
        self.assertEqual(len(again), 50)
        self.assertTrue(again <= first_day, "numbers not the oldest were taken again")
        self.assertRegex(err, r"^drillsmith: only 100 sheet numbers were free of the sheets "
                         r"printed in the last 120 days, so 50 of the 150 copies took the "
                         r"numbers printed longest ago \(the latest on \d{4}-\d\d-\d\d\)\n$")
        # With --seed the journal is not asked: the same command, the same
        # sheets, even though their numbers were printed lately.
        os.remove(self.Path("DRILLSMITH.PRN"))
        self.Make("whole", "add", "--count", "3", "--copies", "2", "--seed", "77")
        first = self.Read("DRILLSMITH.PRN")
        os.remove(self.Path("DRILLSMITH.PRN"))
        self.Make("whole", "add", "--count", "3", "--copies", "2", "--seed", "77")
        self.assertEqual(self.Read("DRILLSMITH.PRN"), first)
        # fresh_days = 0 asks nothing of the journal either.
        self.Settings('printer = "text"\nfresh_days = 0')
        out, err = self.Make("whole", "add", "--count", "3", "--copies", "150")
        self.assertEqual(err, "")

    def test_a_class_set_in_one_pdf_with_its_keys_paired(self):
        out, err = self.Make("whole", "add", "--count", "6", "--copies", "3", "--key",
                             "--class", "5A", "--seed", "41")
        self.assertEqual(err, "")
        lines, set_line = harness.SplitSetLine(out)
        sheets_file = kSheetLine.fullmatch(lines[0])[2]
        numbers = [kSheetLine.fullmatch(line)[1] for line in lines[:3]]
        keys_file = lines[3].rsplit(": ", 1)[1]
        self.assertEqual(keys_file, sheets_file.replace(".pdf", "-keys.pdf"))
        self.assertEqual(printing.PdfInfo(self.Path(sheets_file))["Title"],
                         "ARITHMETIC - WHOLE NUMBER ADDITION, sheets # %s, # %s and # %s, "
                         "class 5A" % tuple(numbers))
        set_id = set_line[1]
        records = self.Records("--set", set_id)
        self.assertEqual(len(records), 3)
        for record in records:
            self.assertEqual((record["class"], record["set_id"], record["keys_received_by"]),
                             ("5A", set_id, keys_file))
        self.assertEqual(len(self.Records("--class", "5A")), 3)
        self.assertEqual(self.Records("--class", "4B"), [])
        # The whole set again, its sheets and keys byte for byte, each
        # sheet recorded as a reprint of its record.
        sheets_bytes = self.Read(sheets_file)
        keys_bytes = self.Read(keys_file)
        again = self.FreshDir()
        os.rename(self.Path("drillsmith-sheets.sqlite"), self.Path("drillsmith-sheets.sqlite",
                                                                      again))
        status, out, err = self.Run("reprint", "--set", set_id, dir=again)
        self.assertEqual((status, err), (0, ""), out)
        lines, reprinted_set = harness.SplitSetLine(out)
        self.assertEqual(len(lines), 4, out)
        self.assertEqual(self.Read(kSheetLine.fullmatch(lines[0])[2], again), sheets_bytes)
        self.assertEqual(self.Read(lines[3].rsplit(": ", 1)[1], again), keys_bytes)
        db = sqlite3.connect(self.Path("drillsmith-sheets.sqlite", again))
        reprints = db.execute("SELECT reprint_of, class_name FROM sheets WHERE origin = 'reprint' "
                              "ORDER BY id").fetchall()
        db.close()
        self.assertEqual([r[0] for r in reprints], [int(r["id"]) for r in reversed(records)])
        self.assertEqual({r[1] for r in reprints}, {"5A"})
        self.assertNotEqual(reprinted_set[1], set_id, "a reprint is a set of its own")


if __name__ == "__main__":
    harness.Main()
