#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program in a real terminal: the command line, starting without a
terminal or a site file, terminals that cannot show the screen, the title
screen, the main menu and Quit, colours on 16- and 8-colour terminals and
none with NO_COLOR, a window too small and then large enough, a non-UTF-8
locale, the ends of a run (Ctrl+C, a stop signal, a crash) and Ctrl+Z in a
shell with job control."""

import os
import re
import resource
import shlex
import signal
import time

import harness
import printing
import terminal
from terminal import MakeLook

kCtrlZ = "\x1a"


def Version():
    with open(os.path.join(harness.kSourceDir, "CMakeLists.txt")) as f:
        return re.search(r"^project\(drillsmith VERSION ([0-9.]+)", f.read(), re.M).group(1)


def CpuTicks(pid):
    """User and system clock ticks the process has used."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


class CommandLine(harness.Case):

    def test_help_version_and_a_wrong_argument(self):
        status, out, err = self.Run("--version")
        self.assertEqual((status, err), (0, ""))
        # The GNU form: the version, then the copyright and the licence.
        lines = out.splitlines()
        self.assertEqual(lines[0], "drillsmith " + Version())
        self.assertRegex(lines[1], r"^Copyright \(C\) \d{4}(-\d{4})? Drillsmith developers$")
        self.assertIn("License: MIT (Expat)", lines[2])
        self.assertIn("NO WARRANTY", out)
        status, out, err = self.Run("--help")
        self.assertEqual(status, 0)
        self.assertIn("Usage: drillsmith", out)
        self.assertIn("DRILLSMITH.PRN", out, "--help names the printer file")
        self.assertIn("Ctrl+C", out, "--help lists the keys")
        self.assertEqual(err, "", "--help writes nothing to stderr")
        status, out, err = self.Run("--colour")
        self.assertEqual(status, 2, "status for an unknown argument")
        self.assertIn("Usage: drillsmith", err)
        self.assertEqual(out, "", "stdout for an unknown argument")

    def test_needs_a_terminal(self):
        status, out, err = self.Run()
        self.assertEqual(status, 1, "status without a terminal")
        self.assertIn("needs a terminal", err)
        self.assertEqual(out, "", "nothing drawn without a terminal")
        # Standard input a terminal, standard output a file: nothing is drawn.
        drawn = self.Path("drawn", self.FreshDir(site=False))
        app = self.Start(stdout=drawn)
        app.Finish(1)
        self.assertIn("needs a terminal", app.Stderr())
        self.assertEqual(self.Read(drawn), b"", "nothing drawn with stdout redirected")

    def test_missing_site_file(self):
        os.remove(self.Path("CDE.DAT"))
        app = self.Start()
        app.Finish(1)
        self.assertIn("drillsmith: File not found", app.Stderr())
        self.assertIn("CDE.DAT", app.Stderr())

    def test_site_file_faults_show_on_the_terminal_as_it_is(self):
        # The site file is read before the screen is taken: its fault
        # reaches a terminal the program never wrote to (no alternate
        # screen flashed, nothing to clear).
        cases = [
            ("missing", None, "drillsmith: File not found: CDE.DAT in directory "),
            ("odd fields", "SCHOOL01Oak\nRoom 1\nSCHOOL02\n",
             "drillsmith: Input past end of file: CDE.DAT holds 3 fields"),
            ("a form feed", "SCHOOL01Oak\fHill\nRoom 1\n",
             "drillsmith: Bad file data: CDE.DAT, line 1: control character 12 (form feed)\n"),
        ]
        for name, text, message in cases:
            with self.subTest(name):
                dir = self.FreshDir(site=False)
                if text is not None:
                    self.Write("CDE.DAT", text, dir)
                app = self.Start(dir=dir)
                app.Finish(1)
                self.assertTrue(app.Stderr().startswith(message), app.Stderr())
                written = bytes(app.transcript).split(harness.kMarker.encode())[0]
                self.assertEqual(written, b"", "bytes written to the terminal before the fault")


def ColourCodes(transcript):
    """The SGR sequences in a terminal's transcript that set a colour
    (parameters 30 to 49 and 90 to 107), as text."""
    found = []
    for codes in re.findall(rb"\x1b\[([0-9;:]*)m", bytes(transcript)):
        for code in codes.replace(b":", b";").split(b";"):
            if code and (30 <= int(code) <= 49 or 90 <= int(code) <= 107):
                found.append("\\e[%sm" % codes.decode())
                break
    return found


