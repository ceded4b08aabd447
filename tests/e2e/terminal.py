# SPDX-License-Identifier: MIT
"""The built program in a real pseudo-terminal, read through a terminal model.

A Terminal runs one command in a pty (pexpect) and feeds everything the
program writes into a pyte screen, so a test reads the cells, their
colours, the cursor and the alternate-screen state exactly as a colour
terminal would show them. Colours are kept as PC colour numbers (0 black,
1 blue, ... 14 yellow, 15 bright white; None is the terminal's default),
bright foregrounds as 8 to 15, bold, dim, blink and reverse as attributes:
that is how the program emits them, and what the checks compare.

Every wait is on the screen (or on the program's end) with a deadline;
output is read as it arrives, never after a fixed sleep. A wait that runs
out fails with the screen and the program's standard error.
"""

import collections
import os
import re
import select
import signal
import time

import pexpect
import pyte

# The keys a test sends, as the terminal sends them.
kEnter = "\r"
kEscape = "\x1b"
kSpace = " "
kCtrlC = "\x03"


def Alt(key):
    """Alt and a key: the terminal sends Escape and the key."""
    return kEscape + key


# One cell of the screen: its character and how it looks.
Cell = collections.namedtuple("Cell", "data fg bg bold dim blink reverse")

# How a cell looks, compared as a whole: Look(14, 1) is yellow on blue,
# Look(6, 1, "bold") bold brown on blue, Look(None, None) the defaults.
Look = collections.namedtuple("Look", "fg bg attrs", defaults=((),))


def MakeLook(fg, bg, *attrs):
    """A Look with its attributes in the order LookAt gives them."""
    return Look(fg, bg, tuple(sorted(attrs)))


def PcColour(ansi):
    """The PC colour number of ANSI colour 0 to 7: red and blue trade places."""
    return ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2)


def Colour256(n):
    """A 256-colour index: the 16 basic ones as PC colours, others by index."""
    if n < 8:
        return PcColour(n)
    if n < 16:
        return PcColour(n - 8) + 8
    return "x%d" % n


kPlainCell = Cell(" ", None, None, False, False, False, False)
kAlternateModes = (1049 << 5, 1047 << 5, 47 << 5)


class PcScreen(pyte.Screen):
    """A pyte screen that keeps colours as the program sent them.

    pyte folds bright colours into bold and has no blink, no scrolling by
    a count and no alternate screen; this model adds them. As pyte does in
    UTF-8 mode, a character sent in the line-drawing set (after SO) stays
    the character sent: under a non-UTF-8 locale a bar of ACS characters
    reads as a run of the same letter.
    """

    def __init__(self, columns, lines):
        self.alternate_on = False
        self.saved_primary_ = None
        super().__init__(columns, lines)

    @property
    def default_char(self):
        return kPlainCell

    def reset(self):
        super().reset()
        self.cursor.attrs = kPlainCell

    def select_graphic_rendition(self, *params):
        look = self.cursor.attrs._asdict()
        codes = list(params) or [0]
        i = 0
        while i < len(codes):
            n = codes[i]
            if n == 0:
                look.update(kPlainCell._asdict())
            elif n == 1:
                look["bold"] = True
            elif n == 2:
                look["dim"] = True
            elif n in (5, 6):
                look["blink"] = True
            elif n == 7:
                look["reverse"] = True
            elif n == 22:
                look.update(bold=False, dim=False)
            elif n == 25:
                look["blink"] = False
            elif n == 27:
                look["reverse"] = False
            elif 30 <= n <= 37:
                look["fg"] = PcColour(n - 30)
            elif n == 39:
                look["fg"] = None
            elif 40 <= n <= 47:
                look["bg"] = PcColour(n - 40)
            elif n == 49:
                look["bg"] = None
            elif 90 <= n <= 97:
                look["fg"] = PcColour(n - 90) + 8
            elif 100 <= n <= 107:
                look["bg"] = PcColour(n - 100) + 8
            elif n in (38, 48):
                key = "fg" if n == 38 else "bg"
                form = codes[i + 1] if i + 1 < len(codes) else None
                if form == 5:
                    look[key] = Colour256(codes[i + 2] if i + 2 < len(codes) else 0)
                    i += 2
                elif form == 2:
                    look[key] = "rgb(%s)" % ",".join(str(c) for c in codes[i + 2:i + 5])
                    i += 4
            i += 1
        look["data"] = " "
        self.cursor.attrs = Cell(**look)

    def set_mode(self, *modes, **kwargs):
        if kwargs.get("private") and any(m << 5 in kAlternateModes for m in modes):
            if not self.alternate_on:
                # The primary screen and the cursor wait while the alternate
                # screen shows, as in xterm's mode 1049.
                c = self.cursor
                self.saved_primary_ = ({y: dict(line) for y, line in self.buffer.items()},
                                       c.x, c.y, c.attrs)
                self.buffer.clear()
                self.alternate_on = True
        super().set_mode(*modes, **kwargs)

    def reset_mode(self, *modes, **kwargs):
        if kwargs.get("private") and any(m << 5 in kAlternateModes for m in modes):
            if self.alternate_on:
                lines, x, y, attrs = self.saved_primary_
                self.buffer.clear()
                for row, line in lines.items():
                    self.buffer[row].update(line)
                self.cursor.x, self.cursor.y, self.cursor.attrs = x, y, attrs
                self.alternate_on = False
        super().reset_mode(*modes, **kwargs)

    def scroll_up(self, count=None):
        """SU: the scrolling region moves up by `count` lines; the cursor stays."""
        x, y = self.cursor.x, self.cursor.y
        _, bottom = self.margins or pyte.screens.Margins(0, self.lines - 1)
        for _ in range(count or 1):
            self.cursor.y = bottom
            self.index()
        self.cursor.x, self.cursor.y = x, y

    def scroll_down(self, count=None):
        """SD: the scrolling region moves down by `count` lines; the cursor stays."""
        x, y = self.cursor.x, self.cursor.y
        top, _ = self.margins or pyte.screens.Margins(0, self.lines - 1)
        for _ in range(count or 1):
            self.cursor.y = top
            self.reverse_index()
        self.cursor.x, self.cursor.y = x, y


