#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What `drillsmith forget` costs the real binary on a journal of many
school years.

    forget_costs.py PATH-TO-DRILLSMITH SOURCE-DIR [--records N] [--runs K]

A journal of N records (100,000 by default) is built by the program itself:
`make whole add --copies 1000` run again and again, the first half of the
runs with their clock a day behind (TZ=DRL+23, a day earlier on the
calendar) and the second half a day ahead (TZ=DRL-23). `forget --before`
the second half's first day then takes the first half out. Each of K runs
forgets from a fresh copy of that journal (made by the program, so a copy
is the same file) and is timed: the median and the slowest wall time, the
CPU time (user + system) and the peak resident set; the file's size before
and after; `forget --dry-run` of the same half, which lists 50,000 records,
beside it. The target is printed beside the figures: under a second for
forgetting half of 100,000 records. Not part of the tests: the figures
depend on the machine.
"""

import argparse
import os
import shutil
import sqlite3
import statistics
import tempfile

import class_sets  # beside this script

kJournal = "drillsmith-sheets.sqlite"
kCopies = 1000  # the most one make may print


def Build(binary, dir, records):
    """Makes the journal in `dir`; returns the day before which its first
    half was printed."""
    env = dict(os.environ)
    for run in range(records // kCopies):
        env["TZ"] = "DRL+23" if run < records // kCopies // 2 else "DRL-23"
        class_sets.RunOnce(binary, ["make", "whole", "add", "--count", "3", "--copies",
                                    str(kCopies), "--seed", str(run + 1)], dir, env)
    db = sqlite3.connect(os.path.join(dir, kJournal))
    try:
        (count,), = db.execute("SELECT count(*) FROM sheets").fetchall()
        (day,), = db.execute("SELECT substr(printed_at, 1, 10) FROM sheets WHERE id = ?",
                             (records // 2 + 1,)).fetchall()
        (older,), = db.execute("SELECT count(*) FROM sheets WHERE printed_at < ?",
                               (day,)).fetchall()
    finally:
        db.close()
    if count != records or older != records // 2:
        raise SystemExit("the journal holds %d records, %d of them before %s; expected %d and %d" %
                         (count, older, day, records, records // 2))
    return day


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("source_dir")
    parser.add_argument("--records", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    binary = os.path.abspath(options.binary)
    records = options.records // (2 * kCopies) * 2 * kCopies
    if records == 0:
        raise SystemExit("--records must be at least %d" % (2 * kCopies))

    built = tempfile.mkdtemp(prefix="drillsmith-bench-")
    try:
        shutil.copy(os.path.join(options.source_dir, "CDE.DAT"), built)
        with open(os.path.join(built, "drillsmith.toml"), "w") as f:
            f.write('journal = "%s"\nprinter = "text"\nprinter_file = "/dev/null"\n' % kJournal)
        day = Build(binary, built, records)
        size = os.path.getsize(os.path.join(built, kJournal))
        print("journal of %d records built by the program: %.1f MiB; forgetting those printed "
              "before %s (half)" % (records, size / 2**20, day))

        env = dict(os.environ)
        for what, extra in (("forget", []), ("forget --dry-run", ["--dry-run"])):
            walls, cpus, peak, after = [], [], 0, 0
            for _ in range(options.runs):
                dir = tempfile.mkdtemp(prefix="drillsmith-bench-")
                try:
                    for name in ("CDE.DAT", "drillsmith.toml", kJournal):
                        shutil.copy(os.path.join(built, name), dir)
                    wall, user, system, rss = class_sets.RunOnce(
                        binary, ["forget", "--before", day] + extra, dir, env)
                    after = os.path.getsize(os.path.join(dir, kJournal))
                    leftovers = sorted(n for n in os.listdir(dir) if n.startswith(kJournal + "-"))
                    if leftovers:
                        raise SystemExit("%s left %s beside the journal" % (what, leftovers))
                finally:
                    shutil.rmtree(dir, ignore_errors=True)
                walls.append(wall)
                cpus.append(user + system)
                peak = max(peak, rss)
            target = " (target: under 1 s)" if not extra else ""
            print("%-18s wall median %6.3f s, slowest %6.3f s | CPU %6.3f s | peak %6.1f MiB | "
                  "file %.1f MiB after%s" % (what, statistics.median(walls), max(walls),
                                             statistics.median(cpus), peak / 1024, after / 2**20,
                                             target))
    finally:
        shutil.rmtree(built, ignore_errors=True)


if __name__ == "__main__":
    main()
