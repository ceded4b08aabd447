#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Class sets measured on the real binary: what `drillsmith make` costs in
memory and time for the sets a teacher prints.

    class_sets.py PATH-TO-DRILLSMITH SOURCE-DIR [--runs N] [--copies K]

Each figure is taken from child processes run in a scratch directory with
the source tree's CDE.DAT:
  - peak memory (the largest resident set, from the child's rusage) of a
    1,000-copy set of 99-problem sheets into one PDF, with and without
    their keys, with keys on the text stream (what the make command
    itself holds: one key at a time, and the sheet journal's records), and
    in the pupil layout with keys (whose pages are set by Pango);
  - a 30-copy class set on the text stream against the same set as a PDF,
    classic and pupil (wall, user and system time, the median of the
    runs), with the system calls the text set makes when strace is
    installed;
  - one sheet to a PDF (median wall time);
the last two with and without the sheet journal (an existing one).
Not part of the tests: the figures depend on the machine.
"""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import tempfile
import time


def RunOnce(binary, args, cwd, env):
    """Runs `binary args` in `cwd`: (wall seconds, user, system, max RSS in KiB)."""
    started = time.monotonic()
    pid = os.fork()
    if pid == 0:
        try:
            os.chdir(cwd)
            null = os.open(os.devnull, os.O_RDWR)
            for fd in (0, 1):
                os.dup2(null, fd)
            os.execve(binary, [binary] + args, env)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    wall = time.monotonic() - started
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit("drillsmith %s ended with %s" % (" ".join(args), status))
    return wall, usage.ru_utime, usage.ru_stime, usage.ru_maxrss


def Measure(binary, args, site, env, runs, journal=True):
    """The median wall, user and system time and the largest max RSS of
    `runs` runs, each in a fresh directory. With `journal`, each timed run
    records into a sheet journal that an untimed run made first, as a
    classroom's journal is there already; without, the settings keep none."""
    walls, users, systems, rss = [], [], [], 0
    for _ in range(runs):
        dir = tempfile.mkdtemp(prefix="drillsmith-bench-")
        try:
            shutil.copy(site, dir)
            if journal:
                # The journal in the run's own directory, not the user's.
                with open(os.path.join(dir, "drillsmith.toml"), "w") as f:
                    f.write('journal = "drillsmith-sheets.sqlite"\n')
                RunOnce(binary, ["make", "whole", "add", "--printer", "text"], dir, env)
            else:
                with open(os.path.join(dir, "drillsmith.toml"), "w") as f:
                    f.write("journal = false\n")
            wall, user, system, peak = RunOnce(binary, args, dir, env)
        finally:
            shutil.rmtree(dir, ignore_errors=True)
        walls.append(wall)
        users.append(user)
        systems.append(system)
        rss = max(rss, peak)
    return statistics.median(walls), statistics.median(users), statistics.median(systems), rss


def SystemCalls(binary, args, site, env):
    """{call: count} of one run under strace -c, or None without strace."""
    strace = shutil.which("strace")
    if not strace:
        return None
    dir = tempfile.mkdtemp(prefix="drillsmith-bench-")
    try:
        shutil.copy(site, dir)
        report = os.path.join(dir, "strace.txt")
        subprocess.run([strace, "-c", "-o", report, binary] + args, cwd=dir, env=env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
        calls = {}
        with open(report) as f:
            for line in f:
                words = line.split()
                if len(words) >= 5 and words[0][0].isdigit() and words[-1] != "total":
                    calls[words[-1]] = int(words[3])
        return calls
    finally:
        shutil.rmtree(dir, ignore_errors=True)


def Ms(seconds):
    return "%.1f ms" % (seconds * 1000)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("source_dir")
    parser.add_argument("--runs", type=int, default=9, help="runs of each timed set")
    parser.add_argument("--copies", type=int, default=1000, help="copies of the large set")
    options = parser.parse_args()
    binary = os.path.abspath(options.binary)
    site = os.path.join(options.source_dir, "CDE.DAT")
    env = dict(os.environ, PAPERSIZE="letter")

    large = ["make", "whole", "add", "--count", "99", "--copies", str(options.copies), "--seed",
             "1"]
    for name, extra in (("with keys, one PDF", ["--key"]), ("without keys, one PDF", []),
                        ("with keys, text stream", ["--key", "--printer", "text"]),
                        ("with keys, one pupil PDF", ["--key", "--layout", "pupil"])):
        wall, user, system, rss = Measure(binary, large + extra, site, env, 1)
        print("%d-copy set of 99 problems %s: peak memory %.1f MB, %s" %
              (options.copies, name, rss / 1024, Ms(wall)))

    class_set = ["make", "whole", "add", "--digits", "3", "2", "--count", "24", "--copies", "30",
                 "--seed", "417"]
    for journal in (False, True):
        for name, printer in (("text stream", "text"), ("PDF", "pdf"), ("pupil PDF", "pdf")):
            layout = ["--layout", "pupil"] if name == "pupil PDF" else []
            wall, user, system, rss = Measure(binary, class_set + ["--printer", printer] + layout,
                                              site, env, options.runs, journal)
            print("30-copy class set, %-11s %-15s: %s (user %s, system %s), peak memory %.1f MB" %
                  (name, "with journal" if journal else "without journal", Ms(wall), Ms(user),
                   Ms(system), rss / 1024))
    calls = SystemCalls(binary, class_set + ["--printer", "text"], site, env)
    if calls is not None:
        fstat = calls.get("fstat", 0) + calls.get("newfstatat", 0)
        print("30-copy class set, text stream: %d write, %d lseek, %d fstat, %d ftruncate calls" %
              (calls.get("write", 0), calls.get("lseek", 0), fstat, calls.get("ftruncate", 0)))

    one = ["make", "whole", "add", "--seed", "5"]
    for journal in (False, True):
        wall, user, system, rss = Measure(binary, one, site, env, options.runs, journal)
        print("one sheet to a PDF %-15s: %s (user %s, system %s), peak memory %.1f MB" %
              ("with journal" if journal else "without journal", Ms(wall), Ms(user), Ms(system),
               rss / 1024))


if __name__ == "__main__":
    main()