def RunWithoutWrapper(case, env):
    """Runs the program in a pty with exactly `env` (the harness always sets
    TERM): (its exit status, every byte it wrote to the terminal, its
    standard error)."""
    err = case.Path("stderr", case.FreshDir(site=False))
    app = terminal.Terminal(["/bin/sh", "-c", 'exec "$0" 2>"$1"', harness.kBinary, err],
                            case.dir, env)
    case.addCleanup(app.Close)
    status = app.WaitEnded()
    with open(err, encoding="utf-8", errors="replace") as f:
        return status, bytes(app.transcript), f.read()


class UnusableTerminals(harness.Case):

    def test_refused_before_anything_is_written(self):
        base = {k: v for k, v in os.environ.items()
                if k not in ("TERM", "NO_COLOR") and not k.startswith("LC_")}
        base["LC_ALL"] = "C.UTF-8"
        cases = [
            ("TERM unset", {},
             "TERM is not set, so the terminal's type is not known; set it to the terminal's "
             "type (for example TERM=xterm-256color)"),
            ("TERM empty", {"TERM": ""},
             "TERM is not set, so the terminal's type is not known; set it to the terminal's "
             "type (for example TERM=xterm-256color)"),
            ("TERM=dumb", {"TERM": "dumb"},
             "TERM=dumb cannot place the cursor, so the 80x25 screen cannot be drawn on it"),
            ("an unknown type", {"TERM": "no-such-terminal"},
             "TERM=no-such-terminal has no terminfo entry, so the screen cannot be drawn on it"),
        ]
        for name, env, message in cases:
            with self.subTest(name):
                status, written, err = RunWithoutWrapper(self, dict(base, **env))
                self.assertEqual(written, b"", "bytes written to the terminal")
                self.assertEqual((status, err), (1, "drillsmith: %s\n" % message))


