#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Class sets from `drillsmith make`, read back with poppler (pdfinfo,
pdftotext -bbox, pdftoppm): the pages of a set with and without its keys
and with duplex, no paper without ink, the keys in a file of their own in
sheet-number order and packed, a long fraction key continued under its
heading with no answer split across pages, the paper a PDF takes from the
system when the settings name none, and a set through a print queue that
is told each job's title and paper."""

import os
import re
import shutil
import sqlite3
import subprocess
import tempfile

import harness
import printing

kSheetLine = re.compile(r"drillsmith: sheet # (\d+) \((.*), (\d+) problems\): (.*)")
kKeysLine = re.compile(r"drillsmith: answer keys? of sheets? ((?:# \d+(?:, )?)+) "
                       r"\((.*), (\d+) problems(?: each)?\): (.*)")
# One line of a printed page on letter paper (12 pt, the grid scaled to fit).
kLetterLine = 12 * (792 - 36) / 792


def NeedPoppler(case):
    for tool in ("pdfinfo", "pdftotext", "pdftoppm"):
        if not shutil.which(tool):
            case.fail("%s is not installed (scripts/setup.sh --tests installs poppler-utils)" %
                      tool)


def Words(path):
    """The words of each page of a PDF, as pdftotext -bbox places them:
    a list (one entry a page) of (text, x, y) with the top-left corner of
    each word, in reading order."""
    out = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True,
                         check=True).stdout
    pages = []
    for page in out.split("<page ")[1:]:
        pages.append([(text, float(x), float(y)) for x, y, text in re.findall(
            r'<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>', page)])
    return pages


def PageLines(words):
    """A page's words grouped into lines (words whose tops are within half a
    line), each line's text joined by single spaces."""
    lines = []
    for text, x, y in sorted(words, key=lambda w: (w[2], w[1])):
        if lines and abs(lines[-1][0] - y) < kLetterLine / 2:
            lines[-1][1].append(text)
        else:
            lines.append((y, [text]))
    return [" ".join(texts) for _, texts in lines]


def Inked(path):
    """For each page of a PDF, whether anything darker than the paper is on
    it (pdftoppm at 20 dots per inch, in grey)."""
    dir = tempfile.mkdtemp(prefix="drillsmith-ink-")
    try:
        subprocess.run(["pdftoppm", "-r", "20", "-gray", path, os.path.join(dir, "page")],
                       check=True)
        inked = []
        for name in sorted(os.listdir(dir), key=lambda n: int(re.search(r"(\d+)\.pgm$", n)[1])):
            with open(os.path.join(dir, name), "rb") as f:
                data = f.read()
            # P5 WIDTH HEIGHT MAXVAL, then one byte a pixel.
            header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
            pixels = data[header.end():]
            inked.append(min(pixels) < 200)
        return inked
    finally:
        shutil.rmtree(dir, ignore_errors=True)


