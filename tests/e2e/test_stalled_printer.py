#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A printer that stops taking data: a named pipe as the printer file whose
reader holds it open and reads nothing, full before the job prints. Ctrl+C
and a stop signal still end the run at once; left alone, the printer times
out after 30 seconds."""

import os
import signal
import sqlite3
import subprocess
import time

import harness
import printing
import terminal


class StalledPrinter(harness.Case):

    def setUp(self):
        super().setUp()
        self.reader = self.StalledPrinterFile()

    def test_ctrl_c_ends_the_run_at_once(self):
        app = self.Start()
        harness.PassTitleScreen(app)
        printing.PrintWholeJob(app, 3)
        # Three problems print in no time and show their answer key 2 seconds
        # later, unless the printer holds the first line.
        app.AssertStaysWithout("Printing out answer key...", 3)
        os.kill(app.Pid(), 0)  # still running while the printer takes nothing
        started = time.monotonic()
        app.Send(terminal.kCtrlC)
        app.Finish(130)
        self.assertLessEqual(time.monotonic() - started, 3, "seconds Ctrl+C took to end the run")
        self.assertEqual(app.Stderr(), "drillsmith: Break\n")

    def test_a_stop_signal_ends_the_run(self):
        app = self.Start()
        harness.PassTitleScreen(app)
        printing.PrintWholeJob(app, 3)
        app.AssertStaysWithout("Printing out answer key...", 0.5)
        os.kill(app.Pid(), signal.SIGTERM)
        app.Finish(130)
        self.assertEqual(app.Stderr(), "drillsmith: Break\n")

    def test_the_printer_times_out(self):
        app = self.Start()
        harness.PassTitleScreen(app)
        printing.PrintWholeJob(app, 3)
        started = time.monotonic()
        app.Finish(1, timeout=45)
        self.assertGreaterEqual(time.monotonic() - started, 29, "seconds before the time-out")
        self.assertEqual(app.Stderr(),
                         "drillsmith: Device timeout: printer file spool: took no data for 30 "
                         "seconds\n")

    def test_sheets_handed_on_are_recorded_while_the_printer_waits(self):
        # A make run keeps its records back to write them together; a
        # printer that takes nothing has them written first, so that a run
        # killed outright meanwhile keeps them.
        self.Settings('printer = "text"\nprinter_file = "spool"\njournal = "sheets.sqlite"')
        # Room for the first of three sheets (8,691 bytes each), not for the
        # second.
        os.read(self.reader, 3 * 4096)
        run = subprocess.Popen([harness.kBinary, "make", "whole", "add", "--count", "99",
                                "--copies", "3", "--seed", "5"], cwd=self.dir,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        self.addCleanup(run.wait)
        self.addCleanup(run.kill)

        def Recorded():
            if not os.path.exists(self.Path("sheets.sqlite")):
                return []
            db = sqlite3.connect("file:%s?mode=ro" % self.Path("sheets.sqlite"), uri=True)
            try:
                return db.execute("SELECT finished FROM sheets").fetchall()
            except sqlite3.OperationalError:  # not laid out yet
                return []
            finally:
                db.close()

        deadline = time.monotonic() + 10
        while not Recorded():
            self.assertIsNone(run.poll(), "the run ended")
            self.assertLess(time.monotonic(), deadline, "the first sheet was not recorded")
            time.sleep(0.05)
        self.assertIsNone(run.poll(), "the run no longer waits for the printer")
        run.kill()
        run.wait()
        self.assertEqual(Recorded(), [(1,)], "the records after the run was killed")


if __name__ == "__main__":
    harness.Main()
