#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Whole-number jobs of every operation in the real program: the printed
stream read back and checked against the answer key on the screen, and
both against the same sheet and key from `drillsmith make`."""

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


if __name__ == "__main__":
    harness.Main()
