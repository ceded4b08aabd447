# SPDX-License-Identifier: MIT
"""Printed worksheets and answer keys read back, and their answers worked out.

A sheet is the printer's byte stream of one worksheet (code page 437,
lines ended by CR LF). Its problems are read by tokens: a problem's label
("1."), then its operands where the layout puts them, wherever the
columns fall. The answers are then worked out here from the printed
operands with exact arithmetic and compared with the answer key the
screen shows, read the same way.
"""

import fractions
import re

# A number as printed: an optional sign, digits with thousands commas, an
# optional decimal part.
kNumber = r"-?[\d,]+(?:\.\d+)?"

# A number in a field too narrow for it: "%" and then the number in full.
kFieldNumber = r"%%?(%s)" % kNumber


def Number(text):
    """The exact value of a printed number (commas dropped)."""
    return fractions.Fraction(text.replace(",", ""))


class Sheet:
    """One printed worksheet: its bytes and its lines without CR LF."""

    def __init__(self, data):
        self.data = data
        self.lines = data.decode("cp437").split("\r\n")
        if self.lines and self.lines[-1] == "":
            self.lines.pop()

    def Line(self, number):
        """Line `number`, counted from 1."""
        return self.lines[number - 1] if number <= len(self.lines) else None

    def FormFeeds(self):
        """Page ejects: form feeds anywhere in the stream."""
        return self.data.count(b"\f")

    def EveryLineEndsInCrLf(self):
        return self.data.endswith(b"\r\n") and self.data.count(b"\n") == self.data.count(b"\r\n")

    def FirstRowAt(self, label_pattern=r"^ ?1\."):
        """The index of the line holding problem 1's label."""
        for i, line in enumerate(self.lines):
            if re.match(label_pattern, line):
                return i
        raise AssertionError("no problem 1 on the sheet:\n" + "\n".join(self.lines))


def StackedRow(sheet):
    """The first row of problems written one above the other ("1.  325" over
    "+  31"): [(first, sign, second), ...]."""
    i = sheet.FirstRowAt()
    tops = re.findall(r"(\d+)\.\s+(%s)" % kNumber, sheet.lines[i])
    bottoms = re.findall(r"([-+x%%÷])\s*(%s)" % kNumber, sheet.lines[i + 1])
    if not tops or len(tops) != len(bottoms):
        raise AssertionError("a row of problems that does not read:\n%s\n%s" %
                             (sheet.lines[i], sheet.lines[i + 1]))
    return [(Number(a), sign, Number(b)) for (_, a), (sign, b) in zip(tops, bottoms)]


def DivisionRow(sheet):
    """The first row of long divisions ("31 )  325" under the bars):
    [(dividend, divisor), ...]."""
    i = sheet.FirstRowAt()
    pairs = re.findall(r"(%s)\s*\)\s*(%s)" % (kNumber, kNumber), sheet.lines[i + 1])
    if not pairs:
        raise AssertionError("a row of divisions that does not read:\n" + sheet.lines[i + 1])
    return [(Number(dividend), Number(divisor)) for divisor, dividend in pairs]


def FractionRow(sheet):
    """The first row of fraction problems (numerators, bars with the sign,
    denominators): [(first, sign, second), ...] as Fractions."""
    i = sheet.FirstRowAt()
    tops = re.findall(r"\d+\.\s+(-?\d+)\s+(-?\d+)", sheet.lines[i])
    signs = re.findall(r"-+ ([-+x%÷]) -+", sheet.lines[i + 1])
    bottoms = re.findall(r"-?\d+", sheet.lines[i + 2])
    if not tops or len(signs) != len(tops) or len(bottoms) != 2 * len(tops):
        raise AssertionError("a row of fractions that does not read:\n" +
                             "\n".join(sheet.lines[i:i + 3]))
    row = []
    for k, ((a, c), sign) in enumerate(zip(tops, signs)):
        b, d = bottoms[2 * k], bottoms[2 * k + 1]
        row.append((fractions.Fraction(int(a), int(b)), sign, fractions.Fraction(int(c), int(d))))
    return row


# --- answers -----------------------------------------------------------------

def TruncatingDivision(dividend, divisor):
    """Quotient toward zero and a remainder with the dividend's sign."""
    q = abs(dividend) // abs(divisor)
    if (dividend < 0) != (divisor < 0):
        q = -q
    return q, dividend - q * divisor


def RoundHalfUp(value, places):
    """A positive value rounded to `places` decimals, halves up."""
    scaled = value * 10 ** places
    whole = scaled.numerator // scaled.denominator
    if 2 * (scaled - whole) >= 1:
        whole += 1
    return fractions.Fraction(whole, 10 ** places)


def Fixed(value, places):
    """A value as text with `places` decimals (no commas)."""
    sign = "-" if value < 0 else ""
    units = abs(round(value * 10 ** places))
    text = str(units).rjust(places + 1, "0")
    return sign + (text[:-places] + "." + text[-places:] if places else text)


def Worked(first, sign, second):
    """The exact value of one stacked or fraction problem."""
    if sign == "+":
        return first + second
    if sign == "-":
        return first - second
    if sign == "x":
        return first * second
    return first / second


# --- answer keys on the screen -----------------------------------------------

def KeyAnswers(rows):
    """The texts of the answers in the first row of an answer key on the
    screen ("1.   961", " 1 .   10 ; R = 15", "1.  47; R =-3"): a list of
    (answer, remainder or None), commas and the overflow sign dropped."""
    for row in rows:
        if re.match(r"^ ?1 ?\.", row):
            found = re.findall(r"\d+ ?\.\s+%s(?:\s*;\s*R\s*=\s*(%s))?" % (kFieldNumber, kNumber),
                               row)
            return [(a.replace(",", ""), r.replace(",", "") if r else None) for a, r in found]
    return []


def KeyRowIndex(rows):
    """The index of the answer key's first row of answers, or None."""
    for i, row in enumerate(rows):
        if re.match(r"^ ?1 ?\.", row):
            return i
    return None


def FractionKeyAnswers(rows):
    """The fractions of the first row of a fraction answer key on the screen:
    a list of (numerator, denominator) texts, each pair standing over and
    under a six-dash bar. Fails when a number is not over or under its bar."""
    i = KeyRowIndex(rows)
    if i is None or i + 2 >= len(rows):
        return []
    top, bars, bottom = rows[i], rows[i + 1], rows[i + 2]
    spans = [m.span() for m in re.finditer(r"-+", bars)]
    if any(e - s != 6 for s, e in spans):
        raise AssertionError("the key's bars are not six dashes:\n" + bars)
    answers = []
    for k, (s, e) in enumerate(spans):
        # A problem's label ("2.") is a number followed by its full stop.
        over = [m.group() for m in re.finditer(kNumber, top)
                if m.start() < e and m.end() > s and not top[m.end():].startswith(".")]
        under = [m.group() for m in re.finditer(kNumber, bottom) if m.start() < e and m.end() > s]
        if len(over) != 1 or len(under) != 1:
            raise AssertionError("answer %d does not stand over and under its bar:\n%s\n%s\n%s" %
                                 (k + 1, top, bars, bottom))
        answers.append((over[0].replace(",", ""), under[0].replace(",", "")))
    return answers
