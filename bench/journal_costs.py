#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What the sheet journal costs as it grows over a term, on the real binary.

    journal_costs.py PATH-TO-DRILLSMITH SOURCE-DIR [--runs N] [--records N]

Journals of 100, 10,000 and (by default) 100,000 records are built by the
program itself (`make ... --copies 1000` into the journal, again and
again). Every figure is the median CPU time (user + system, from the
child's rusage) of N runs and the largest peak resident set; the two
commands of a pair run in turn (A B A B ...) so that a drift of the
machine's speed moves both:
  - a one-sheet `make` without --seed (which asks the journal for the
    numbers of the last days' sheets, then records its sheet) on the
    largest journal against the same on the one of 100 records;
  - `drillsmith sheets` on each journal against the sqlite3 command line
    reading the same columns in the same order, with the peak memory of
    `sheets` at each size.
The targets the program is held to are printed beside each figure. Not
part of the tests: the figures depend on the machine.
"""

import argparse
import os
import shutil
import statistics
import tempfile
import time

# The columns the table of `sheets` shows, as sqlite3 would read them.
kListedColumns = (
    "id, printed_at, sheet_number, kind, operation, parameters, rules, problem_count, "
    "class_name, coalesce(set_id, id), destination, received_by, finished, reprint_of, layout, "
    "keys_received_by"
)


def RunOnce(program, args, cwd):
    """(CPU seconds, max RSS in KiB) of `program args` run in `cwd`, its
    output and messages dropped."""
    pid = os.fork()
    if pid == 0:
        try:
            os.chdir(cwd)
            null = os.open(os.devnull, os.O_RDWR)
            for fd in (0, 1, 2):
                os.dup2(null, fd)
            os.execvp(program, [program] + args)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit("%s %s ended with %s" % (program, " ".join(args), status))
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def BuildJournal(binary, site, records):
    """A directory holding the site file, settings that print to a scratch
    text file, and a journal of `records` records made by `make`."""
    dir = tempfile.mkdtemp(prefix="drillsmith-journal-bench-")
    shutil.copy(site, dir)
    with open(os.path.join(dir, "drillsmith.toml"), "w") as f:
        f.write('printer = "text"\nprinter_file = "out.prn"\njournal = "sheets.sqlite"\n')
    made = 0
    seed = 1
    while made < records:
        copies = min(1000, records - made)
        RunOnce(binary, ["make", "whole", "add", "--count", "3", "--copies", str(copies),
                         "--seed", str(seed)], dir)
        os.remove(os.path.join(dir, "out.prn"))
        made += copies
        seed += 7919
    return dir


def Pair(a, b, runs):
    """Runs a and b (each a function giving (CPU seconds, peak KiB)) in
    turn: their median CPU seconds, their largest peaks, the median ratio."""
    times_a, times_b, ratios = [], [], []
    peak_a = peak_b = 0
    for _ in range(runs):
        ta, pa = a()
        tb, pb = b()
        times_a.append(ta)
        times_b.append(tb)
        ratios.append(ta / tb if tb > 0 else float("inf"))
        peak_a, peak_b = max(peak_a, pa), max(peak_b, pb)
    return statistics.median(times_a), peak_a, statistics.median(times_b), peak_b, statistics.median(ratios)


def Sqlite3(dir):
    """The sqlite3 command line listing the journal's shown columns."""
    return lambda: RunOnce("sqlite3", ["sheets.sqlite", "SELECT %s FROM sheets ORDER BY id DESC"
                                       % kListedColumns], dir)


def Line(what, pair, target):
    ta, pa, tb, pb, ratio = pair
    return "%-50s %8.4f s %6.1f MiB | %8.4f s %6.1f MiB | ratio %.3f (%s)" % (
        what, ta, pa / 1024, tb, pb / 1024, ratio, target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("source")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--records", type=int, default=100_000)
    options = parser.parse_args()
    binary = os.path.abspath(options.binary)
    site = os.path.join(options.source, "CDE.DAT")
    if shutil.which("sqlite3") is None:
        raise SystemExit("journal_costs.py needs the sqlite3 command line (apt-get install sqlite3)")

    sizes = sorted({100, min(10_000, options.records), options.records})
    started = time.monotonic()
    dirs = {size: BuildJournal(binary, site, size) for size in sizes}
    print("journals of %s records built in %.1f s" %
          (", ".join(str(s) for s in sizes), time.monotonic() - started))
    try:
        def make_in(dir):
            def run():
                result = RunOnce(binary, ["make", "whole", "add", "--count", "12"], dir)
                os.remove(os.path.join(dir, "out.prn"))
                return result
            return run
        largest, smallest = dirs[sizes[-1]], dirs[sizes[0]]
        print(Line("one-sheet make: %d records (A) / %d records (B)" % (sizes[-1], sizes[0]),
                   Pair(make_in(largest), make_in(smallest), options.runs), "at most 1.20"))
        for size in sizes:
            dir = dirs[size]
            sheets = lambda: RunOnce(binary, ["sheets"], dir)
            target = "at most 1.20; peak under 12 MiB" if size == sizes[-1] else "peak under 12 MiB"
            print(Line("sheets on %d records (A) / sqlite3 (B)" % size,
                       Pair(sheets, Sqlite3(dir), options.runs), target))
    finally:
        for dir in dirs.values():
            shutil.rmtree(dir, ignore_errors=True)


if __name__ == "__main__":
    main()
