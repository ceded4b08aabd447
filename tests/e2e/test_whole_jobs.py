#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Whole-number jobs of every operation in the real program: the printed
stream read back and checked against the answer key on the screen, and
both against the same sheet and key from `drillsmith make`."""

import re

import harness
import jobs

kDateLine = "DATE ___/___/___  PERIOD ____  UNIT_____________  NAME _________________________"


class WholeNumberJobs(harness.Case):

    def test_every_operation_prints_its_sheet_and_shows_its_key(self):
        self.Settings('printer = "text"')
        app = self.Start()
        harness.PassTitleScreen(app)
        for op, form_feeds in ((1, 1), (2, 1), (3, 1), (4, 2)):
            what = "whole-number job %d" % op
            job = jobs.RunJob(app, "whole", op, jobs.Prompts(
                ("Digits of the first number: (2 - 4)", "3"),
                ("Digits of the second number: (1 - 3)", "2")), ("--digits", "3", "2"))
            jobs.CheckSheet(self, job, "whole", op, kDateLine, form_feeds, what)
            if op == 4:
                self.assertTrue(job.sheet.data.endswith(b"\x1b:\r\n\f\r\n"),
                                "%s: the division sheet ends %r" % (what, job.sheet.data[-12:]))
        harness.QuitFromMenu(app)

    def test_the_settings_rules_draw_the_screens_sheet(self):
        # The screens do not change; the sheet keeps the settings' rules,
        # and make draws the same sheet from the same seed and rules.
        self.Settings('printer = "text"\nrules = ["exact-digits", "carry", "no-negative"]')
        app = self.Start()
        harness.PassTitleScreen(app)
        job = jobs.RunJob(app, "whole", 1, jobs.Prompts(
            ("Digits of the first number: (2 - 4)", "3"),
            ("Digits of the second number: (1 - 3)", "2")),
            ("--digits", "3", "2", "--exact-digits", "--carry"))
        jobs.CheckSheet(self, job, "whole", 1, kDateLine, 1, "whole-number job with rules")
        firsts = [int(n) for line in job.sheet.lines for n in re.findall(r"^1\.\s+(\d+)", line)]
        seconds = [int(n) for line in job.sheet.lines for n in re.findall(r"^\s+\+\s+(\d+)", line)]
        self.assertEqual(len(firsts), 1, "\n".join(job.sheet.lines))
        self.assertTrue(100 <= firsts[0] <= 999, "three digits: %d" % firsts[0])
        self.assertTrue(10 <= seconds[0] <= 99, "two digits: %d" % seconds[0])
        harness.QuitFromMenu(app)


if __name__ == "__main__":
    harness.Main()
