#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What a sheet costs the real binary, side by side with a baseline build.

    sheet_costs.py PATH-TO-DRILLSMITH SOURCE-DIR [--baseline PATH] [--runs N]

Every figure is the median CPU time (user + system, from the child's
rusage) of N runs and the largest peak resident set, the two commands of a
pair run in turn (A B A B ...) on one CPU (--cpu), so that a drift of the
machine's speed moves both:
  - the sheet journal's cost: a 30-copy set of 99-problem sheets with its
    keys, on the text stream and into one PDF, recording into a journal
    that is there already, against the same set with journal = false;
  - a 1,000-copy set with its keys on the text stream and into one PDF,
    against the same command of the baseline binary (a build of an earlier
    commit: `git worktree add /tmp/base <commit>` and build it there), when
    one is given.
The targets the program is held to are printed beside each ratio. Not part
of the tests: the figures depend on the machine.
"""

import argparse
import os
import shutil
import statistics
import tempfile

import class_sets  # beside this script


def RunOnce(binary, args, cwd):
    """Runs `binary args` in `cwd` as class_sets.py runs it: (CPU seconds,
    max RSS in KiB)."""
    _, user, system, peak = class_sets.RunOnce(binary, args, cwd, dict(os.environ))
    return user + system, peak


class Place:
    """A scratch directory with the site file, and a settings file when
    given; printed files are removed before each run, the journal kept."""

    def __init__(self, site, settings=None):
        self.dir = tempfile.mkdtemp(prefix="drillsmith-bench-")
        shutil.copy(site, self.dir)
        if settings is not None:
            with open(os.path.join(self.dir, "drillsmith.toml"), "w") as f:
                f.write(settings)

    def Clean(self):
        for name in os.listdir(self.dir):
            if name.endswith((".pdf", ".PRN")):
                os.remove(os.path.join(self.dir, name))

    def Remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def Pair(a, b, runs):
    """Runs the commands a and b (each (binary, args, place)) in turn:
    their median CPU seconds, their peaks and the median of the ratios."""
    times = {0: [], 1: []}
    peaks = {0: 0, 1: 0}
    ratios = []
    for run in range(runs + 1):  # the first pair warms the caches
        pair = []
        for k, (binary, args, place) in enumerate((a, b)):
            place.Clean()
            cpu, rss = RunOnce(binary, args, place.dir)
            pair.append(cpu)
            if run > 0:
                times[k].append(cpu)
                peaks[k] = max(peaks[k], rss)
        if run > 0:
            ratios.append(pair[0] / pair[1])
    return (statistics.median(times[0]), statistics.median(times[1]), peaks[0], peaks[1],
            statistics.median(ratios))


def Report(what, figures, target):
    a, b, peak_a, peak_b, ratio = figures
    print("%-58s %7.3f s %6.1f MiB | %7.3f s %6.1f MiB | ratio %.3f (%s)" %
          (what, a, peak_a / 1024, b, peak_b / 1024, ratio, target))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("source_dir")
    parser.add_argument("--baseline", help="a drillsmith built from an earlier commit")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cpu", type=int,
                        help="the CPU every run is held to (default: the last one allowed); a "
                        "run moved between CPUs midway costs more, whichever it is")
    options = parser.parse_args()
    allowed = sorted(os.sched_getaffinity(0))
    os.sched_setaffinity(0, {options.cpu if options.cpu is not None else allowed[-1]})
    binary = os.path.abspath(options.binary)
    site = os.path.join(options.source_dir, "CDE.DAT")
    set_of_30 = ["make", "whole", "add", "--count", "99", "--copies", "30", "--key", "--seed", "5"]
    print("%-58s %19s | %19s" % ("", "A", "B"))

    for printer in ("text", "pdf"):
        journalled = Place(site, 'journal = "drillsmith-sheets.sqlite"\n')
        unjournalled = Place(site, "journal = false\n")
        args = set_of_30 + ["--printer", printer]
        RunOnce(binary, args, journalled.dir)  # the journal is there already
        Report("30 copies with keys, %s: journal (A) / none (B)" % printer,
               Pair((binary, args, journalled), (binary, args, unjournalled), options.runs),
               "at most 1.10")
        journalled.Remove()
        unjournalled.Remove()

    if options.baseline:
        baseline = os.path.abspath(options.baseline)
        set_of_1000 = ["make", "whole", "add", "--count", "99", "--copies", "1000", "--key",
                       "--seed", "5"]
        for printer, target in (("text", "at most 0.4"), ("pdf", "at most 0.6, peak < 20 MiB")):
            args = set_of_1000 + ["--printer", printer]
            # Each keeps its journal in its own directory.
            here = Place(site, 'journal = "drillsmith-sheets.sqlite"\n')
            there = Place(site)
            Report("1,000 copies with keys, %s: this (A) / baseline (B)" % printer,
                   Pair((binary, args, here), (baseline, args, there), max(3, options.runs // 2)),
                   target)
            here.Remove()
            there.Remove()


if __name__ == "__main__":
    main()
