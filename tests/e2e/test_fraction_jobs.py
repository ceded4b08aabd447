#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fraction jobs of every operation in the real program: maxima that are
refused on the way, the sample fraction, the printed stream read back and
the answer key (in lowest terms) checked against it, and both against the
same sheet and key from `drillsmith make`."""

import harness
import jobs
import sheets
import terminal

kDateLine = "DATE ___/___/___  PERIOD ____  UNIT______________  NAME _______________________"


def Refused(app, row, entry, what):
    """Types `entry` and Enter into the field in columns 44 to 47 of `row`,
    which must show it and then be blanked for the entry again."""
    app.Send(entry)
    app.WaitUntil(lambda: entry in app.Row(row)[40:52], "%s did not show %s" % (what, entry))
    app.Send(terminal.kEnter)
    app.WaitUntil(lambda: app.Row(row)[43:47] == "    ",
                  "the field of %s was not blanked after %s" % (what, entry))
    app.Settle()


def FillIn(case, what):
    """Maxima 50 and 30; a maximum that is not whole (12.5) and one above
    the denominator (51) are refused on the way."""
    def Answer(app):
        app.WaitFor("Enter maximum denominator (10 - 50)")
        Refused(app, 5, "12.5", "the maximum denominator")
        case.assertFalse(app.Shows("Enter maximum numerator"),
                         "%s: 12.5 was taken as the maximum denominator" % what)
        app.Send("50", terminal.kEnter)
        app.WaitFor("Enter maximum numerator (10 -  50 )")
        Refused(app, 7, "51", "the maximum numerator")
        case.assertFalse(app.Shows("Problems you want?"),
                         "%s: 51 was taken as the maximum numerator" % what)
        app.Send("30", terminal.kEnter)
        app.WaitFor("Problems you want?")
        app.Settle()
        # The sample fraction: a numerator, four dashes, a denominator, never 0.
        top, rule, bottom = app.Row(5)[62:64], app.Row(6)[54:74], app.Row(7)[62:64]
        case.assertEqual(rule, "       ----         ", "%s: sample rule" % what)
        case.assertRegex(top, r"^ ?\d+$", "%s: sample numerator" % what)
        case.assertRegex(bottom, r"^ ?\d+$", "%s: sample denominator" % what)
        case.assertTrue(1 <= int(top) < 30, "%s: sample numerator %s" % (what, top))
        case.assertTrue(1 <= int(bottom) < 50, "%s: sample denominator %s" % (what, bottom))
    return Answer


class FractionJobs(harness.Case):

    def test_every_operation_prints_its_sheet_and_shows_its_key(self):
        self.Settings('printer = "text"')
        app = self.Start()
        harness.PassTitleScreen(app)
        for op in (1, 2, 3, 4):
            what = "fraction job %d" % op
            job = jobs.RunJob(app, "fraction", op, FillIn(self, what),
                              ("--max-denominator", "50", "--max-numerator", "30"))
            jobs.CheckSheet(self, job, "fraction", op, kDateLine, 1, what)
            sheet = job.sheet
            # Two empty lines under the sheet line, then the DC2 line and the rows.
            self.assertEqual(sheet.lines[7:10], ["", "", "\x12"], "%s: lines 8 to 10" % what)
            self.assertEqual(sheet.Line(12)[:18], "     ----- %s -----" % jobs.kSigns[op],
                             "%s: bar line" % what)
            key_row = sheets.KeyRowIndex(job.key.Rows()) + 1
            self.assertEqual(job.key.LookAt(key_row, 1), terminal.MakeLook(0, 7),
                             "%s: the key's colours" % what)
        harness.QuitFromMenu(app)


if __name__ == "__main__":
    harness.Main()