class Running(harness.Case):

    def test_starts_draws_waits_idle_and_breaks(self):
        app = self.Start()
        app.WaitForDrawing()
        pid = app.Pid()
        for text in harness.SiteTexts():
            app.WaitFor(text)
        app.Settle()
        os.kill(pid, 0)  # still running
        # Half blocks draw as themselves under a UTF-8 locale.
        self.assertTrue(app.Shows("▀▀▀▀") or app.Shows("▄▄▄▄"), "no half-block bar on the screen")
        # Waiting for a key does not use the processor: a busy loop would use
        # all of the second.
        hz = os.sysconf("SC_CLK_TCK")
        before = CpuTicks(pid)
        time.sleep(1)
        used = CpuTicks(pid) - before
        self.assertLess(used * 4, hz, "ticks of %d used in a second while waiting" % hz)
        app.Send(terminal.kCtrlC)
        app.Finish(130)
        self.assertEqual(app.Stderr(), "drillsmith: Break\n")
        self.AssertNoPrinterFile()

    def test_a_stop_signal_restores_the_terminal(self):
        app = self.Start()
        app.WaitForDrawing()
        os.kill(app.Pid(), signal.SIGTERM)
        app.Finish(130)
        self.assertEqual(app.Stderr(), "drillsmith: Break\n")

    def test_colours_and_centring(self):
        text = harness.SiteTexts()[-1]
        app = self.Start()
        app.WaitFor(text)
        app.Settle()
        row, column = app.Find(text)
        # The title screen is yellow on blue.
        self.assertEqual(app.LookAt(row, column), MakeLook(14, 1), "site text at 80x25")
        # Too small: a message with the sizes; then larger: the screen centred
        # in its blue border.
        app.Resize(70, 20)
        app.WaitFor("70x20")
        app.Settle()
        self.assertTrue(app.Shows("80x25"), "the message in a small window names 80x25")
        app.Resize(100, 31)
        app.WaitFor(text)
        app.Settle()
        self.assertEqual(app.Find(text), (row + 3, column + 10), "site text centred at 100x31")
        self.assertEqual(app.LookAt(row + 3, column + 10), MakeLook(14, 1), "site text at 100x31")
        self.assertEqual(app.LookAt(1, 1), MakeLook(7, 1), "border above the screen")
        self.assertEqual(app.LookAt(31, 100), MakeLook(7, 1), "border below the screen")
        app.Send(terminal.kCtrlC)
        app.Finish(130)

    def test_no_color_draws_the_same_screens_without_colours(self):
        """NO_COLOR set and not empty: the texts at the same places, no
        colour codes at all, the highlights in reverse video."""
        screens = []
        for no_color in (None, "1"):
            if no_color is not None:
                os.environ["NO_COLOR"] = no_color
            else:
                os.environ.pop("NO_COLOR", None)
            try:
                app = self.Start()
            finally:
                os.environ.pop("NO_COLOR", None)
            shots = []
            app.WaitFor("Press RETURN to continue")
            app.Settle()
            shots.append(app.Snapshot())
            app.Send(terminal.kEnter)
            app.WaitFor(harness.kMenuPrompt)
            app.Settle()
            shots.append(app.Snapshot())
            app.Send("5")
            app.WaitFor(harness.kOrdering)
            app.Settle()
            shots.append(app.Snapshot())
            screens.append(shots)
            app.Send("x")
            app.Finish(0)
        for name, coloured, plain in zip(("title", "menu", "ordering"), *screens):
            self.assertEqual(plain.Rows(), coloured.Rows(), "the %s screen's texts" % name)
            for row in range(1, 26):
                for column in range(1, 81):
                    look = plain.LookAt(row, column)
                    if (look.fg, look.bg) != (None, None):
                        self.fail("%s screen, cell %d,%d in colour: %s" % (name, row, column, look))
        self.assertEqual(ColourCodes(app.transcript), [], "colour codes sent")
        # The chosen line and the vendor box stand out from the rest.
        title, menu, ordering = screens[1]
        self.assertEqual(menu.LookAt(8, 28), MakeLook(None, None, "bold"), "Whole Numbers")
        self.assertEqual(title.LookAt(17, 25), MakeLook(None, None, "reverse"), "vendor box")
        self.assertEqual(ordering.LookAt(18, 41), MakeLook(None, None, "bold", "reverse"),
                         "price")

    def test_no_color_highlights_the_chosen_line_in_reverse(self):
        os.environ["NO_COLOR"] = "yes"
        try:
            app = self.Start()
        finally:
            os.environ.pop("NO_COLOR", None)
        harness.PassTitleScreen(app)
        app.Send("5")
        app.WaitUntil(lambda: app.LookAt(16, 28) == MakeLook(None, None, "reverse"),
                      "Quit was not highlighted in reverse")
        self.assertEqual(app.LookAt(14, 28), MakeLook(None, None, "bold"), "Fractions")
        app.WaitFor(harness.kOrdering)
        app.Send("x")
        app.Finish(0)

    def test_no_color_holds_after_a_crash(self):
        limit = resource.getrlimit(resource.RLIMIT_CORE)
        self.addCleanup(resource.setrlimit, resource.RLIMIT_CORE, limit)
        resource.setrlimit(resource.RLIMIT_CORE, (0, limit[1]))
        os.environ["NO_COLOR"] = "1"
        try:
            app = self.Start()
        finally:
            os.environ.pop("NO_COLOR", None)
        app.WaitFor("Press RETURN to continue")
        os.kill(app.Pid(), signal.SIGSEGV)
        app.Finish(128 + signal.SIGSEGV)
        self.assertEqual(ColourCodes(app.transcript), [], "colour codes sent")

    def test_eight_colour_terminal(self):
        text = harness.SiteTexts()[-1]
        app = self.Start(term="screen")
        app.WaitFor(text)
        # Eight colours: yellow is bold brown.
        self.assertEqual(app.LookAt(*app.Find(text)), MakeLook(6, 1, "bold"))
        app.Send(terminal.kCtrlC)
        app.Finish(130)

    def test_non_utf8_locale(self):
        app = self.Start(locale="C")
        app.WaitFor("Press RETURN to continue")
        app.Settle()
        # Every cell holds a printable ASCII character: no raw bytes, no
        # blanks where the half blocks are.
        odd = sorted({ch for ch in app.Text() if ch != "\n" and not " " <= ch <= "~"})
        self.assertEqual(odd, [], "characters outside printable ASCII under the C locale")
        # The half-block bars still show, as a run of line-drawing stand-ins.
        self.assertRegex(app.Text(), r"([^ \n])\1{19}", "no bar drawn under the C locale")
        app.Send(terminal.kCtrlC)
        app.Finish(130)


