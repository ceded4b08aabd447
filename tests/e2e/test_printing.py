#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Where printed worksheets go: a PDF file by default, the byte stream with
printer = "text", a print queue of a print server of the case's own, the
line after the run that says where each sheet went, a PDF of the pages
printed before Ctrl+C, a stop signal while the print command holds a set,
and a PDF directory that is not there."""

import os
import re
import signal
import sqlite3
import subprocess
import time

import harness
import jobs
import printing
import terminal


class Destinations(harness.Case):

    def test_pdf_by_default(self):
        app = self.Start()
        harness.PassTitleScreen(app)
        printing.PrintWholeJob(app, 15)
        printing.FinishJobAndQuit(app)
        lines = printing.SheetLines(app)
        self.assertEqual(len(lines), 1, "one line for the one sheet: %s" % lines)
        m = re.fullmatch(r"drillsmith: sheet # (\d+) \(whole-number addition, 15 problems\): "
                         r"(sheet-\d+-whole-addition\.pdf)", lines[0])
        self.assertTrue(m, "the sheet's line reads %r" % lines[0])
        sheet, pdf = m.groups()
        self.assertEqual(pdf, "sheet-%s-whole-addition.pdf" % sheet, "the file named in the line")
        self.assertTrue(os.path.getsize(self.Path(pdf)), "no %s in the starting directory" % pdf)
        info = printing.PdfInfo(self.Path(pdf))
        self.assertEqual(info["Pages"], "2", "pages of 15 problems")
        self.assertEqual(info["Title"], "ARITHMETIC - WHOLE NUMBER ADDITION, SHEET # " + sheet)
        self.assertEqual(info["Page size"], "612 x 792 pts (letter)", "paper")
        self.AssertNoPrinterFile()
        self.assertEqual(app.Stderr(), "")

    def test_the_pdf_is_there_while_the_key_is_on_the_screen(self):
        # The sheet's file is finished as soon as its last page is printed;
        # a teacher opening the folder during the key finds it.
        app = self.Start()
        harness.PassTitleScreen(app)
        printing.PrintWholeJob(app, 15)
        app.NudgeUntil("ANSWER KEY - WHOLE NUMBER", timeout=90)
        pdfs = self.Files(r"sheet-\d+-whole-addition\.pdf")
        self.assertEqual(len(pdfs), 1, "no PDF while the key is on the screen")
        self.assertEqual(printing.PdfInfo(self.Path(pdfs[0]))["Pages"], "2")
        self.assertTrue(app.Shows("ANSWER KEY - WHOLE NUMBER"), "the key is still shown")
        printing.FinishJobAndQuit(app)
        self.assertEqual(app.Stderr(), "")

    def test_a_printed_key_is_a_file_of_its_own(self):
        self.Settings("answer_key_on_printer = true")
        app = self.Start()
        harness.PassTitleScreen(app)
        printing.PrintWholeJob(app, 15)
        printing.FinishJobAndQuit(app)
        lines = printing.SheetLines(app)
        sheets = self.Files(r"sheet-\d+-whole-addition\.pdf")
        keys = self.Files(r"sheet-\d+-whole-addition-keys\.pdf")
        self.assertEqual(len(sheets), 1, sheets)
        self.assertEqual(keys, [sheets[0][:-len(".pdf")] + "-keys.pdf"], "the key's file")
        self.assertEqual(printing.PdfInfo(self.Path(sheets[0]))["Pages"], "2")
        self.assertEqual(printing.PdfInfo(self.Path(keys[0]))["Pages"], "1")
        self.assertEqual(len(lines), 2, lines)
        self.assertIn(": " + sheets[0], lines[0])
        self.assertRegex(lines[1], r"^drillsmith: answer key of sheet # \d+ \(whole-number "
                         r"addition, 15 problems\): " + re.escape(keys[0]) + "$")

    def test_text_stream(self):
        self.Settings('printer = "text"')
        app = self.Start()
        harness.PassTitleScreen(app)
        printing.PrintWholeJob(app, 3)
        printing.FinishJobAndQuit(app)
        lines = printing.SheetLines(app)
        self.assertEqual(len(lines), 1, "one line for the one sheet: %s" % lines)
        self.assertRegex(lines[0], r"^drillsmith: sheet # \d+ \(whole-number addition, 3 "
                         r"problems\): DRILLSMITH\.PRN$")
        stream = self.Read("DRILLSMITH.PRN")
        self.assertTrue(stream, "nothing printed to DRILLSMITH.PRN")
        self.assertEqual(stream.count(b"\f"), 1, "page ejects")
        self.assertTrue(stream.endswith(b"\f\r\n"), "the end of the stream: %r" % stream[-8:])
        self.assertEqual(self.Files(r".*\.pdf"), [], "the text printer made a PDF")

    def test_print_queue(self):
        server = printing.StartedPrintServer(self)
        # The queue's PDF printer names its file after the job's title.
        title = "drillsmith_e2e_%d" % os.getpid()
        self.Settings('printer = "queue"\n'
                      'print_command = ["lp", "-h", "%s", "-d", "%s", "-t", "%s"]' %
                      (server.Socket(), server.kQueue, title))
        app = self.Start()
        harness.PassTitleScreen(app)
        printing.PrintWholeJob(app, 15)
        printing.FinishJobAndQuit(app)
        lines = printing.SheetLines(app)
        self.assertEqual(len(lines), 1, "one line for the one sheet: %s" % lines)
        # lp's request id is the sheet's; the site's own -t (after the
        # program's) names the queue job, and the paper goes with it.
        m = re.fullmatch(r"drillsmith: sheet # \d+ \(whole-number addition, 15 problems\): "
                         r"print queue lp: request (%s-\d+)" % server.kQueue, lines[0])
        self.assertTrue(m, "the sheet's line reads %r" % lines[0])
        self.assertEqual(server.JobAttribute(m.group(1), "job-name"), title)
        self.assertEqual(server.JobAttribute(m.group(1), "media"), "Letter")
        printed = printing.WaitForPrinted(title)
        self.assertTrue(printed, "the queue printed nothing into %s\n%s" %
                        (printing.PdfFolder(), server.Log()))
        self.addCleanup(os.remove, printed)
        self.assertEqual(printing.PdfInfo(printed)["Pages"], "2", "pages of 15 problems")
        self.assertEqual(self.Files(r".*\.pdf"), [], "the queue left a PDF in the directory")
        self.AssertNoPrinterFile()
        self.assertEqual(app.Stderr(), "")

    def test_duplex_on_the_print_queue(self):
        # With duplex the queue's jobs, the sheets' and the keys', are to be
        # printed on both sides of the paper, unless the site's own
        # print_command says which sides; without it they say nothing of
        # sides, and the printer's default stands.
        server = printing.StartedPrintServer(self)
        lp = ["lp", "-h", server.Socket(), "-d", server.kQueue]
        cases = (
            ("--duplex", [], ["--duplex"], "two-sided-long-edge"),
            ("duplex = true", [], [], "two-sided-long-edge", "duplex = true"),
            ("the site's sides", ["-o", "sides=one-sided"], ["--duplex"], "one-sided"),
            ("no duplex", [], [], None),
        )
        for what, site, options, sides, *settings in cases:
            with self.subTest(what):
                dir = self.FreshDir()
                title = "drillsmith_e2e_duplex_%d" % os.getpid()
                self.Settings('printer = "queue"\nprint_command = [%s]\n%s' %
                              (", ".join('"%s"' % w for w in lp + site + ["-t", title]),
                               "\n".join(settings)), dir=dir)
                status, out, err = self.Run("make", "whole", "add", "--count", "15", "--key",
                                            "--seed", "4", *options, dir=dir)
                self.assertEqual((status, err), (0, ""), out)
                requests = re.findall(r": print queue lp: request (%s-\d+)$" % server.kQueue,
                                      out, re.M)
                self.assertEqual(len(requests), 2, "a job for the sheet, one for its key: " + out)
                for request in requests:
                    self.assertEqual(server.JobAttribute(request, "sides"), sides, request)
                    self.assertEqual(server.JobAttribute(request, "job-name"), title)
                # Both jobs print: the sheet of two pages, and the key of
                # one, padded to two with duplex.
                pages = []
                for request in requests:
                    printed = printing.WaitForPrinted(title)
                    self.assertTrue(printed, "the queue printed nothing\n" + server.Log())
                    pages.append(printing.PdfInfo(printed)["Pages"])
                    os.remove(printed)
                self.assertEqual(sorted(pages), ["2", "2"] if "--duplex" in options or settings
                                 else ["1", "2"])


class EndsAndFaults(harness.Case):

    def test_pdf_after_ctrl_c(self):
        # The break key in the middle of a job, after the sheet's last page:
        # the sheet is a PDF, and complete.
        app = self.Start()
        harness.PassTitleScreen(app)
        printing.PrintWholeJob(app, 15)
        app.Send(terminal.kCtrlC)  # during the pause after printing, before the job's end
        app.Finish(130)
        lines = printing.SheetLines(app)
        self.assertEqual(len(lines), 1, "one line for the one sheet: %s" % lines)
        self.assertIn("(whole-number addition, 15 problems): sheet-", lines[0])
        self.assertNotIn("unfinished", lines[0], "every page of the sheet was printed")
        self.assertEqual(app.Stderr(), "drillsmith: Break\n")
        pdfs = self.Files(r"sheet-\d+-whole-addition\.pdf")
        self.assertEqual(len(pdfs), 1, "the PDF of the sheet: %s" % pdfs)
        self.assertEqual(printing.PdfInfo(self.Path(pdfs[0]))["Pages"], "2",
                         "pages printed before Ctrl+C")

    def test_unusable_pdf_directory(self):
        # The file is made as soon as the sheet's last page is printed, so
        # the fault ends the run then, before the key: the terminal given
        # back, the fault on standard error, status 1, no sheet line (the
        # sheet went nowhere) and no file left behind.
        self.Settings('pdf_directory = "no/such/dir"')
        app = self.Start()
        harness.PassTitleScreen(app)
        harness.ChooseOnMenu(app, 1)
        app.Send("1")
        app.WaitFor(jobs.TitleLine("whole", 1))
        app.Send("3", "2")
        app.WaitFor("Problems you want?")
        app.Send("3", terminal.kEnter)
        app.WaitFor(" then press SPACE BAR ")
        app.Send(terminal.kSpace)
        app.Finish(1)
        self.assertRegex(app.Stderr(), r"^drillsmith: Device timeout: PDF file no/such/dir/"
                         r"sheet-\d+-whole-addition\.pdf: No such file or directory\n$")
        self.assertEqual(printing.SheetLines(app), [])
        self.assertEqual(sorted(os.listdir(self.dir)), ["CDE.DAT", "drillsmith.toml"],
                         "files left behind")
    def test_a_stop_signal_while_the_queue_holds_the_set(self):
        # A print command that has read the set's whole PDF and waits before
        # it says its request id (a slow print server): a stop signal then
        # does not offer the PDF to a second command, and the sheets are the
        # queue's, in their lines and in the journal, with what is not known.
        lp = self.Path("lp")
        self.Write("lp", '#!/bin/sh\ncat >"$0.pdf"\necho run >>"$0.runs"\ntouch "$0.ready"\n'
                   'sleep 10\necho "request id is rh-1 (1 file(s))"\n')
        os.chmod(lp, 0o755)
        self.Settings('printer = "queue"\nprint_command = ["%s"]' % lp)
        run = subprocess.Popen([harness.kBinary, "make", "whole", "add", "--copies", "3",
                                "--seed", "1"], cwd=self.dir, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        deadline = time.monotonic() + 20
        while not os.path.exists(lp + ".ready") and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertTrue(os.path.exists(lp + ".ready"), "the print command never took the set")
        started = time.monotonic()
        run.send_signal(signal.SIGTERM)
        out, err = run.communicate(timeout=30)
        self.assertLess(time.monotonic() - started, 5, "seconds the signal took to end the run")
        self.assertEqual(run.returncode, 130, err)
        self.assertEqual(err.decode(), "drillsmith: Break\n")
        self.assertEqual(self.Read("lp.runs"), b"run\n", "the set was offered again")
        received_by = "print queue %s: request unknown (the command was stopped before it said)" % lp
        lines = out.decode().splitlines()
        # The sheets' lines, then the set they were recorded in.
        self.assertEqual(len(lines), 4, lines)
        self.assertRegex(lines.pop(), r"^drillsmith: set \d+ \(3 sheets\) in sheet journal ")
        for line in lines:
            self.assertRegex(line, r"^drillsmith: sheet # \d+ \(whole-number addition, 12 "
                             r"problems\): " + re.escape(received_by) + "$")
        db = sqlite3.connect(self.Path("drillsmith-sheets.sqlite"))
        self.addCleanup(db.close)
        records = db.execute("SELECT received_by, finished FROM sheets ORDER BY id").fetchall()
        self.assertEqual(records, [(received_by, 1)] * 3)


if __name__ == "__main__":
    harness.Main()