class ClassSets(harness.Case):

    def setUp(self):
        super().setUp()
        NeedPoppler(self)

    def Make(self, *args, dir=None):
        status, out, err = self.Run("make", *args, dir=dir)
        self.assertEqual(status, 0, "make %s: %s" % (" ".join(args), err))
        self.assertEqual(err, "")
        lines, set_line = harness.SplitSetLine(out)
        self.assertTrue(set_line, out)
        return lines

    def Pdfs(self, dir=None):
        return self.Files(r".*\.pdf", dir)

    def test_pages_of_sets_with_and_without_keys(self):
        # Sheets hold 12 problems to a page (fractions 15); a set's sheets
        # are one file and its keys another, packed; with duplex each sheet
        # and the keys come to an even number of pages, the pages added the
        # only ones without ink.
        cases = [
            # args, sheet pages, key pages (None: no keys), ink pattern of the sheets
            (["whole", "add", "--count", "24", "--copies", "3"], 6, None, "xxxxxx"),
            (["whole", "add", "--count", "12", "--copies", "5", "--key"], 5, 1, "xxxxx"),
            (["integer", "subtract", "--count", "15", "--copies", "2", "--key"], 4, 1, "xxxx"),
            (["fraction", "add", "--count", "99", "--copies", "2", "--key"], 14, None, None),
            (["whole", "add", "--count", "12", "--copies", "3", "--key", "--duplex"], 6, 2,
             "x.x.x."),
            (["whole", "add", "--count", "36", "--copies", "2", "--duplex"], 8, None, "xxx.xxx."),
            (["whole", "divide", "--count", "12", "--copies", "2", "--key"], 2, 1, "xx"),
            (["decimal", "add", "--count", "12", "--copies", "2", "--key", "--duplex"], 4, 2,
             "x.x."),
        ]
        for args, sheet_pages, key_pages, ink in cases:
            with self.subTest(" ".join(args)):
                dir = self.FreshDir()
                lines = self.Make(*args, "--seed", "3", dir=dir)
                copies = int(args[args.index("--copies") + 1])
                sheets = [kSheetLine.fullmatch(line) for line in lines[:copies]]
                self.assertTrue(all(sheets), lines)
                files = {m[4] for m in sheets}
                self.assertEqual(len(files), 1, "the sheets share one file: %s" % files)
                sheet_file = files.pop()
                info = printing.PdfInfo(self.Path(sheet_file, dir))
                self.assertEqual(info["Pages"], str(sheet_pages))
                inked = Inked(self.Path(sheet_file, dir))
                if ink is not None:
                    self.assertEqual("".join("x" if i else "." for i in inked), ink)
                else:
                    self.assertTrue(all(inked), "a sheet's page without ink")
                pdfs = self.Pdfs(dir)
                if key_pages is None and "--key" not in args:
                    self.assertEqual(pdfs, [sheet_file])
                    self.assertEqual(len(lines), copies)
                    continue
                self.assertEqual(len(lines), copies + 1, lines)
                keys = kKeysLine.fullmatch(lines[-1])
                self.assertTrue(keys, lines[-1])
                self.assertTrue(keys[4].endswith("-keys.pdf"), keys[4])
                self.assertEqual(sorted(pdfs), sorted([sheet_file, keys[4]]))
                if key_pages is not None:
                    self.assertEqual(printing.PdfInfo(self.Path(keys[4], dir))["Pages"],
                                     str(key_pages))
                key_ink = Inked(self.Path(keys[4], dir))
                if "--duplex" in args:
                    self.assertEqual(len(key_ink) % 2, 0)
                    self.assertTrue(all(key_ink[:-1]), "a key page without ink before the last")
                else:
                    self.assertTrue(all(key_ink), "a key page without ink")

    def test_keys_in_sheet_number_order_packed(self):
        lines = self.Make("whole", "add", "--count", "12", "--copies", "5", "--key", "--seed",
                          "11")
        numbers = [int(kSheetLine.fullmatch(line)[1]) for line in lines[:5]]
        self.assertNotEqual(numbers, sorted(numbers), "the seed gives numbers in order")
        keys = kKeysLine.fullmatch(lines[5])
        self.assertEqual(keys[1], ", ".join("# %d" % n for n in sorted(numbers)))
        pages = [PageLines(words) for words in Words(self.Path(keys[4]))]
        self.assertEqual(len(pages), 1, "five keys of 12 problems fill one page")
        headings = [int(m[1]) for line in pages[0]
                    for m in [re.fullmatch(r"SHEET # (\d+) - 1", line)] if m]
        self.assertEqual(headings, sorted(numbers), "the keys on the page, in number order")
        self.assertEqual(sum(line == "ANSWER KEY - WHOLE NUMBER ADDITION" for line in pages[0]), 5)

    def test_a_long_fraction_key_continues_under_its_heading(self):
        lines = self.Make("fraction", "add", "--count", "99", "--key", "--seed", "7")
        number = kSheetLine.fullmatch(lines[0])[1]
        keys = kKeysLine.fullmatch(lines[1])
        pages = Words(self.Path(keys[4]))
        self.assertGreater(len(pages), 1, "the key fits one page")
        labels = []
        for p, words in enumerate(pages):
            text = PageLines(words)
            self.assertEqual(text[0], "ANSWER KEY - ADDITION OF FRACTIONS", "page %d" % (p + 1))
            if p == 0:
                self.assertEqual(text[1], "SHEET # %s - 1" % number)
            else:
                self.assertRegex(text[1], r"^SHEET # %s - \d+ \(continued\)$" % number,
                                 "page %d" % (p + 1))
            # Every answer's numerator (beside its label), bar and
            # denominator are on the label's page, one line below another.
            bars = [(x, y) for t, x, y in words if re.fullmatch(r"-+", t) and len(t) > 1]
            numbers = [(x, y) for t, x, y in words if re.fullmatch(r"\d+", t)]
            for t, x, y in words:
                if not re.fullmatch(r"\d+\.", t):
                    continue
                labels.append(int(t[:-1]))
                where = "answer %s on page %d" % (t, p + 1)
                column = [(bx, by) for bx, by in bars if x < bx < x + 200]
                self.assertTrue(any(abs(by - y - kLetterLine) < 2 for _, by in column),
                                "%s has no bar below it" % where)
                self.assertTrue(any(x < nx < x + 200 and abs(ny - y - 2 * kLetterLine) < 2
                                    for nx, ny in numbers), "%s has no denominator" % where)
        self.assertEqual(labels, list(range(1, 100)), "every answer once, in order")

    def test_paper_from_the_system_unless_the_settings_name_one(self):
        cases = [
            # PAPERSIZE, paper setting, page size
            ("a4", None, "595.276 x 841.89 pts (A4)"),
            ("letter", None, "612 x 792 pts (letter)"),
            ("A4", None, "595.276 x 841.89 pts (A4)"),
            ("legal", None, "612 x 792 pts (letter)"),
            ("a4", "letter", "612 x 792 pts (letter)"),
            ("letter", "a4", "595.276 x 841.89 pts (A4)"),
        ]
        for papersize, setting, size in cases:
            with self.subTest(papersize=papersize, setting=setting):
                dir = self.FreshDir()
                if setting:
                    self.Settings('paper = "%s"' % setting, dir=dir)
                with printing.SystemPaper(papersize):
                    lines = self.Make("whole", "add", "--key", "--seed", "2", dir=dir)
                for pdf in self.Pdfs(dir):
                    self.assertEqual(printing.PdfInfo(self.Path(pdf, dir))["Page size"], size, pdf)
                self.assertEqual(len(self.Pdfs(dir)), 2, lines)

    def test_a_set_through_the_print_queue(self):
        server = printing.StartedPrintServer(self)
        # The jobs are held in the queue (lp -H hold): nothing is printed.
        self.Settings('printer = "queue"\n'
                      'print_command = ["lp", "-h", "%s", "-d", "%s", "-H", "hold"]' %
                      (server.Socket(), server.kQueue))
        with printing.SystemPaper("a4"):
            lines = self.Make("whole", "add", "--copies", "2", "--key", "--seed", "4")
        self.assertEqual(len(lines), 3, lines)
        requests = []
        for line in lines:
            m = re.fullmatch(r"drillsmith: .*: print queue lp: request (%s-\d+)" % server.kQueue,
                             line)
            self.assertTrue(m, line)
            requests.append(m[1])
        self.assertEqual(requests[0], requests[1], "the two copies are one queue job")
        self.assertNotEqual(requests[1], requests[2], "the keys are a queue job of their own")
        numbers = [kSheetLine.fullmatch(line)[1] for line in lines[:2]]
        self.assertEqual(server.JobAttribute(requests[0], "job-name"),
                         "sheets # %s, # %s whole-number addition" % tuple(numbers))
        self.assertEqual(server.JobAttribute(requests[2], "job-name"),
                         "answer keys of sheets # %s, # %s whole-number addition" %
                         tuple(sorted(numbers, key=int)))
        for request in (requests[0], requests[2]):
            self.assertEqual(server.JobAttribute(request, "media"), "A4", request)
        self.assertEqual(self.Pdfs(), [], "the queue left a PDF in the directory")
        # The sheet journal names the queue job that took each sheet.
        db = sqlite3.connect(self.Path("drillsmith-sheets.sqlite"))
        try:
            received = db.execute("SELECT sheet_number, destination, received_by FROM sheets "
                                  "ORDER BY id").fetchall()
        finally:
            db.close()
        self.assertEqual(received, [(int(n), "queue", "print queue lp: request " + requests[0])
                                    for n in numbers])


if __name__ == "__main__":
    harness.Main()