class Crashes(harness.Case):

    def test_a_fatal_signal_restores_the_terminal_and_names_the_signal(self):
        cases = [
            (signal.SIGSEGV, "SIGSEGV (Segmentation fault)"),
            (signal.SIGABRT, "SIGABRT (Aborted)"),
            (signal.SIGBUS, "SIGBUS (Bus error)"),
            (signal.SIGFPE, "SIGFPE (Floating point exception)"),
            (signal.SIGILL, "SIGILL (Illegal instruction)"),
        ]
        # No core files: the program is started with a core limit of 0.
        limit = resource.getrlimit(resource.RLIMIT_CORE)
        self.addCleanup(resource.setrlimit, resource.RLIMIT_CORE, limit)
        resource.setrlimit(resource.RLIMIT_CORE, (0, limit[1]))
        for number, named in cases:
            with self.subTest(named):
                app = self.Start()
                app.WaitFor("Press RETURN to continue")
                os.kill(app.Pid(), number)
                app.Finish(128 + number)
                # The line comes first; the wrapper's shell then says how
                # its child ended.
                line = "drillsmith: ended by signal %s\n" % named
                self.assertTrue(app.Stderr().startswith(line), app.Stderr())


def ScreenCells(screen):
    """Every cell of a screen (a Terminal or a Snapshot), row by row."""
    return [[screen.CellAt(row, column) for column in range(1, len(screen.Rows()[0]) + 1)]
            for row in range(1, len(screen.Rows()) + 1)]


