# SPDX-License-Identifier: MIT
"""One worksheet job from the main menu, for any kind of numbers, and the
checks every printed sheet and its answer key must pass.

RunJob drives a job the way a teacher does: the kind on the menu, the
operation, the parameter prompts, the count, Space at the printer prompt;
it keeps the answer key as the screen showed it, the bytes the job
appended to the printer file and the stretch of time in which the job read
its clock. CheckSheet then compares the sheet's frame with the kind's
titles and the key's answers with those worked out from the printed
operands; and, since a job's draws follow from its clock reading alone,
finds the seed in that stretch with which `drillsmith make` prints the same
bytes, and compares the key on the screen with the key make prints.
"""

import collections
import os
import re
import struct
import time

import harness
import sheets
import terminal

Kind = collections.namedtuple("Kind", "name menu words bar")

kKinds = {
    "whole": Kind("whole", 1, "Whole Numbers", " WHOLE NUMBERS "),
    "integer": Kind("integer", 2, "Integers", " INTEGERS "),
    "decimal": Kind("decimal", 3, "Decimals", " DECIMALS "),
    "fraction": Kind("fraction", 4, "Fractions", " FRACTIONS "),
}

# The operations by their number on the operation bar: the verb of the
# job's title line and the noun of the printed titles.
kOperations = {
    1: ("Add", "ADDITION"),
    2: ("Subtract", "SUBTRACTION"),
    3: ("Multiply", "MULTIPLICATION"),
    4: ("Divide", "DIVISION"),
}

kSigns = {1: "+", 2: "-", 3: "x", 4: "%"}

# The operations as `drillsmith make` names them.
kMakeOperations = {1: "add", 2: "subtract", 3: "multiply", 4: "divide"}

# A job as it ran: the answer key on the screen (a Snapshot), the printed
# Sheet, the (row, column) of "Printing out worksheet...", the seeds the
# clock can have given it and the arguments that make the same job with
# `drillsmith make` (without the count and the seed).
Job = collections.namedtuple("Job", "key sheet status_at seeds make_args")


def TitleLine(kind, op):
    """The job's title line once the operation is chosen."""
    return "      %d. %s %s" % (op, kOperations[op][0], kKinds[kind].words)


def SheetTitle(kind, op):
    """The worksheet's printed title; the answer key's is the same after
    "ANSWER KEY - "."""
    noun = kOperations[op][1]
    if kind == "whole":
        return "WHOLE NUMBER " + noun
    return "%s OF %s" % (noun, kKinds[kind].words.upper())


def Prompts(*pairs):
    """Answers a parameter screen: for each (prompt, keys) waits for the
    prompt, then types the keys."""
    def FillIn(app):
        for prompt, keys in pairs:
            app.WaitFor(prompt)
            app.Send(*keys)
    return FillIn


def KeyIsComplete(kind, rows, count):
    try:
        return len(ShownAnswers(kind, rows)) == count
    except AssertionError:  # a fraction key still being drawn
        return False


def RunJob(app, kind, op, fill_in, make_args, count=3, through_bar=False):
    """From the main menu, one job of `count` problems (3 at most: one row);
    back on the menu when it returns. The printer writes the text stream to
    DRILLSMITH.PRN.

    The menu's highlight is cut short by the operation key, unless
    `through_bar`: then the job's operation bar, naming the kind, is waited
    for first. fill_in(app) answers the parameter prompts; `make_args` are
    make's options for the same answers ("--digits", "3", "2").
    """
    prn = os.path.join(app.dir, "DRILLSMITH.PRN")
    size_before = os.path.getsize(prn) if os.path.exists(prn) else 0
    k = kKinds[kind]
    if through_bar:
        app.WaitFor(harness.kMenuPrompt)
        app.Send(str(k.menu))
        app.WaitFor(k.bar)
    else:
        harness.ChooseOnMenu(app, k.menu)
    app.Send(str(op))
    app.WaitFor(TitleLine(kind, op))
    fill_in(app)
    app.WaitFor("Problems you want?")
    # The job reads its clock once the count is taken and before it asks
    # for the printer.
    before = time.time()
    app.Send(str(count), terminal.kEnter)
    app.WaitFor(" then press SPACE BAR ")
    seeds = ClockSeeds(app.ClockReading(before), app.ClockReading(time.time()))
    app.Send(terminal.kSpace)
    app.WaitFor("Printing out worksheet...")
    status_at = app.Find("Printing out worksheet...")
    app.NudgeUntil("ANSWER KEY - ")
    # The whole key is drawn before its pause begins.
    app.WaitUntil(lambda: KeyIsComplete(kind, app.Rows(), count),
                  "the answer key did not show %d answers" % count)
    app.Settle()
    key = app.Snapshot()
    app.NudgeUntil(harness.kMenuPrompt)
    data = b""
    if os.path.exists(prn):
        with open(prn, "rb") as f:
            f.seek(size_before)
            data = f.read()
    return Job(key, sheets.Sheet(data), status_at, seeds, tuple(make_args))


