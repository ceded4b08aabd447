# SPDX-License-Identifier: MIT
"""Pupil pages read back with poppler: the words of each page with their
boxes (pdftotext -bbox), sorted into the problems' cells by their numbers'
labels, and the answers of a key.

A pupil page has a header (banner, title, "Sheet N · page i of n", the name
and date line), a body of cells each headed by its problem's label ("12."),
and a footer with the command that makes the sheet again. The numbers use
the minus sign (U+2212); a negative operand after a sign stands in
parentheses.
"""

import fractions
import html
import re
import shutil
import subprocess

kMinus = "\u2212"
kPupilNumber = r"\(?%s?[\d,]+(?:\.\d+)?\)?" % kMinus
# The header ends and the footer starts this far from the page's edges.
kHeaderBottom = 43 + 56
kFooterTop = 43 + 14


class Word:
    def __init__(self, x0, y0, x1, y1, text):
        self.x0, self.y0, self.x1, self.y1, self.text = x0, y0, x1, y1, text

    def Middle(self):
        return (self.y0 + self.y1) / 2


class Page:
    def __init__(self, width, height, words):
        self.width, self.height, self.words = width, height, words

    def Text(self):
        return " ".join(w.text for w in self.words)

    def Header(self):
        return [w for w in self.words if w.y1 <= kHeaderBottom]

    def Body(self):
        return [w for w in self.words
                if w.y0 >= kHeaderBottom - 2 and w.y1 <= self.height - kFooterTop + 2]

    def Footer(self):
        return " ".join(w.text for w in self.words if w.y0 > self.height - kFooterTop)


def Pages(path):
    """The pages of a PDF with their words."""
    if not shutil.which("pdftotext"):
        raise AssertionError("pdftotext is not installed (scripts/setup.sh --tests installs "
                             "poppler-utils)")
    out = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True,
                         check=True).stdout
    pages = []
    for page in re.finditer(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', out, re.S):
        words = [Word(float(a), float(b), float(c), float(d), html.unescape(t))
                 for a, b, c, d, t in re.findall(
                     r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">'
                     r'(.*?)</word>', page.group(3))]
        pages.append(Page(float(page.group(1)), float(page.group(2)), words))
    return pages


def IsLabel(word):
    return re.fullmatch(r"\d+\.", word.text) is not None


def Value(text):
    """The exact value of a pupil number: "(−1,234.5)" is -1234.5."""
    plain = text.strip("()").replace(kMinus, "-").replace(",", "")
    return fractions.Fraction(plain)


def Cells(pages):
    """Each problem's words by its number, from the pages of a sheet: the
    words that stand right of and below its label and of no later label."""
    cells = {}
    for page in pages:
        body = page.Body()
        labels = [w for w in body if IsLabel(w)]
        for label in labels:
            cells[int(label.text[:-1])] = []
        for word in body:
            if IsLabel(word):
                continue
            owners = [l for l in labels if l.x0 <= word.x0 + 1 and l.y0 <= word.y0 + 1]
            if not owners:
                raise AssertionError("a word outside every cell: %r" % word.text)
            owner = max(owners, key=lambda l: (l.y0, l.x0))
            cells[int(owner.text[:-1])].append(word)
    return cells


def Operands(words, shape):
    """(first, second) of a problem's words: stacked numbers top to bottom;
    a long division's divisor left of its dividend; a fraction problem's
    numerators on top, denominators below, as ((n1, d1), (n2, d2)) as
    printed (not reduced)."""
    numbers = [w for w in words if re.fullmatch(kPupilNumber, w.text)]
    ordered = sorted(numbers, key=lambda w: (round(w.y0), w.x0))
    if shape == "divide":
        divisor, dividend = sorted(numbers, key=lambda w: w.x0)
        return Value(dividend.text), Value(divisor.text)
    if shape == "fraction":
        if len(ordered) != 4:
            raise AssertionError("a fraction problem of %d numbers" % len(ordered))
        n1, n2, d1, d2 = ordered
        return ((int(Value(n1.text)), int(Value(d1.text))),
                (int(Value(n2.text)), int(Value(d2.text))))
    first, second = ordered
    return Value(first.text), Value(second.text)


def KeyAnswers(pages):
    """The answers of a key's pages for each sheet in order: [(sheet number,
    {k: answer text})]. An answer is the words right of its label on its
    line, up to the next label; a key goes on under "Sheet N (continued)"."""
    keys = []
    for page in pages:
        body = page.Body()
        headings = sorted((w for w in body if w.text == "Sheet"), key=lambda w: w.y0)
        labels = [w for w in body if IsLabel(w)]
        blocks = []
        for heading in headings:
            line = sorted((w for w in body if abs(w.Middle() - heading.Middle()) < 4 and
                           w.x0 > heading.x0), key=lambda w: w.x0)
            number = int(line[0].text)
            continued = len(line) > 1 and line[1].text == "(continued)"
            if not (continued and keys and keys[-1][0] == number):
                keys.append((number, {}))
            blocks.append((heading.y0, keys[-1][1]))
        for label in labels:
            answers = [a for y, a in blocks if y <= label.y0]
            if not answers:
                raise AssertionError("a key's answer under no sheet line: %r" % label.text)
            same_line = [w for w in body if abs(w.Middle() - label.Middle()) < 6]
            next_x = min([l.x0 for l in same_line if IsLabel(l) and l.x0 > label.x0] +
                         [page.width])
            words = sorted((w for w in same_line if label.x1 <= w.x0 < next_x and
                            not IsLabel(w)), key=lambda w: w.x0)
            answers[-1][int(label.text[:-1])] = " ".join(w.text for w in words)
    return keys


def AnswerValue(text):
    """(value, remainder) of a key's answer: "1,333 R 2", "2 1/3", "7/3"."""
    remainder = None
    match = re.fullmatch(r"(.*) R (\S+)", text)
    if match:
        text, remainder = match.group(1), Value(match.group(2))
    parts = text.split(" ")
    if len(parts) == 2:  # a mixed number
        whole, fraction = Value(parts[0]), fractions.Fraction(parts[1].replace(kMinus, "-"))
        return (whole - fraction if whole < 0 else whole + fraction), remainder
    if "/" in text:
        return fractions.Fraction(text.replace(kMinus, "-").replace(",", "")), remainder
    return Value(text), remainder