class Suspending(harness.Case):
    """Ctrl+Z and kill -TSTP in a shell with job control, as a user runs
    the program, and Ctrl+Z where no shell could continue it."""

    def StartShell(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("LC_") and k not in ("LANG", "LANGUAGE", "COLUMNS", "LINES",
                                                        "NO_COLOR")}
        env.update(TERM="tmux-256color", LC_ALL="C.UTF-8", TZ=harness.TimeZoneFor(time.time())[0])
        shell = terminal.Shell(self.dir, env, describe=self.StderrText_)
        self.addCleanup(shell.Close)
        return shell

    def StderrText_(self):
        path = self.Path("stderr")
        if not os.path.exists(path):
            return "(no stderr file)"
        with open(path, encoding="utf-8", errors="replace") as f:
            return "--- stderr ---\n" + f.read()

    def StartProgram(self, shell):
        """Starts the program as the shell's job; its process id."""
        shell.Type("%s 2>stderr" % shlex.quote(harness.kBinary))
        pid = shell.JobPid(harness.kBinary)
        self.addCleanup(KillIfAlive, pid)
        return pid

    def AssertStopped(self, shell, pid):
        """The program is stopped and the shell has the terminal back."""
        shell.WaitUntil(lambda: terminal.ProcessState(pid) == "T", "the program did not stop")
        shell.WaitUntil(lambda: shell.Shows("Stopped") and shell.Rows()[shell.Cursor()[0] - 1]
                        .startswith(shell.kPrompt), "the shell's prompt did not come back")
        self.assertFalse(shell.screen.alternate_on, "the alternate screen is on while stopped")
        self.assertTrue(shell.Cursor()[2], "the cursor is hidden while stopped")

    def WaitForScreen(self, shell, before, cursor):
        shell.WaitUntil(lambda: ScreenCells(shell) == ScreenCells(before)
                        and shell.Cursor() == cursor,
                        "the screen was not drawn again as it was (cursor %s, was %s)"
                        % (shell.Cursor(), cursor))

    def ExitStatus(self, shell):
        """The exit status of the last job, as the shell saw it."""
        shell.Run("echo $? >status")
        with open(self.Path("status")) as f:
            return int(f.read())

    def test_ctrl_z_gives_the_terminal_back_and_fg_draws_the_screen_again(self):
        self.StopAndContinue(lambda shell, pid: shell.Send(kCtrlZ))

    def test_sigtstp_gives_the_terminal_back_and_fg_draws_the_screen_again(self):
        self.StopAndContinue(lambda shell, pid: os.kill(pid, signal.SIGTSTP))

    def StopAndContinue(self, stop):
        """The program stopped by `stop(shell, pid)` in the middle of an
        entry, then continued by fg: the screen as it was, the entry going
        on, the run ending as usual with the tty modes as they were."""
        shell = self.StartShell()
        shell.Run("stty -g >tty-before")
        pid = self.StartProgram(shell)
        harness.PassTitleScreen(shell)
        harness.ChooseOnMenu(shell, 1)
        shell.Send("1")
        shell.WaitFor("      1. Add Whole Numbers")
        shell.Send("3", "2")
        shell.WaitFor("Problems you want?")
        shell.Send("1")  # half an entry, the cursor after it
        shell.WaitQuiet()
        before, cursor = shell.Snapshot(), shell.Cursor()
        self.assertTrue(cursor[2], "the cursor shows at the entry")

        stop(shell, pid)
        self.AssertStopped(shell, pid)
        self.assertFalse(shell.Shows("Problems you want?"), "the screen stayed behind the prompt")

        shell.Type("fg")
        self.WaitForScreen(shell, before, cursor)
        self.assertTrue(shell.screen.alternate_on, "the alternate screen is off after fg")
        # The program goes on where it was: the entry takes its second digit.
        shell.Send("2", terminal.kEnter)
        shell.WaitFor(" then press SPACE BAR ")
        shell.Send(terminal.kEscape)
        shell.WaitFor(harness.kMenuPrompt)
        shell.Send("5")
        shell.WaitFor(harness.kOrdering)
        shell.Send("x")
        shell.WaitUntil(lambda: not shell.screen.alternate_on, "the program did not end")
        shell.WaitUntil(lambda: terminal.ProcessState(pid) is None, "the program did not end")
        self.assertEqual(self.ExitStatus(shell), 0)
        shell.Run("stty -g >tty-after")
        self.assertEqual(self.Read("tty-after"), self.Read("tty-before"), "tty modes after the run")
        self.assertEqual(self.Read("stderr"), b"")

    def test_a_window_resized_while_stopped_gets_the_screen_centred(self):
        shell = self.StartShell()
        pid = self.StartProgram(shell)
        harness.PassTitleScreen(shell)
        banner = " %s " % harness.SiteBanner()
        row, column = shell.Find(banner)
        shell.Send(kCtrlZ)
        self.AssertStopped(shell, pid)
        shell.Resize(100, 31)
        shell.Type("fg")
        shell.WaitFor(harness.kMenuPrompt)
        shell.Settle()
        self.assertEqual(shell.Find(banner), (row + 3, column + 10), "banner at 100x31")
        self.assertEqual(shell.LookAt(row + 3, column + 10), MakeLook(14, 4), "banner at 100x31")
        self.assertEqual(shell.LookAt(1, 1), MakeLook(7, 1), "border above the screen")
        shell.Send(terminal.kCtrlC)
        shell.WaitUntil(lambda: terminal.ProcessState(pid) is None, "the program did not end")
        self.assertEqual(self.ExitStatus(shell), 130)
        self.assertEqual(self.Read("stderr"), b"drillsmith: Break\n")

    def test_ctrl_z_while_a_page_is_written_waits_until_it_is_done(self):
        self.StopDuringAPage(lambda shell, pid: shell.Send(kCtrlZ))

    def test_sigtstp_while_a_page_is_written_waits_until_it_is_done(self):
        self.StopDuringAPage(lambda shell, pid: os.kill(pid, signal.SIGTSTP))

    def StopDuringAPage(self, stop):
        """`stop(shell, pid)` while a page waits for the printer: the
        program goes on until the page is written, then stops; fg draws the
        screen again."""
        # The printer file is a named pipe, full: the page's write waits
        # until the test reads it, reading the keyboard meanwhile.
        reader = self.StalledPrinterFile()
        shell = self.StartShell()
        pid = self.StartProgram(shell)
        harness.PassTitleScreen(shell)
        printing.PrintWholeJob(shell, 3)
        shell.AssertStaysWithout("Printing out answer key...", 0.5)
        before, cursor = shell.Snapshot(), shell.Cursor()

        stop(shell, pid)
        deadline = time.monotonic() + 1.5
        while time.monotonic() < deadline:
            self.assertNotEqual(terminal.ProcessState(pid), "T",
                                "stopped in the middle of a printer write")
            shell.Pump(0.05)
        self.assertTrue(shell.screen.alternate_on, "the terminal was given back during the write")

        # The page goes out; then the program stops, its sheet written whole.
        printed = bytearray()
        deadline = time.monotonic() + 10
        while terminal.ProcessState(pid) != "T":
            if time.monotonic() > deadline:
                shell.Fail("the program did not stop once the page was written")
            try:
                printed += os.read(reader, 65536)
            except BlockingIOError:
                shell.Pump(0.05)
        try:
            printed += os.read(reader, 65536)
        except BlockingIOError:
            pass
        sheet = bytes(printed).lstrip(b"\0")
        self.assertTrue(sheet.endswith(b"\x0c\r\n"), "the sheet as the program stopped: %r"
                        % sheet[-40:])
        self.AssertStopped(shell, pid)

        shell.Type("fg")
        self.WaitForScreen(shell, before, cursor)
        shell.Send(terminal.kCtrlC)
        shell.WaitUntil(lambda: terminal.ProcessState(pid) is None, "the program did not end")
        self.assertEqual(self.ExitStatus(shell), 130)

    def test_ctrl_z_where_no_shell_could_continue_it_goes_on(self):
        # Under the harness's wrapper no shell controls the job (its process
        # group is orphaned): the system does not stop it, so the program
        # takes the terminal again at once instead of waiting for ever.
        app = self.Start()
        harness.PassTitleScreen(app)
        before, cursor = app.Snapshot(), app.Cursor()
        app.Send(kCtrlZ)
        app.WaitQuiet()
        self.assertNotEqual(terminal.ProcessState(app.Pid()), "T")
        self.assertTrue(app.screen.alternate_on)
        self.assertEqual(ScreenCells(app), ScreenCells(before))
        self.assertEqual(app.Cursor(), cursor)
        harness.QuitFromMenu(app)