def ClockSeeds(first, last):
    """The seeds of the clock readings from `first` to `last` (seconds since
    midnight): the bit patterns of the singles they round to, which run in
    the order of the readings, one more each side for the roundings."""
    def Bits(seconds):
        return struct.unpack("<I", struct.pack("<f", seconds))[0]
    return range(Bits(first) - 1, Bits(last) + 2)


# --- the same job made again ------------------------------------------------

Remade = collections.namedtuple("Remade", "seed key_lines")


def Remake(case, kind, op, job, what):
    """The seed among job.seeds with which `drillsmith make` prints the
    job's sheet byte for byte, and the KeyLines of the answer key make
    prints after it with --key. Fails when no seed in the stretch makes
    that sheet."""
    case.assertEqual(job.sheet.data.count(b"\r\nSHEET # "), 1, "%s: sheet lines" % what)
    make = ["make", kind, kMakeOperations[op], *job.make_args, "--count", "3", "--printer", "text"]
    # One run per seed: the copies of one run skip a seed whose sheet
    # number an earlier copy has, so a copy's place does not give its seed.
    seed = None
    for candidate in job.seeds:
        if MakeStream(case, make + ["--seed", str(candidate)]) == job.sheet.data:
            seed = candidate
            break
    if seed is None:
        case.fail("%s: no seed from %d to %d (the clock's readings while the job started) "
                  "makes the printed sheet with drillsmith %s\n%s" %
                  (what, job.seeds.start, job.seeds.stop - 1, " ".join(make),
                   "\n".join(job.sheet.lines)))
    stream = MakeStream(case, make + ["--seed", str(seed), "--key"])
    case.assertTrue(stream.startswith(job.sheet.data),
                    "%s: make with seed %d and --key prints another sheet" % (what, seed))
    return Remade(seed, KeyLines(sheets.Sheet(stream[len(job.sheet.data):]).lines))


def MakeStream(case, args):
    """What `drillsmith make ARGS` prints to DRILLSMITH.PRN, run in a fresh
    directory."""
    dir = case.FreshDir()
    status, _, err = case.Run(*args, dir=dir)
    case.assertEqual(status, 0, "drillsmith %s: %s" % (" ".join(args), err))
    return case.Read("DRILLSMITH.PRN", dir)


def KeyLines(rows):
    """The lines of an answer key, on the screen or on paper: from its title
    to its last line that holds more than spaces and page ejects, trailing
    spaces dropped."""
    at = next((i for i, row in enumerate(rows) if "ANSWER KEY - " in row), None)
    if at is None:
        return []
    lines = [row.rstrip(" ") for row in rows[at:]]
    while lines and not lines[-1].strip(" \f"):
        lines.pop()
    return lines


# --- what the sheet and the key must agree on ----------------------------------

def ShownAnswers(kind, rows):
    """The answers the key shows: [(answer, remainder or None)] for numbers,
    [(numerator, denominator)] for fractions."""
    if kind == "fraction":
        return sheets.FractionKeyAnswers(rows)
    return sheets.KeyAnswers(rows)


