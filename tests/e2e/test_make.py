#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""`drillsmith make`: worksheets from the command line, with standard input
and output redirected (no terminal). The same command with the same seed
must give the same bytes, which is what the sheets are compared by."""

import os
import random
import re
import signal
import subprocess
import time

import harness
import printing

# The size options of each kind for the table of every kind and operation.
kKindOptions = {
    "whole": ["--digits", "3", "2"],
    "integer": ["--digits", "2", "2"],
    "decimal": ["--places", "2", "--digits", "3", "1"],
    "fraction": ["--max-denominator", "30", "--max-numerator", "20"],
}


class Make(harness.Case):

    def Make(self, *args, dir=None):
        """Runs make in `dir` (the case's directory unless given) and checks
        that it succeeded; returns its standard output."""
        status, out, err = self.Run("make", *args, dir=dir)
        self.assertEqual(status, 0, "make %s: %s" % (" ".join(args), err))
        # The sheets' lines, then the set they were recorded in.
        lines, set_line = harness.SplitSetLine(out)
        self.assertTrue(set_line, "no set line after make %s: %s" % (" ".join(args), out))
        sheets = sum(line.startswith("drillsmith: sheet # ") for line in lines)
        self.assertEqual(int(set_line[2]), sheets, out)
        return "".join(line + "\n" for line in lines)

    def test_a_class_set_on_the_text_stream(self):
        args = ("whole", "add", "--digits", "3", "2", "--count", "24", "--copies", "30",
                "--seed", "417", "--printer", "text")
        self.Settings('printer = "text"')
        out = self.Make(*args)
        lines = out.splitlines()
        self.assertEqual(len(lines), 30, "one line per sheet on standard output")
        self.assertIn("(whole-number addition, 24 problems): DRILLSMITH.PRN", lines[0])
        stream = self.Read("DRILLSMITH.PRN")
        # 30 sheets of two pages: 60 page ejects, 30 first-page headers.
        self.assertEqual(stream.count(b"\f"), 60, "page ejects")
        printed = stream.split(b"\r\n")
        self.assertEqual(sum(b"ARITHMETIC - WHOLE NUMBER ADDITION" in line for line in printed), 60,
                         "titles (first and second pages)")
        self.assertEqual(sum(line.startswith(b"SHEET # ") for line in printed), 30,
                         "first-page sheet lines")
        # The same command and seed again gives the same bytes.
        again = self.FreshDir()
        self.Settings('printer = "text"', dir=again)
        self.Make(*args, dir=again)
        self.assertTrue(stream == self.Read("DRILLSMITH.PRN", again),
                        "the same seed gave different sheets")

    def test_keys_on_paper(self):
        self.Make("whole", "multiply", "--count", "12", "--key", "--seed", "5", "--printer", "text")
        stream = self.Read("DRILLSMITH.PRN")
        self.assertEqual(stream.count(b"ANSWER KEY - WHOLE NUMBER MULTIPLICATION"), 1,
                         "the key is printed")
        self.assertEqual(stream.count(b"\f"), 2, "the worksheet's page and the key's page")

    def test_copies_to_pdf(self):
        args = ("whole", "subtract", "--count", "24", "--copies", "3", "--seed", "9")
        out = self.Make(*args, "--key")
        files = self.Files(r"sheet-\d+-whole-subtraction\.pdf")
        keys = self.Files(r"sheet-\d+-whole-subtraction-keys\.pdf")
        self.assertEqual(len(files), 1, "all copies in one PDF: %s" % files)
        self.assertEqual(len(keys), 1, "all keys in one PDF of their own: %s" % keys)
        lines = out.splitlines()
        self.assertEqual(len(lines), 4, "one line per sheet, then one for the keys")
        for line in lines[:3]:
            self.assertIn(": " + files[0], line, "the sheets' lines name their file")
        self.assertIn("answer keys of sheets # ", lines[3])
        self.assertIn(": " + keys[0], lines[3], "the keys' line names their file")
        # Three sheets of two pages; the three keys packed on one page.
        self.assertEqual(printing.PdfInfo(self.Path(files[0]))["Pages"], "6", "pages")
        self.assertEqual(printing.PdfInfo(self.Path(keys[0]))["Pages"], "1", "key pages")
        each = self.FreshDir()
        self.Make(*args, "--one-file-per-sheet", dir=each)
        self.assertEqual(len(self.Files(r".*\.pdf", each)), 3, "one PDF per sheet")
        # The same seed again: the same file, byte for byte.
        again = self.FreshDir()
        self.Make(*args, "--key", dir=again)
        self.assertTrue(self.Read(files[0]) == self.Read(files[0], again),
                        "the same seed gave a different PDF")
        self.assertTrue(self.Read(keys[0]) == self.Read(keys[0], again),
                        "the same seed gave different keys")

    def test_every_kind_and_operation(self):
        for kind, options in kKindOptions.items():
            for op in ("add", "subtract", "multiply", "divide"):
                with self.subTest(kind=kind, op=op):
                    dir = self.FreshDir()
                    out = self.Make(kind, op, *options, "--count", "15", "--seed", "3",
                                    "--printer", "text", dir=dir)
                    what = "make %s %s" % (kind, op)
                    self.assertEqual(len(out.splitlines()), 1, "one line for " + what)
                    self.assertTrue(self.Read("DRILLSMITH.PRN", dir), what + " printed nothing")

    def test_bad_input_prints_nothing(self):
        for args in ("wholes add", "whole plus", "whole add --count 13", "whole add --digits 5 1",
                     "whole add --digits 2 3", "whole add --count x", "whole add --count",
                     "decimal add --places 4", "decimal add --digits 4 1 --places 3",
                     "fraction add --max-numerator 60 --max-denominator 50"):
            with self.subTest(args=args):
                dir = self.FreshDir()
                status, _, err = self.Run("make", *args.split(), "--printer", "text", dir=dir)
                self.assertEqual(status, 2, "exit status of make %s" % args)
                self.assertIn("drillsmith make: ", err)
                self.AssertNoPrinterFile(dir)
                self.assertEqual(self.Files(r".*\.pdf", dir), [], "make %s wrote a PDF" % args)

    def test_number_rules_from_the_options_and_the_settings(self):
        self.Settings('printer = "text"\nrules = ["no-repeats"]')
        out = self.Make("whole", "add", "--digits", "3", "3", "--exact-digits", "--carry",
                        "--count", "12", "--seed", "77")
        self.assertIn("(whole-number addition, exact digits, no repeats, carrying, 12 problems)",
                      out)
        lines = self.Read("DRILLSMITH.PRN").decode("cp437").split("\r\n")
        problems = []
        for k, line in enumerate(lines):
            if re.match(r"\d+\. ", line):
                firsts = [int(n) for n in re.findall(r"\d+\.\s+(\d+)", line)]
                seconds = [int(n) for n in re.findall(r"\+\s*(\d+)", lines[k + 1])]
                problems += list(zip(firsts, seconds))
        self.assertEqual(len(problems), 12, "problems read back")
        for a, b in problems:
            self.assertTrue(100 <= a <= 999 and 100 <= b <= 999, "exact digits: %d + %d" % (a, b))
            # Some column's digits (with what the column before carried)
            # make 10 or more.
            carries, carry = False, 0
            for column in range(3):
                total = a // 10**column % 10 + b // 10**column % 10 + carry
                carry = total // 10
                carries = carries or carry > 0
            self.assertTrue(carries, "a column carries: %d + %d" % (a, b))
        self.assertEqual(len(set(problems)), 12, "no repeats")
        # The journal keeps the rules, and the listing shows them.
        status, listing, err = self.Run("sheets")
        self.assertEqual(status, 0, err)
        self.assertIn("exact-digits no-repeats carry", listing)
        # A rule the sheet cannot take is refused before anything is printed.
        status, out, err = self.Run("make", "fraction", "divide", "--whole-quotients")
        self.assertEqual(status, 2)
        self.assertIn("--whole-quotients does not apply to fraction sheets", err)
        self.assertEqual(out, "")

    def test_a_stop_signal_ends_a_long_set_with_the_finished_sheets(self):
        # A stop signal at any moment of a long run into one PDF: exit status
        # 130 and "Break", one line per sheet written, and never a file under
        # a final name that is not a whole PDF (a temporary at most).
        args = [harness.kBinary, "make", "whole", "add", "--copies", "999", "--count", "99",
                "--key", "--seed", "1"]
        chooser = random.Random(17)
        for round in range(24):
            with self.subTest(round=round):
                dir = self.FreshDir()
                stop = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)[round % 3]
                run = subprocess.Popen(args, cwd=dir, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                time.sleep(chooser.uniform(0.02, 1.2))
                run.send_signal(stop)
                out, err = run.communicate(timeout=60)
                lines, _ = harness.SplitSetLine(out.decode())
                if run.returncode == 0:  # the whole set was done before the signal
                    self.assertEqual(len(lines), 1000)
                    continue
                self.assertEqual(run.returncode, 130, err)
                self.assertEqual(err.decode(), "drillsmith: Break\n")
                pdfs = self.Files(r"sheet-.*\.pdf", dir)
                for name in pdfs:
                    self.assertIn("Pages", printing.PdfInfo(self.Path(name, dir)), name)
                for line in lines:
                    self.assertRegex(line, r"^drillsmith: (sheet|answer keys? of sheets?) # ")
                self.assertEqual(len(pdfs) > 0, len(lines) > 0, "a line for every file written")

    def test_a_killed_run_leaves_no_file_under_a_final_name(self):
        args = [harness.kBinary, "make", "whole", "add", "--copies", "999", "--count", "99",
                "--key", "--seed", "1"]
        chooser = random.Random(5)
        for round in range(20):
            with self.subTest(round=round):
                dir = self.FreshDir()
                run = subprocess.Popen(args, cwd=dir, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(chooser.uniform(0.02, 1.8))
                run.kill()
                run.wait(timeout=60)
                for name in os.listdir(dir):
                    if name.endswith(".pdf"):
                        self.assertIn("Pages", printing.PdfInfo(self.Path(name, dir)), name)
                    else:
                        self.assertRegex(name, r"^(CDE\.DAT|\.sheet-.*\.pdf\.tmp-.*|drillsmith-sheets\.sqlite(-wal|-shm)?)$")

    def test_the_sheets_lines_come_before_the_fault_that_ends_the_run(self):
        # Standard output and standard error on one pipe: the line of the
        # sheet that was printed stands before the fault that ended the run.
        self.Settings('printer = "text"')
        done = subprocess.run(["sh", "-c", 'ulimit -f 3; exec "$0" make whole add --copies 5 '
                               '--seed 2 2>&1', harness.kBinary], cwd=self.dir,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, timeout=60)
        lines = done.stdout.decode().splitlines()
        self.assertEqual(done.returncode, 1, lines)
        self.assertGreaterEqual(len(lines), 2, lines)
        self.assertRegex(lines[0], r"^drillsmith: sheet # \d+ \(whole-number addition, 12 "
                         r"problems\): DRILLSMITH\.PRN$")
        self.assertRegex(lines[-1], r"^drillsmith: Device fault: ")
        # The stream is cut back to whole lines.
        self.assertTrue(self.Read("DRILLSMITH.PRN").endswith(b"\r\n"))


if __name__ == "__main__":
    harness.Main()
