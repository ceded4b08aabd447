# SPDX-License-Identifier: MIT
"""The cases' common ground: the built program, a working directory per case,
the program started in a terminal, and the checks every run ends with.

Every test module is run as

    test_NAME.py PATH-TO-DRILLSMITH SOURCE-DIR [unittest arguments]

and calls harness.Main(). Each case (a Case method) gets a fresh
temporary directory holding a copy of SOURCE-DIR/CDE.DAT, the program's
working directory; the directory, the terminals and the processes a case
started are gone when it ends.

Case.Start runs the program in an 80x25 pty (UTF-8 locale, tmux-256color
unless the case says otherwise, a time zone in which its clock reads early
afternoon) under a small wrapper that keeps the program's standard error
and process id, notes the tty modes before and after the run and then
prints a marker line and waits for Enter, so that the state the program
left the terminal in can be read. App.Finish checks that state and the
exit status.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

try:
    import terminal
except ImportError as e:  # pexpect or pyte missing
    sys.exit("FAIL: the end-to-end tests need python3-pexpect and python3-pyte "
             "(scripts/setup.sh --tests installs them): %s" % e)

# The line after a make (or a reprint of a set) that names the set its
# sheets were recorded in, last on standard output.
kSetLine = re.compile(r"drillsmith: set (\d+) \((\d+) sheets?(?:, class (.*))?\) "
                      r"in sheet journal (.*)")


def SplitSetLine(out):
    """The lines of a run's standard output about its sheets, and the match
    of the set line after them (None when there is none)."""
    lines = out.splitlines()
    if lines:
        found = kSetLine.fullmatch(lines[-1])
        if found:
            return lines[:-1], found
    return lines, None


kBinary = None  # the built program, set by Main()
kSourceDir = None  # the source tree, set by Main()

kMarker = "[drillsmith exited: status="

kWrapper = r"""#!/bin/sh
# run-app DIR STDOUT PROGRAM [ARGS...]: runs the program on this terminal
# (its standard output to the file STDOUT, or "-" for the terminal); keeps
# its standard error, its process id and the tty modes before and after it
# in DIR; then says how it ended and waits for Enter.
dir=$1 out=$2
shift 2
stty -g >"$dir/tty-before"
if [ "$out" = - ]; then
  sh -c 'echo $$ >"$0/pid.new" && mv "$0/pid.new" "$0/pid" && exec "$@"' "$dir" "$@" \
    2>"$dir/stderr"
else
  sh -c 'echo $$ >"$0/pid.new" && mv "$0/pid.new" "$0/pid" && exec "$@"' "$dir" "$@" \
    2>"$dir/stderr" >"$out"
fi
status=$?
stty -g >"$dir/tty-after"
printf '[drillsmith exited: status=%d]\n' "$status"
read -r _
exit "$status"
"""


def Main():
    """Runs the calling module's cases against the program named on the
    command line."""
    global kBinary, kSourceDir
    if len(sys.argv) < 3:
        sys.exit("usage: %s PATH-TO-DRILLSMITH SOURCE-DIR [unittest arguments]" % sys.argv[0])
    kBinary = os.path.abspath(sys.argv[1])
    kSourceDir = os.path.abspath(sys.argv[2])
    if not os.access(kBinary, os.X_OK):
        sys.exit("FAIL: %s is not an executable" % kBinary)
    # No home and no XDG directories: the program finds its files and keeps
    # its journal in the directory each case runs it in, and nothing the
    # machine's user keeps is read or written. Cases about those places set
    # them themselves.
    # Nor NO_COLOR: the cases read the screens' colours; those about
    # NO_COLOR set it themselves.
    for name in ("HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "NO_COLOR"):
        os.environ.pop(name, None)
    unittest.main(module="__main__", argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)


def SiteFile():
    return os.path.join(kSourceDir, "CDE.DAT")


def SiteLines():
    """The non-empty lines of the source tree's CDE.DAT."""
    with open(SiteFile(), encoding="utf-8") as f:
        return [line.rstrip("\r\n") for line in f if line.strip("\r\n")]


def SiteTexts():
    """The texts the title screen shows from the site file: its lines that
    are plain fields (no commas or quotes)."""
    return [line for line in SiteLines() if "," not in line and '"' not in line]


def SiteBanner():
    """The site banner: the first field of CDE.DAT from its 9th character on."""
    return SiteLines()[0][8:]