class PcStream(pyte.ByteStream):
    """pyte's stream with the scrolling sequences SU and SD (ncurses sends
    them for tmux-256color)."""
    csi = dict(pyte.ByteStream.csi, S="scroll_up", T="scroll_down")


# CSI and OSC sequences, character-set choices, other escapes, SO and SI.
kEscapeSequences = re.compile(
    r"\x1b(\[[0-9;?:]*[ -/]*[@-~]|\][^\x07]*\x07|[()][0-9A-Za-z]|.)|[\x0e\x0f]")


def PlainText(raw):
    """The text of a stretch of terminal output, its escape sequences dropped."""
    return kEscapeSequences.sub("", raw.decode("utf-8", "replace"))


class ScreenQueries:
    """What a test reads from a screen: rows of text, cells and their looks.
    Rows and columns count from 1, as the program's own screen does."""

    def Rows(self):
        """The screen's rows as text, row 1 first."""
        raise NotImplementedError

    def CellAt(self, row, column):
        raise NotImplementedError

    def Fail(self, message):
        raise AssertionError(message)

    def Row(self, row):
        return self.Rows()[row - 1]

    def Text(self):
        return "\n".join(self.Rows())

    def Shows(self, text):
        return any(text in row for row in self.Rows())

    def Find(self, text):
        """(row, column) of the first place the screen shows `text`."""
        for number, row in enumerate(self.Rows(), 1):
            column = row.find(text)
            if column >= 0:
                return number, column + 1
        self.Fail('"%s" is not on the screen' % text)

    def LookAt(self, row, column):
        rows = self.Rows()
        if not (1 <= row <= len(rows) and 1 <= column <= len(rows[0])):
            self.Fail("cell %d,%d is off the %dx%d screen" %
                      (row, column, len(rows[0]), len(rows)))
        c = self.CellAt(row, column)
        attrs = [name for name in ("blink", "bold", "dim", "reverse") if getattr(c, name)]
        return Look(c.fg, c.bg, tuple(attrs))

    def Dump(self):
        rows = self.Rows()
        lines = ["--- screen (%dx%d) ---" % (len(rows[0]), len(rows))]
        return "\n".join(lines + [row.rstrip() for row in rows])


