#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Faults that end a run in the real program: signals, a file-size limit
while printing, and site and settings files that are not what they should
be (a named pipe, a control character, a settings file no real one looks
like). Each run ends with its message and exit status and leaves the
terminal as it found it."""

import os
import resource
import signal

import harness
import jobs
import terminal


class Signals(harness.Case):

    def test_ending_signals_restore_the_terminal(self):
        # Sent while the title screen waits, each ends the run as the break
        # key does: terminal restored, status 130, the message "Break".
        for signum in (signal.SIGQUIT, signal.SIGUSR1, signal.SIGALRM, signal.SIGXCPU,
                       signal.SIGRTMIN):
            with self.subTest(signal=signal.Signals(signum).name):
                app = self.Start(dir=self.FreshDir())
                app.WaitFor("Press RETURN to continue")
                self.assertTrue(app.screen.alternate_on, "alternate screen while running")
                os.kill(app.Pid(), signum)
                app.Finish(130)
                self.assertEqual(app.Stderr(), "drillsmith: Break\n")


class Printing(harness.Case):

    def test_file_size_limit_while_printing(self):
        # The printer file reaches the limit: the write fails and the run
        # ends with a Device fault naming the file, instead of SIGXFSZ
        # killing the program with the terminal raw. (No journal: the limit
        # would stop it too, and its line would fill the limited stderr.)
        self.Settings('printer = "text"\njournal = false')
        app = self.Start()
        harness.PassTitleScreen(app)
        resource.prlimit(app.Pid(), resource.RLIMIT_FSIZE, (100, 100))
        harness.ChooseOnMenu(app, 1)
        app.Send("1")
        app.WaitFor(jobs.TitleLine("whole", 1))
        app.Send("3", "2")
        app.WaitFor("Problems you want?")
        app.Send("3", terminal.kEnter)
        app.WaitFor(" then press SPACE BAR ")
        app.Send(terminal.kSpace)
        app.Finish(1)
        self.assertIn("drillsmith: Device fault: ", app.Stderr())
        self.assertIn("DRILLSMITH.PRN", app.Stderr(), "the message names the printer file")


class BadFiles(harness.Case):

    def RunsInto(self, message, dir=None, timeout=10):
        """Starts the program, which must end at once with status 1 and
        `message` (one line) on stderr."""
        app = self.Start(dir=dir)
        app.Finish(1, timeout=timeout)
        self.assertEqual(app.Stderr(), message + "\n")

    def test_site_file_that_is_a_named_pipe(self):
        # Refused at once: nothing waits for a writer that never comes.
        os.remove(self.Path("CDE.DAT"))
        os.mkfifo(self.Path("CDE.DAT"))
        self.RunsInto("drillsmith: Bad file data: CDE.DAT in directory %s is a named pipe, "
                      "not a regular file" % os.path.realpath(self.dir), timeout=3)

    def test_settings_file_that_is_a_named_pipe(self):
        os.mkfifo(self.Path("drillsmith.toml"))
        self.RunsInto("drillsmith: Bad file data: drillsmith.toml in directory %s is a named "
                      "pipe, not a regular file" % os.path.realpath(self.dir), timeout=3)

    def test_site_file_with_a_form_feed(self):
        # A form feed in the banner would eject a page on the printer.
        self.Write("CDE.DAT", b"SCHOOL01Oak\fHill School\r\nRoom 4\r\n")
        self.RunsInto("drillsmith: Bad file data: CDE.DAT, line 1: control character 12 "
                      "(form feed)")

    def test_settings_key_of_many_parts(self):
        # A dotted key of 40,000 parts (80 KB) is refused before parsing, not
        # a crash of the parser.
        self.Settings("a" + ".a" * 39999 + ' = "x"')
        self.RunsInto("drillsmith: Bad file data: drillsmith.toml: file of 80006 bytes is too "
                      "large for a settings file; at most 65536")
        # Under the size limit, the key's depth is refused.
        self.Settings("a" + ".a" * 29999 + ' = "x"')
        self.RunsInto("drillsmith: Bad file data: drillsmith.toml, line 1: a key or table name "
                      "of more than 4 dotted parts; a setting's key is one name")


if __name__ == "__main__":
    harness.Main()