# The time of day the program's clock reads when it starts: early afternoon,
# where a clock reading held in a single is exact to 1/256 second and a
# case never runs into midnight.
kStartOfDay = 13 * 3600


def TimeZoneFor(now):
    """A fixed time zone in which the clock at `now` (seconds since the
    epoch) reads about kStartOfDay: (TZ value, its offset from UTC in
    seconds)."""
    minutes = round(((kStartOfDay - now + 43200) % 86400 - 43200) / 60)
    sign = "-" if minutes >= 0 else "+"  # POSIX: the offset west of UTC
    return "DRL%s%d:%02d" % (sign, abs(minutes) // 60, abs(minutes) % 60), minutes * 60


def Centred(text):
    """A printer line with `text` centred: from column 40 - (length / 2)."""
    return " " * (39 - len(text) // 2) + text


class App(terminal.Terminal):
    """The program running in a terminal under the wrapper."""

    def __init__(self, wrapper_dir, run_dir, args, term, locale, columns, lines, stdout):
        self.wrapper_dir_ = wrapper_dir
        self.dir = run_dir
        wrapper = os.path.join(wrapper_dir, "run-app")
        if not os.path.exists(wrapper):
            with open(wrapper, "w") as f:
                f.write(kWrapper)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("LC_") and k not in ("LANG", "LANGUAGE", "COLUMNS", "LINES")}
        self.time_zone_, self.utc_offset_ = TimeZoneFor(time.time())
        env.update(TERM=term, LC_ALL=locale, TZ=self.time_zone_)
        argv = ["/bin/sh", wrapper, wrapper_dir, stdout or "-", kBinary] + list(args)
        super().__init__(argv, run_dir, env, columns, lines, describe=self.Describe_)

    def ClockReading(self, when):
        """What the program's clock reads at `when` (seconds since the
        epoch): seconds since its midnight."""
        return (when + self.utc_offset_) % 86400

    def Describe_(self):
        err = self.Stderr()
        return "--- stderr ---\n%s" % err if err else "(nothing on stderr)"

    def Stderr(self):
        path = os.path.join(self.wrapper_dir_, "stderr")
        if not os.path.exists(path):
            return ""
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def Pid(self):
        """The process id of the program (not of its wrapper)."""
        path = os.path.join(self.wrapper_dir_, "pid")
        self.WaitUntil(lambda: os.path.exists(path), "the program did not start", 5)
        with open(path) as f:
            return int(f.read())

    def WaitForDrawing(self):
        """Waits until the program has drawn something."""
        self.WaitUntil(lambda: self.Text().strip(), "the program drew nothing")

    def Finish(self, status, timeout=10):
        """Waits for the program to end with `status`, checks that it left the
        terminal as it found it (tty modes, main screen, cursor shown, default
        colours) and lets the wrapper end."""
        self.WaitFor(kMarker, timeout)
        row, column = self.Find(kMarker)
        line = self.Row(row)[column - 1:]
        if not re.match(r"\[drillsmith exited: status=\d+\]", line):
            self.Fail("the line after the run is garbled (is the terminal still in raw mode?)")
        if not line.startswith("%s%d]" % (kMarker, status)):
            self.Fail("the program ended with %s, not status %d" % (line.strip(), status))
        with open(os.path.join(self.wrapper_dir_, "tty-before")) as f:
            before = f.read()
        with open(os.path.join(self.wrapper_dir_, "tty-after")) as f:
            after = f.read()
        if before != after:
            self.Fail("tty modes changed by the run:\nbefore %safter  %s" % (before, after))
        if self.screen.alternate_on:
            self.Fail("the alternate screen is still on after the run")
        if not self.Cursor()[2]:
            self.Fail("the cursor is hidden after the run")
        look = self.LookAt(row, column)
        if look != terminal.Look(None, None):
            self.Fail("the line after the run shows in %s, not the terminal's colours" % (look,))
        self.Send(terminal.kEnter)
        ended = self.WaitEnded()
        if ended != status:
            self.Fail("the wrapper ended with %s, not %d" % (ended, status))


class Case(unittest.TestCase):
    """A case with its own temporary directory; self.dir is the program's
    working directory, with a copy of the source tree's CDE.DAT."""

    maxDiff = None

    def setUp(self):
        self.root_ = tempfile.mkdtemp(prefix="drillsmith-e2e-")
        self.addCleanup(shutil.rmtree, self.root_, ignore_errors=True)
        self.apps_ = []
        self.addCleanup(self.CloseApps_)
        self.dir = self.FreshDir()

    def CloseApps_(self):
        for app in self.apps_:
            app.Close()

    def FreshDir(self, site=True):
        """A new empty working directory under the case's temporary directory,
        with a copy of CDE.DAT unless `site` is False."""
        path = tempfile.mkdtemp(dir=self.root_, prefix="run-")
        if site and os.path.exists(SiteFile()):
            shutil.copy(SiteFile(), path)
        return path

    def Path(self, name, dir=None):
        return os.path.join(dir or self.dir, name)

    def Write(self, name, text, dir=None):
        mode = "wb" if isinstance(text, bytes) else "w"
        with open(self.Path(name, dir), mode) as f:
            f.write(text)

    def Read(self, name, dir=None):
        with open(self.Path(name, dir), "rb") as f:
            return f.read()

    def Settings(self, text, dir=None):
        """The case's drillsmith.toml."""
        self.Write("drillsmith.toml", text + "\n", dir)

    def StalledPrinterFile(self, name="spool"):
        """Makes the text printer write to `name`, a named pipe filled up:
        every write to it waits until the case reads the reading end this
        returns (open, without blocking, until the case ends)."""
        self.Settings('printer = "text"\nprinter_file = "%s"' % name)
        os.mkfifo(self.Path(name))
        reader = os.open(self.Path(name), os.O_RDWR | os.O_NONBLOCK)
        self.addCleanup(os.close, reader)
        try:
            while True:
                os.write(reader, bytes(4096))
        except BlockingIOError:
            pass
        return reader

    def Start(self, *args, term="tmux-256color", locale="C.UTF-8", columns=80, lines=25,
              stdout=None, dir=None):
        """Starts the program in a terminal, in `dir` (the case's directory
        unless given), with the given arguments."""
        wrapper_dir = tempfile.mkdtemp(dir=self.root_, prefix="app-")
        app = App(wrapper_dir, dir or self.dir, args, term, locale, columns, lines, stdout)
        self.apps_.append(app)
        return app

    def Run(self, *args, dir=None, timeout=120):
        """Runs the program without a terminal (standard input /dev/null):
        (exit status, standard output, standard error) as text."""
        done = subprocess.run([kBinary] + list(args), cwd=dir or self.dir,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
        return (done.returncode, done.stdout.decode("utf-8", "replace"),
                done.stderr.decode("utf-8", "replace"))

    def Files(self, pattern, dir=None):
        """The names in the directory that match the regular expression."""
        return sorted(n for n in os.listdir(dir or self.dir) if re.fullmatch(pattern, n))

    def AssertNoPrinterFile(self, dir=None):
        self.assertFalse(os.path.exists(self.Path("DRILLSMITH.PRN", dir)),
                         "a printer file was left in %s" % (dir or self.dir))


# --- the front screens ---------------------------------------------------

kMenuPrompt = "Select the type of numbers:"
kOrdering = "Additional copies of DRILLSMITH may be ordered from:"


def PassTitleScreen(app):
    """Leaves the title screen: typed text is dropped, RETURN alone goes on."""
    app.WaitFor("Press RETURN to continue")
    app.Send("abc", terminal.kEnter)
    app.WaitFor("continueabc")  # the typed text shows where it was typed
    app.Settle()
    if not app.Shows("Press RETURN to continue") or app.Shows(kMenuPrompt):
        app.Fail("typed text and RETURN left the title screen")
    app.Send(terminal.kEnter)
    app.WaitFor(kMenuPrompt)
    app.Settle()


def MenuRow(choice):
    """The screen row of a main-menu choice (1 Whole Numbers ... 5 Quit)."""
    return 6 + 2 * choice


def ChooseOnMenu(app, choice):
    """Chooses on the main menu and waits until the choice is highlighted."""
    app.WaitFor(kMenuPrompt)
    app.Send(str(choice))
    app.WaitUntil(lambda: app.LookAt(MenuRow(choice), 28) == terminal.Look(0, 7),
                  "menu choice %d was not highlighted" % choice)


def QuitFromMenu(app):
    """Chooses Quit and leaves the ordering screen; the run ends with 0."""
    app.Send("5")
    app.WaitFor(kOrdering)
    app.Send("x")
    app.Finish(0)
