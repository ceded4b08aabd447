#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Decimal jobs in the real program: an addition, a multiplication and a
division, the printed stream read back and checked against the answer key
on the screen, with the layout each operation has on paper and on the
screen, and both against the same sheet and key from `drillsmith make`."""

import collections

import harness
import jobs
import sheets
import terminal

kSums = "DATE ___/___/___ PERIOD ____  UNIT______________  NAME ________________________"
kProducts = "DATE ___/___/___ PERIOD ____ UNIT______________  NAME _________________________"

Case = collections.namedtuple(
    "Case", "op places first second date_line blank_lines form_feeds status_column key_look")

kJobs = (
    # Addition: the status line one column to the right, 3 blank lines under
    # the header, an empty page after the key.
    Case(1, 2, 3, 2, kSums, 3, 2, 7, terminal.MakeLook(0, 7)),
    # Multiplication: 5 blank lines, one eject.
    Case(3, 1, 4, 4, kProducts, 5, 1, 6, terminal.MakeLook(0, 7)),
    # Division: no page break, the key in blinking bright white on green.
    Case(4, 3, 3, 3, kProducts, 5, 0, 6, terminal.MakeLook(15, 2, "blink")),
)


def Parameters(c):
    return jobs.Prompts(
        ("Decimal places ? (1 - 3)", (str(c.places), terminal.kEnter)),
        ("Digits of the first number: (2 - %d)" % (3 if c.places == 3 else 4), str(c.first)),
        ("Digits of the second number: (1 - %d)" % c.first, str(c.second)))


class DecimalJobs(harness.Case):

    def test_add_multiply_and_divide(self):
        self.Settings('printer = "text"')
        app = self.Start()
        harness.PassTitleScreen(app)
        for c in kJobs:
            what = "decimal job %d" % c.op
            job = jobs.RunJob(app, "decimal", c.op, Parameters(c),
                              ("--places", str(c.places), "--digits", str(c.first), str(c.second)))
            jobs.CheckSheet(self, job, "decimal", c.op, c.date_line, c.form_feeds, what)
            sheet = job.sheet
            for n in range(8, 8 + c.blank_lines):
                self.assertEqual(sheet.Line(n), "",
                                 "%s: blank line %d under the header" % (what, n))
            self.assertTrue(sheet.Line(8 + c.blank_lines),
                            "%s: more than %d blank lines under the header" % (what, c.blank_lines))
            if c.op != 4:
                self.assertEqual(job.status_at[1], c.status_column,
                                 '%s: column of "Printing out worksheet..."' % what)
            key_row = sheets.KeyRowIndex(job.key.Rows()) + 1
            self.assertEqual(job.key.LookAt(key_row, 8), c.key_look, "%s: the key's colours" % what)
            if c.op == 1:
                self.assertTrue(any(line.startswith("     +") for line in sheet.lines),
                                '%s: no "+" in column 6' % what)
            if c.op == 3:
                self.assertTrue(job.key.Shows("SHEET # "), "%s: the key's heading" % what)
            if c.op == 4:
                self.assertEqual(len(sheet.lines), 14, "%s: lines of the sheet" % what)
                bars, operands = sheet.Line(13), sheet.Line(14)
                self.assertEqual(len(bars), 80, "%s: the bar line's length" % what)
                self.assertEqual(len(operands), 80, "%s: the operand line's length" % what)
                self.assertEqual(bars[70:80], "_" * 10, "%s: third bar, columns 71 to 80" % what)
                self.assertEqual(operands[13:15] + operands[41:43] + operands[69:71], " ) ) )",
                                 "%s: brackets in columns 15, 43 and 71" % what)
                self.assertRegex(job.key.Row(key_row - 2), r"^SHEET # \d{1,3} - 1 *$",
                                 "%s: the key's heading" % what)
        harness.QuitFromMenu(app)


if __name__ == "__main__":
    harness.Main()
