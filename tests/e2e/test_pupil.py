#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The pupil layout end to end: sheets made with `make --layout pupil`, read
back with poppler and held against the classic sheet of the same seed, its
key, the limits on pages, the footer's command, the journal and reprint."""

import fractions
import os
import re
import shlex
import struct
import subprocess
import zlib

import harness
import printing
import pupil
import sheets

kKindOptions = {
    "whole": ["--digits", "3", "2"],
    "integer": ["--digits", "2", "2"],
    "decimal": ["--places", "2", "--digits", "3", "1"],
    "fraction": ["--max-denominator", "30", "--max-numerator", "20"],
}

kOperations = ["add", "subtract", "multiply", "divide"]

# A page of each kind as it was looked at and found right, rendered small
# and grey (pdftoppm -r 16 -gray -png): a change to the layout shows as a
# difference. DRILLSMITH_UPDATE_REFERENCES=1 writes them anew, to be looked
# at again.
kReferenceDir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pupil_references")
kReferenceSheets = {
    "whole-division": ["whole", "divide", "--digits", "3", "1", "--count", "24"],
    "integer-subtraction": ["integer", "subtract", "--digits", "2", "2", "--count", "24"],
    "decimal-multiplication": ["decimal", "multiply", "--places", "2", "--digits", "2", "1",
                               "--count", "24"],
    "fraction-addition": ["fraction", "add", "--count", "15", "--key"],
}