def WorkedAnswers(kind, op, sheet):
    """The answers of the sheet's first row, worked out from its operands,
    in the form ShownAnswers gives."""
    if kind == "fraction":
        answers = []
        for first, sign, second in sheets.FractionRow(sheet):
            if sign != kSigns[op]:
                raise AssertionError("a fraction problem with sign %s, not %s" % (sign, kSigns[op]))
            value = sheets.Worked(first, sign, second)
            answers.append((str(value.numerator), str(value.denominator)))
        return answers
    if op == 4:
        answers = []
        for dividend, divisor in sheets.DivisionRow(sheet):
            if kind == "decimal":
                places = 2 * DecimalPlaces(sheet)
                quotient = sheets.RoundHalfUp(dividend / divisor, places)
                answers.append((sheets.Fixed(quotient, places), None))
            else:
                q, r = sheets.TruncatingDivision(int(dividend), int(divisor))
                answers.append((str(q), str(r)))
        return answers
    answers = []
    for first, sign, second in sheets.StackedRow(sheet):
        if sign != kSigns[op]:
            raise AssertionError("a problem with sign %s, not %s" % (sign, kSigns[op]))
        value = sheets.Worked(first, sign, second)
        if kind == "decimal":
            places = DecimalPlaces(sheet) * (2 if op == 3 else 1)
            answers.append((sheets.Fixed(value, places), None))
        else:
            answers.append((str(int(value)), None))
    return answers


def DecimalPlaces(sheet):
    """The decimal places of a decimal sheet's operands."""
    i = sheet.FirstRowAt()
    found = {len(d) for d in re.findall(r"\d\.(\d+)", sheet.lines[i] + " " + sheet.lines[i + 1])}
    if len(found) != 1:
        raise AssertionError("operands with different decimal places: %s" % sheet.lines[i:i + 2])
    return found.pop()


def SheetNumber(line):
    m = re.search(r"SHEET #\s+(\d+) - 1", line or "")
    return int(m.group(1)) if m else None


def CheckSheet(case, job, kind, op, date_line, form_feeds, what):
    """The frame of the first page, the sheet number and the answers, for
    every kind: `what` names the job in messages."""
    sheet = job.sheet
    case.assertTrue(sheet.data, "%s printed nothing" % what)
    case.assertTrue(sheet.EveryLineEndsInCrLf(), "%s: printer lines not ended by CR LF" % what)
    case.assertEqual(sheet.Line(1), "", "%s: line 1" % what)
    case.assertEqual(sheet.Line(2), harness.Centred(harness.SiteBanner()), "%s: banner line" % what)
    case.assertEqual(sheet.Line(3), harness.Centred("ARITHMETIC - " + SheetTitle(kind, op)),
                     "%s: title line" % what)
    case.assertEqual(sheet.Line(5), date_line, "%s: date line" % what)
    case.assertRegex(sheet.Line(7), r"^SHEET #  \d{1,3} - 1 $", "%s: sheet line" % what)
    case.assertEqual(sheet.FormFeeds(), form_feeds, "%s: page ejects" % what)
    key = job.key
    case.assertTrue(key.Shows("ANSWER KEY - " + SheetTitle(kind, op)),
                    "%s: the key's title\n%s" % (what, key.Dump()))
    shown_numbers = [SheetNumber(row) for row in key.Rows() if SheetNumber(row) is not None]
    case.assertEqual(shown_numbers, [SheetNumber(sheet.Line(7))],
                     "%s: the key's sheet number\n%s" % (what, key.Dump()))
    shown = ShownAnswers(kind, key.Rows())
    case.assertEqual(len(shown), 3, "%s: answers shown\n%s" % (what, key.Dump()))
    case.assertEqual(shown, WorkedAnswers(kind, op, sheet),
                     "%s: the key's answers against the sheet\n%s\n%s" %
                     (what, key.Dump(), "\n".join(sheet.lines)))
    # The same sheet from make, and its printed key: the lines the screen
    # shows, from the title down, at the same columns.
    remade = Remake(case, kind, op, job, what)
    case.assertEqual(KeyLines(key.Rows()), remade.key_lines,
                     "%s: the key on the screen against the key make prints with seed %d" %
                     (what, remade.seed))