class Snapshot(ScreenQueries):
    """The screen as it was at one moment (the answer key while it shows)."""

    def __init__(self, screen):
        self.rows_ = list(screen.display)
        self.cells_ = [[screen.buffer[y][x] for x in range(screen.columns)]
                       for y in range(screen.lines)]

    def Rows(self):
        return self.rows_

    def CellAt(self, row, column):
        return self.cells_[row - 1][column - 1]

    def Fail(self, message):
        raise AssertionError("%s\n%s" % (message, self.Dump()))


class Terminal(ScreenQueries):
    """One command running in a pty of the given size, seen through PcScreen.

    `describe` gives the extra lines of a failure message (for example the
    program's standard error).
    """

    def __init__(self, argv, cwd, env, columns=80, lines=25, describe=None):
        self.screen = PcScreen(columns, lines)
        self.stream_ = PcStream(self.screen)
        self.screen.write_process_input = self.Answer_
        self.transcript = bytearray()
        self.ended = False
        self.describe_ = describe or (lambda: "")
        # The pty starts as a shell leaves it (cooked, echoing): the program
        # must set and restore the modes it needs itself.
        self.child = pexpect.spawn(argv[0], argv[1:], cwd=cwd, env=env,
                                   dimensions=(lines, columns))

    def Answer_(self, data):
        # The terminal's answers to the program's queries (cursor position,
        # device attributes) go back through the pty as a terminal's would.
        self.child.send(data)

    # --- the screen --------------------------------------------------------

    def Rows(self):
        return self.screen.display

    def CellAt(self, row, column):
        return self.screen.buffer[row - 1][column - 1]

    def Snapshot(self):
        return Snapshot(self.screen)

    def Cursor(self):
        """(row, column) of the cursor and whether it shows."""
        c = self.screen.cursor
        return c.y + 1, c.x + 1, not c.hidden

    def Fail(self, message):
        raise AssertionError("%s\n%s\n%s" % (message, self.Dump(), self.describe_()))

    # --- reading ----------------------------------------------------------

    def Pump(self, timeout):
        """Reads what the program wrote, waiting up to `timeout` seconds for
        the first of it; False when nothing came."""
        if self.ended:
            return False
        fd = self.child.child_fd
        ready, _, _ = select.select([fd], [], [], max(0.0, timeout))
        if not ready:
            return False
        while True:
            try:
                data = os.read(fd, 65536)
            except OSError:  # EIO: every process on the pty has closed it
                data = b""
            if not data:
                self.ended = True
                return False
            self.transcript += data
            self.stream_.feed(data)
            ready, _, _ = select.select([fd], [], [], 0)
            if not ready:
                return True

    def WaitUntil(self, condition, what, timeout=10):
        """Reads the program's output until condition() holds; fails saying
        `what` did not happen within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while not condition():
            left = deadline - time.monotonic()
            if left <= 0:
                self.Fail("%s within %gs" % (what, timeout))
            if self.ended:
                # Nothing more will be written: only a condition that is
                # not about the screen (a file, a process) can still change.
                time.sleep(min(0.05, left))
            else:
                self.Pump(min(left, 0.1))

    def WaitFor(self, text, timeout=10):
        """Waits until the screen shows `text`."""
        self.WaitUntil(lambda: self.Shows(text), 'the screen did not show "%s"' % text, timeout)

    def WaitForGone(self, text, timeout=10):
        """Waits until the screen no longer shows `text`."""
        self.WaitUntil(lambda: not self.Shows(text), 'the screen still showed "%s"' % text,
                       timeout)

    def WaitQuiet(self, quiet=0.3, timeout=10):
        """Reads until the program has written nothing for `quiet` seconds:
        how a test lets keys that must change nothing be taken, since they
        leave nothing to wait for."""
        deadline = time.monotonic() + timeout
        while self.Pump(quiet):
            if time.monotonic() > deadline:
                self.Fail("the program kept writing for %gs" % timeout)

    def Settle(self):
        """Reads until the program pauses: after waiting for one text and
        before reading more of the screen, whose frame may still be on its
        way."""
        self.WaitQuiet(0.2)

    def AssertStaysWithout(self, text, seconds):
        """Reads for `seconds`, failing as soon as the screen shows `text`."""
        deadline = time.monotonic() + seconds
        while True:
            if self.Shows(text):
                self.Fail('the screen showed "%s"' % text)
            left = deadline - time.monotonic()
            if left <= 0:
                return
            self.Pump(min(0.1, left))

    def NudgeUntil(self, text, quiet=0.5, timeout=60, key="x"):
        """Presses `key` each time the program has written nothing for
        `quiet` seconds, until the screen shows `text`: every pause ends at
        a key press, so a job's pauses pass at once."""
        deadline = time.monotonic() + timeout
        while not self.Shows(text):
            if time.monotonic() > deadline:
                self.Fail('the screen did not show "%s" within %gs' % (text, timeout))
            if not self.Pump(quiet) and not self.Shows(text):
                self.Send(key)

    # --- input -------------------------------------------------------------

    def Send(self, *keys):
        for key in keys:
            self.child.send(key.encode("utf-8") if isinstance(key, str) else key)

    def Resize(self, columns, lines):
        """The terminal window takes a new size (the program gets SIGWINCH)."""
        self.Pump(0)
        self.screen.resize(lines, columns)
        self.child.setwinsize(lines, columns)

    # --- the end -------------------------------------------------------------

    def WaitEnded(self, timeout=10):
        """Waits until the command has ended and returns its exit status
        (128 + N when signal N ended it)."""
        deadline = time.monotonic() + timeout
        while not self.ended and time.monotonic() < deadline:
            self.Pump(min(0.1, deadline - time.monotonic()))
        while self.child.isalive():
            if time.monotonic() > deadline:
                self.Fail("the command did not end within %gs" % timeout)
            time.sleep(0.01)
        if self.child.signalstatus is not None:
            return 128 + self.child.signalstatus
        return self.child.exitstatus

    def AfterAlternateScreen(self):
        """The text written after the alternate screen last closed (all of
        it when it never opened), escape sequences dropped."""
        raw = bytes(self.transcript)
        end = raw.rfind(b"\x1b[?1049l")
        if end >= 0:
            raw = raw[end + len(b"\x1b[?1049l"):]
        return PlainText(raw).replace("\r", "")

    def Close(self):
        """Ends the command's process group if it still runs, and the pty."""
        if self.child.isalive():
            try:
                os.killpg(self.child.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.child.close(force=True)


def ProcessState(pid):
    """The state letter /proc gives process `pid` (R running, S sleeping,
    T stopped, Z a zombie), or None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def ChildrenOf(pid):
    """The process ids whose parent is `pid`."""
    children = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            children.append(int(name))
    return children


class Shell(Terminal):
    """An interactive shell with job control (bash) in a pty, that runs
    commands as a user types them: each command line is a job of its own,
    in its own process group, so Ctrl+Z stops the job and the shell's
    prompt comes back, and `fg` continues it in the foreground."""

    kPrompt = "[shell]$ "

    def __init__(self, cwd, env, columns=80, lines=25, describe=None):
        env = dict(env, PS1=self.kPrompt, PS2="", HISTFILE="/dev/null")
        super().__init__(["/bin/bash", "--norc", "--noprofile", "-i"], cwd, env, columns, lines,
                         describe)
        self.commands_ = 0
        self.WaitFor(self.kPrompt)

    def Type(self, line):
        """Types a command line and Enter, without waiting."""
        self.Send(line + "\r")

    def Run(self, line, timeout=10):
        """Runs a command line to its end: waits for the line "[done N]" it
        is followed by (the typed line shows "[done $((N))]", so only the
        output matches)."""
        self.commands_ += 1
        done = "[done %d]" % self.commands_
        self.Type("%s; echo '[done '$((%d))']'" % (line, self.commands_))
        self.WaitUntil(lambda: any(row.rstrip() == done for row in self.Rows()),
                       'the shell did not run "%s"' % line, timeout)

    def JobPid(self, binary, timeout=10):
        """The process id of the shell's child that runs `binary`."""
        found = []

        def Started():
            for child in ChildrenOf(self.child.pid):
                try:
                    if os.readlink("/proc/%d/exe" % child) == binary:
                        found.append(child)
                        return True
                except OSError:
                    pass
            return False

        self.WaitUntil(Started, "the shell did not start %s" % binary, timeout)
        return found[0]