def ReadPng(data):
    """(width, height, greys) of an 8-bit grey or RGB PNG (as pdftoppm writes
    them), an RGB pixel taken by its red."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError("not a PNG")
    at, idat, width, height, bpp = 8, b"", 0, 0, 1
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (0, 2) or body[12] != 0:
                raise AssertionError("not an 8-bit grey or RGB PNG without interlacing")
            bpp = 1 if colour == 0 else 3
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * bpp
    greys, previous = bytearray(), bytearray(stride)
    for row in range(height):
        start = row * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - bpp] if x >= bpp else 0
            up = previous[x]
            corner = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:  # Paeth: the nearest of left, up and corner, in that order
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - corner), 2, corner))[2]
                line[x] = (line[x] + near) & 0xFF
        greys += line[::bpp]
        previous = line
    return width, height, bytes(greys)


def Rendered(pdf, page=1):
    """Page `page` of a PDF rendered small and grey, as PNG bytes."""
    return subprocess.run(["pdftoppm", "-r", "16", "-gray", "-png", "-f", str(page), "-l",
                           str(page), pdf], capture_output=True, check=True).stdout


# A classic key's answer on paper: "1.   961", " 1 .   10 ; R = 15",
# "1.  47; R =-3", "%12,345.6789".
kClassicAnswer = re.compile(r"(\d+) ?\.\s+%%?(%s)(?:\s*;\s*R\s*=\s*(%s))?" %
                            (sheets.kNumber, sheets.kNumber))


def ClassicParts(stream):
    """The classic text stream of a sheet and its key: (the sheet's lines
    after its first header, the key's lines)."""
    lines = stream.decode("cp437").replace("\f", "").split("\r\n")
    key_at = next(i for i, l in enumerate(lines) if "ANSWER KEY" in l)
    first_sheet_line = next(i for i, l in enumerate(lines) if l.startswith("SHEET #"))
    return lines[first_sheet_line + 1:key_at], lines[key_at:]


def ClassicOperands(lines):
    """Every operand of the classic sheet, a sorted list of exact values:
    the numbers of its rows, labels, headings and rules left out."""
    values = []
    for line in lines:
        if line.startswith(("SHEET #", "DATE")) or "ARITHMETIC" in line:
            continue
        line = re.sub(r"\d+ ?\.(?!\d)", " ", line).replace("%", " ")  # labels, overflow
        for match in re.finditer(r"(?<![\d,.])(" + sheets.kNumber + ")", line):
            values.append(sheets.Number(match.group(1)))
    return sorted(values)


def ClassicFractionKey(lines):
    """A classic fraction key's answers by number: each label's numerator on
    its line, the denominator under the bar below it."""
    answers = {}
    for i, line in enumerate(lines[:-2]):
        for label in re.finditer(r"(\d+)\.\s+(\d+)", line):
            top = label.span(2)
            bar = next(m.span() for m in re.finditer(r"-+", lines[i + 1])
                       if m.start() <= top[1] and m.end() >= top[0])
            bottom = next(m.group() for m in re.finditer(r"\d+", lines[i + 2])
                          if m.start() < bar[1] and m.end() > bar[0])
            answers[int(label.group(1))] = fractions.Fraction(int(label.group(2)), int(bottom))
    return answers


def ClassicKey(lines, kind):
    """The classic key's answers: {k: (value, remainder or None)}."""
    if kind == "fraction":
        return {k: (v, None) for k, v in ClassicFractionKey(lines).items()}
    key = {}
    for line in lines:
        for match in kClassicAnswer.finditer(line):
            remainder = sheets.Number(match.group(3)) if match.group(3) else None
            key[int(match.group(1))] = (sheets.Number(match.group(2)), remainder)
    return key


def Worked(kind, operation, first, second, places):
    """The exact answer of a problem, as the classic key gives it."""
    if operation == "add":
        return first + second, None
    if operation == "subtract":
        return first - second, None
    if operation == "multiply":
        return first * second, None
    if kind == "fraction":
        return first / second, None
    if kind == "decimal":
        return sheets.RoundHalfUp(first / second, 2 * places), None
    quotient, remainder = sheets.TruncatingDivision(int(first), int(second))
    return fractions.Fraction(quotient), fractions.Fraction(remainder)


class Pupil(harness.Case):

    def Make(self, *args, dir=None):
        status, out, err = self.Run("make", *args, dir=dir)
        self.assertEqual(status, 0, "make %s: %s" % (" ".join(args), err))
        return out

    def Pdf(self, name, dir=None):
        names = self.Files(name, dir)
        self.assertEqual(len(names), 1, "files %s in %s" % (name, os.listdir(dir or self.dir)))
        return self.Path(names[0], dir)

    def test_every_kind_and_operation_against_its_classic_sheet(self):
        for kind, options in kKindOptions.items():
            for operation in kOperations:
                with self.subTest(kind=kind, operation=operation):
                    self.CheckAgainstClassic(kind, operation, options)

    def CheckAgainstClassic(self, kind, operation, options):
        args = [kind, operation] + options + ["--count", "24", "--seed", "4242", "--key"]
        classic_dir, pupil_dir = self.FreshDir(), self.FreshDir()
        self.Settings('journal = false', dir=classic_dir)
        self.Settings('journal = false', dir=pupil_dir)
        self.Make(*args, "--printer", "text", dir=classic_dir)
        self.Make(*args, "--layout", "pupil", dir=pupil_dir)
        sheet_lines, key_lines = ClassicParts(self.Read("DRILLSMITH.PRN", classic_dir))
        places = 2 if kind == "decimal" else 0
        shape = "fraction" if kind == "fraction" else operation

        sheet_pdf = self.Pdf(r"sheet-\d+-%s-\w+(?<!keys)\.pdf" % kind, pupil_dir)
        pages = pupil.Pages(sheet_pdf)
        cells = pupil.Cells(pages)
        self.assertEqual(sorted(cells), list(range(1, 25)), "the problems' numbers")
        printed = {k: pupil.Operands(words, shape) for k, words in cells.items()}
        if kind == "fraction":
            mine = sorted(v for pair in printed.values() for f in pair for v in f)
            operands = {k: tuple(fractions.Fraction(*f) for f in pair)
                        for k, pair in printed.items()}
        else:
            mine = sorted(v for pair in printed.values() for v in pair)
            operands = printed
        self.assertEqual(mine, ClassicOperands(sheet_lines), "the operands of the sheet")

        key_pages = pupil.Pages(self.Pdf(r"sheet-\d+-%s-\w+-keys\.pdf" % kind, pupil_dir))
        keys = pupil.KeyAnswers(key_pages)
        self.assertEqual(len(keys), 1)
        number, answers = keys[0]
        classic_key = ClassicKey(key_lines, kind)
        self.assertEqual(sorted(answers), list(range(1, 25)), "the key's numbers")
        for k in range(1, 25):
            value = pupil.AnswerValue(answers[k])
            self.assertEqual(value, Worked(kind, operation, *operands[k], places),
                             "problem %d: %s" % (k, answers[k]))
            self.assertEqual(value, classic_key[k], "problem %d against the classic key" % k)
            if kind == "fraction":
                self.assertNotRegex(answers[k], r"/1$", "problem %d" % k)
        # The same sheet number on both.
        classic_number = re.search(r"SHEET #\s+(\d+)",
                                   self.Read("DRILLSMITH.PRN", classic_dir).decode("cp437"))
        self.assertEqual(int(classic_number.group(1)), number)

        # Real signs and no "%": the body holds none of the line printer's.
        sign = {"add": "+", "subtract": "\u2212", "multiply": "\u00d7", "divide": "\u00f7"}
        body = " ".join(w.text for page in pages for w in page.Body())
        self.assertNotIn("%", " ".join(p.Text() for p in pages + key_pages))
        if shape != "divide":
            self.assertIn(sign[operation], body.split(" "))
        for word in body.split(" "):
            self.assertNotIn(word, ("-", "x", "%", ")"), "a line printer's sign in the body")
            self.assertNotRegex(word, r"^-\d", "a hyphen for a minus sign")
        if kind == "integer" and operation == "subtract":
            self.assertRegex(body, "\\(\u2212\\d+\\)", "a negative operand after a sign")

    def test_every_page_has_the_name_line_and_its_number(self):
        self.Settings("journal = false")
        for args, pages_at_most in (
                (["whole", "add", "--digits", "2", "2", "--count", "24"], 1),
                (["whole", "divide", "--digits", "2", "1", "--count", "99"], 3),
                (["whole", "multiply", "--digits", "2", "1", "--count", "99"], 3),
                (["whole", "add", "--digits", "2", "1", "--count", "99"], 3),
                (["whole", "subtract", "--digits", "2", "1", "--count", "99"], 3),
                (["fraction", "divide", "--count", "99"], 7),
                (["integer", "divide", "--digits", "4", "1", "--count", "99"], 9)):
            with self.subTest(args=args):
                dir = self.FreshDir()
                self.Settings("journal = false", dir=dir)
                out = self.Make(*args, "--seed", "7", "--layout", "pupil", dir=dir)
                number = int(re.search(r"sheet # (\d+)", out).group(1))
                path = self.Pdf(r"sheet-.*\.pdf", dir)
                count = int(printing.PdfInfo(path)["Pages"])
                self.assertLessEqual(count, pages_at_most)
                for i, page in enumerate(pupil.Pages(path), 1):
                    header = " ".join(w.text for w in page.Header())
                    self.assertIn("Sheet %d \u00b7 page %d of %d" % (number, i, count), header)
                    self.assertIn("Name", header)
                    self.assertIn("Date", header)

    def test_the_footer_command_makes_the_same_sheet_again(self):
        self.Settings("journal = false")
        self.Make("decimal", "multiply", "--places", "1", "--digits", "2", "2", "--count", "15",
                  "--layout", "pupil", "--large", "--per-page", "6", "--exact-digits",
                  "--no-repeats")
        first = self.Pdf(r"sheet-.*\.pdf")
        footers = {page.Footer() for page in pupil.Pages(first)}
        self.assertEqual(len(footers), 1, footers)
        command = footers.pop().partition(": ")[2]
        words = shlex.split(command)
        self.assertEqual(words[:2], ["drillsmith", "make"])
        self.assertIn("--seed", words)
        self.assertIn("--exact-digits", words)  # the sheet's rules remake its problems
        again = self.FreshDir()
        self.Settings("journal = false", dir=again)
        self.Make(*words[2:], dir=again)
        self.assertEqual(self.Read(os.path.basename(first), again), self.Read(first),
                         "the footer's command made another sheet")
        self.assertEqual(int(printing.PdfInfo(first)["Pages"]), 3)  # 6 to a page

    def test_mixed_numbers_in_the_key(self):
        self.Settings("journal = false")
        self.Make("fraction", "multiply", "--count", "30", "--seed", "11", "--layout", "pupil",
                  "--key", "--mixed-numbers")
        keys = pupil.KeyAnswers(pupil.Pages(self.Pdf(r".*-keys\.pdf")))
        answers = list(keys[0][1].values())
        self.assertTrue(any(re.fullmatch(r"\d+ \d+/\d+", a) for a in answers), answers)
        for answer in answers:
            if "/" in answer:
                numerator, denominator = map(int, answer.split(" ")[-1].split("/"))
                self.assertLess(numerator, denominator, answer)
                self.assertEqual(fractions.Fraction(numerator, denominator).denominator,
                                 denominator, "lowest terms: " + answer)

    def test_several_keys_to_a_page_in_number_order(self):
        self.Settings("journal = false")
        out = self.Make("whole", "add", "--count", "12", "--copies", "8", "--seed", "3",
                        "--layout", "pupil", "--key")
        numbers = sorted(int(n) for n in re.findall(r"sheet # (\d+)", out))
        keys_pdf = self.Pdf(r".*-keys\.pdf")
        keys = pupil.KeyAnswers(pupil.Pages(keys_pdf))
        self.assertEqual([n for n, _ in keys], numbers)
        # Several keys to a page: the eight need fewer than half as many.
        self.assertLess(int(printing.PdfInfo(keys_pdf)["Pages"]), 4)
        sheets_pdf = self.Pdf(r"sheet-\d+-whole-addition\.pdf")
        self.assertEqual(int(printing.PdfInfo(sheets_pdf)["Pages"]), 8, "a page for each copy")

    def test_refusals_before_anything_is_printed(self):
        self.Settings('journal = false\nprinter = "text"')
        for args, message in (
                (["--layout", "pupil"], "the pupil layout prints to the pdf or queue printer, "
                                        "not to the text printer"),
                (["--layout", "pupil", "--printer", "device"], "not to the device printer"),
                (["--large"], "--large is for the pupil layout only"),
                (["--layout", "pupil", "--printer", "pdf", "--per-page", "60"],
                 re.compile(r"--per-page must be 1 to \d+ for this sheet \(got 60\)")),
                (["--layout", "wide"], '--layout must be classic or pupil (got "wide")')):
            with self.subTest(args=args):
                status, out, err = self.Run("make", "whole", "divide", "--count", "99", *args)
                self.assertEqual(status, 2, err)
                if isinstance(message, str):
                    self.assertIn(message, err)
                else:
                    self.assertRegex(err, message)
                self.assertEqual(out, "")
                self.AssertNoPrinterFile()
                self.assertEqual(self.Files(r".*\.pdf"), [])

    def test_a_job_on_the_screens_prints_in_the_settings_layout(self):
        self.Settings('journal = false\nlayout = "pupil"\nanswer_key_on_printer = true')
        app = self.Start()
        harness.PassTitleScreen(app)
        printing.PrintWholeJob(app, 15)
        printing.FinishJobAndQuit(app)
        lines = printing.SheetLines(app)
        self.assertEqual(len(lines), 2, lines)
        number = re.search(r"sheet # (\d+)", lines[0]).group(1)
        sheet = self.Path("sheet-%s-whole-addition.pdf" % number)
        pages = pupil.Pages(sheet)
        self.assertEqual(len(pages), 1, "15 problems of three and two digits on one page")
        self.assertIn("Sheet %s \u00b7 page 1 of 1" % number, pages[0].Text())
        self.assertEqual(sorted(pupil.Cells(pages)), list(range(1, 16)))
        keys = pupil.KeyAnswers(pupil.Pages(self.Path("sheet-%s-whole-addition-keys.pdf" % number)))
        self.assertEqual([n for n, _ in keys], [int(number)])
        self.assertEqual(sorted(keys[0][1]), list(range(1, 16)))

    def test_the_screens_refuse_a_layout_their_printer_cannot_print(self):
        self.Settings('journal = false\nprinter = "device"\nlayout = "pupil"')
        app = self.Start()
        app.Finish(1)
        self.assertEqual(app.Stderr(), "drillsmith: drillsmith.toml: the pupil layout prints to "
                         "the pdf or queue printer, not to the device printer, which takes the "
                         "line printer's byte stream\n")

    def test_without_its_font_the_pupil_layout_is_refused(self):
        # A fontconfig that knows no fonts: the pupil layout names the
        # package to install and prints nothing; the classic page, whose
        # font is opened by its file, still prints.
        self.Write("fonts.conf", '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n')
        self.Settings("journal = false")
        env = dict(os.environ, FONTCONFIG_FILE=self.Path("fonts.conf"))
        done = subprocess.run([harness.kBinary, "make", "whole", "add", "--layout", "pupil"],
                              cwd=self.dir, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(done.stderr, "drillsmith: the pupil layout's font Andika is not "
                         "installed (install the Debian package fonts-sil-andika)\n")
        self.assertEqual(self.Files(r".*\.pdf"), [])
        done = subprocess.run([harness.kBinary, "make", "whole", "add"], cwd=self.dir, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_the_journal_keeps_the_layout_and_reprint_makes_the_same_bytes(self):
        self.Settings('journal = "sheets.sqlite"\npaper = "letter"')
        out = self.Make("integer", "subtract", "--count", "30", "--seed", "77", "--layout",
                        "pupil", "--per-page", "10", "--key")
        number = re.search(r"sheet # (\d+)", out).group(1)
        sheet = self.Read(os.path.basename(self.Pdf(r"sheet-\d+-integer-subtraction\.pdf")))
        key = self.Read(os.path.basename(self.Pdf(r".*-keys\.pdf")))
        layout = subprocess.run(["sqlite3", self.Path("sheets.sqlite"),
                                 "select layout from sheets"], capture_output=True,
                                text=True).stdout.strip()
        self.assertEqual(layout, "pupil letter per-page 10")

        again = self.FreshDir()
        self.Write("drillsmith.toml", 'journal = "%s"\npaper = "a4"\n' %
                   self.Path("sheets.sqlite"), dir=again)
        status, out, err = self.Run("reprint", number, dir=again)
        self.assertEqual(status, 0, err)
        names = self.Files(r".*\.pdf", again)
        self.assertEqual(len(names), 2, names)
        self.assertEqual(self.Read([n for n in names if "keys" not in n][0], again), sheet,
                         "the reprinted sheet's bytes")
        self.assertEqual(self.Read([n for n in names if "keys" in n][0], again), key,
                         "the reprinted key's bytes")
        # The reprint's record proves the same bytes.
        checksums = subprocess.run(["sqlite3", self.Path("sheets.sqlite"),
                                    "select sheet_sha256, key_sha256, layout from sheets"],
                                   capture_output=True, text=True).stdout.splitlines()
        self.assertEqual(len(checksums), 2)
        self.assertEqual(checksums[0], checksums[1])

        # Refused on a destination that cannot print it; taken in the
        # classic layout there.
        status, out, err = self.Run("reprint", number, "--printer", "text", dir=again)
        self.assertEqual(status, 2, err)
        self.assertIn("not to the text printer", err)
        self.AssertNoPrinterFile(again)
        status, out, err = self.Run("reprint", number, "--printer", "text", "--layout", "classic",
                                    dir=again)
        self.assertEqual(status, 0, err)
        self.assertIn(b"SUBTRACTION OF INTEGERS", self.Read("DRILLSMITH.PRN", again))

    def test_pages_look_as_they_did(self):
        self.Settings('journal = false\npaper = "letter"')
        for name, args in kReferenceSheets.items():
            with self.subTest(sheet=name):
                dir = self.FreshDir()
                self.Settings('journal = false\npaper = "letter"', dir=dir)
                self.Make(*args, "--seed", "2027", "--layout", "pupil", dir=dir)
                renderings = {name: Rendered(self.Pdf(r"sheet-\d+-[a-z-]+(?<!keys)\.pdf", dir))}
                if "--key" in args:
                    renderings[name + "-key"] = Rendered(self.Pdf(r".*-keys\.pdf", dir))
                for reference, rendered in renderings.items():
                    path = os.path.join(kReferenceDir, reference + ".png")
                    if os.environ.get("DRILLSMITH_UPDATE_REFERENCES") == "1":
                        os.makedirs(kReferenceDir, exist_ok=True)
                        with open(path, "wb") as f:
                            f.write(rendered)
                    with open(path, "rb") as f:
                        width, height, expected = ReadPng(f.read())
                    got_width, got_height, got = ReadPng(rendered)
                    self.assertEqual((got_width, got_height), (width, height), reference)
                    # Within a tolerance: anti-aliasing may differ a little
                    # between versions of poppler, a moved line may not.
                    differences = [abs(a - b) for a, b in zip(expected, got)]
                    mean = sum(differences) / len(differences)
                    far = sum(d > 96 for d in differences) / len(differences)
                    self.assertLess(mean, 1.5, "%s: mean difference of the greys" % reference)
                    self.assertLess(far, 0.004, "%s: pixels far from the reference" % reference)

    def test_a_set_of_pupil_sheets_is_reprinted_byte_for_byte(self):
        self.Settings('journal = "sheets.sqlite"')
        out = self.Make("decimal", "divide", "--places", "1", "--digits", "2", "1", "--count",
                        "12", "--copies", "3", "--seed", "5", "--layout", "pupil", "--key")
        set_id = re.search(r"set (\d+) \(3 sheets", out).group(1)
        first = {name: self.Read(name) for name in self.Files(r".*\.pdf")}
        self.assertEqual(len(first), 2, "one file of sheets, one of keys")
        again = self.FreshDir()
        self.Write("drillsmith.toml", 'journal = "%s"\n' % self.Path("sheets.sqlite"), dir=again)
        status, out, err = self.Run("reprint", "--set", set_id, dir=again)
        self.assertEqual(status, 0, err)
        self.assertEqual({name: self.Read(name, again) for name in self.Files(r".*\.pdf", again)},
                         first)

    def test_the_queue_takes_the_pupil_pdf(self):
        lp = self.Path("lp")
        self.Write("lp", '#!/bin/sh\ncat >>"$0.pdf"\necho "request id is room-1 (1 file(s))"\n')
        os.chmod(lp, 0o755)
        self.Settings('journal = false\nprinter = "queue"\nprint_command = ["%s"]' % lp)
        self.Make("whole", "add", "--count", "12", "--seed", "9", "--layout", "pupil")
        data = self.Read("lp.pdf")
        self.assertTrue(data.startswith(b"%PDF"))
        direct = self.FreshDir()
        self.Settings("journal = false", dir=direct)
        self.Make("whole", "add", "--count", "12", "--seed", "9", "--layout", "pupil", dir=direct)
        self.assertEqual(self.Read(self.Files(r".*\.pdf", direct)[0], direct), data,
                         "the queue's PDF is the file's")


if __name__ == "__main__":
    harness.Main()
