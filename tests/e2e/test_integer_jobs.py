#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Integer jobs of every operation in the real program, each reached
through its operation bar: the printed stream read back and checked against
the answer key on the screen (quotients toward zero, remainders with the
dividend's sign), and both against the same sheet and key from
`drillsmith make`."""

import harness
import jobs

kDateLine = "DATE ___/___/___  PERIOD ____  UNIT_____________  NAME _________________________"

# Each operation with the digits of its first and second numbers.
kJobs = ((1, 1, 1), (2, 2, 2), (3, 4, 3), (4, 3, 2))


class IntegerJobs(harness.Case):

    def test_every_operation_prints_its_sheet_and_shows_its_key(self):
        self.Settings('printer = "text"')
        app = self.Start()
        harness.PassTitleScreen(app)
        for op, first, second in kJobs:
            what = "integer job %d" % op
            job = jobs.RunJob(app, "integer", op, jobs.Prompts(
                ("Digits of the first number: (1 - 4)", str(first)),
                ("Digits of the second number: (1 - %d)" % first, str(second))),
                ("--digits", str(first), str(second)), through_bar=True)
            jobs.CheckSheet(self, job, "integer", op, kDateLine, 1, what)
            # The key's heading is the sheet's, space for space.
            self.assertTrue(job.key.Shows(job.sheet.Line(7)), "%s: the key's sheet line" % what)
            self.assertTrue(job.sheet.data.endswith(b"\f\r\n"), "%s: the sheet's end" % what)
            if op == 4:
                # Division rows start one line lower, under a line holding DC2.
                self.assertEqual(job.sheet.Line(13), "\x12", "%s: DC2 line" % what)
        harness.QuitFromMenu(app)


if __name__ == "__main__":
    harness.Main()