def KillIfAlive(pid):
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


class TitleAndMenu(harness.Case):

    def test_title_menu_and_quit(self):
        app = self.Start()
        harness.PassTitleScreen(app)
        banner = harness.SiteBanner()
        # Row 1: the banner with a space each side, centred, yellow on red; the
        # rest of the row yellow on blue. Row 3: the program title, yellow on red.
        row, column = app.Find(" %s " % banner)
        self.assertEqual((row, column), (1, 40 - (len(banner) + 2) // 2), "menu title position")
        self.assertEqual(app.LookAt(1, column), MakeLook(14, 4), "menu title")
        self.assertEqual(app.LookAt(1, column + 1), MakeLook(14, 4), "menu title")
        self.assertEqual(app.LookAt(1, 1), MakeLook(14, 1), "row 1 beside the title")
        self.assertEqual(app.Find(" Drillsmith 2.3 "), (3, 32), "program title position")
        self.assertEqual(app.LookAt(3, 32), MakeLook(14, 4), "program title")
        self.assertEqual(app.LookAt(3, 31), MakeLook(14, 1), "row 3 beside the title")
        self.assertEqual(app.LookAt(21, 13), MakeLook(1, 7), "operations line")
        self.assertIn("Enter your choice  1 - 5 ", app.Row(18), "choice prompt")
        # Keys that are not choices change nothing.
        before = app.Snapshot()
        app.Send("7", "x")
        app.WaitQuiet()
        self.assertEqual(app.Rows(), before.Rows(), "screen after refused keys")
        app.Send("5")
        app.WaitUntil(lambda: app.LookAt(16, 28) == MakeLook(0, 7), "Quit was not highlighted")
        app.WaitFor(harness.kOrdering)
        app.Settle()
        self.assertEqual(app.Find("Payment by check or money order for: "), (18, 4), "payment line")
        self.assertEqual(app.LookAt(18, 41), MakeLook(8, 7), "price")
        app.Send("x")
        app.Finish(0)
        self.AssertNoPrinterFile()

    def test_alt_keys_are_not_choices(self):
        # Alt and a key arrives as Escape and the character; it has no
        # character on the PC keyboard, so neither the menu nor the printer
        # prompt takes it.
        app = self.Start()
        harness.PassTitleScreen(app)
        app.Send(terminal.Alt("1"), terminal.Alt("5"))
        app.WaitQuiet(0.4)
        self.assertTrue(app.Shows(harness.kMenuPrompt), "menu after Alt+1 and Alt+5")
        self.assertEqual(app.LookAt(8, 28), MakeLook(14, 1), "Whole Numbers not highlighted")
        harness.ChooseOnMenu(app, 1)
        app.Send("1")
        app.WaitFor("      1. Add Whole Numbers")
        app.Send("2", "1")
        app.WaitFor("Problems you want?")
        app.Send("3", terminal.kEnter)
        app.WaitFor(" then press SPACE BAR ")
        app.Send(terminal.Alt("d"), terminal.Alt(terminal.kEscape))
        app.WaitQuiet(0.4)
        self.assertTrue(app.Shows(" then press SPACE BAR "), "printer prompt after Alt+D")
        app.Send(terminal.kEscape)
        app.WaitFor(harness.kMenuPrompt)
        harness.QuitFromMenu(app)
        self.AssertNoPrinterFile()


if __name__ == "__main__":
    harness.Main()
