# SPDX-License-Identifier: MIT
"""What the printing cases share: a whole-number job up to its printing, the
lines a run prints about its sheets, PDF facts read with poppler's pdfinfo,
and a print server of the case's own.

Importing it fixes the system's paper for the programs the cases start
(PAPERSIZE=letter), so that what a case expects does not hang on the
machine's /etc/papersize; a case about that default sets its own with
SystemPaper.
"""

import contextlib
import os
import shutil
import subprocess
import tempfile
import time

import harness
import jobs
import terminal


kFixedPaper = "letter"
os.environ["PAPERSIZE"] = kFixedPaper


@contextlib.contextmanager
def SystemPaper(papersize):
    """The programs started inside see PAPERSIZE=`papersize` (None: not set,
    so libpaper reads /etc/papersize)."""
    before = os.environ.get("PAPERSIZE")
    if papersize is None:
        os.environ.pop("PAPERSIZE", None)
    else:
        os.environ["PAPERSIZE"] = papersize
    try:
        yield
    finally:
        if before is None:
            os.environ.pop("PAPERSIZE", None)
        else:
            os.environ["PAPERSIZE"] = before


def PrintWholeJob(app, count):
    """From the menu, a whole-number addition job of `count` problems with
    three- and two-digit numbers, up to the moment it prints."""
    harness.ChooseOnMenu(app, 1)
    app.Send("1")
    app.WaitFor(jobs.TitleLine("whole", 1))
    app.Send("3", "2")
    app.WaitFor("Problems you want?")
    app.Send(str(count), terminal.kEnter)
    app.WaitFor(" then press SPACE BAR ")
    app.Send(terminal.kSpace)
    app.WaitFor("Printing out worksheet...")


def FinishJobAndQuit(app):
    """Lets the job run to its end (its pauses cut short) and quits from the
    menu; the run ends with status 0."""
    app.NudgeUntil("ANSWER KEY - WHOLE NUMBER", timeout=90)
    app.NudgeUntil(harness.kMenuPrompt)
    harness.QuitFromMenu(app)


def SheetLines(app):
    """The lines the run printed, after giving the terminal back, about where
    its sheets (and printed keys) went."""
    return [line for line in app.AfterAlternateScreen().splitlines()
            if line.startswith(("drillsmith: sheet # ", "drillsmith: answer keys of sheets ",
                                "drillsmith: answer key of sheet "))]


def PdfInfo(path):
    """What pdfinfo says of a file, as a dict of its fields."""
    if not shutil.which("pdfinfo"):
        raise AssertionError("pdfinfo is not installed (scripts/setup.sh --tests installs "
                             "poppler-utils)")
    out = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    return {k.strip(): v.strip() for k, _, v in (line.partition(":") for line in out.splitlines())}


# The print server's own script, shared with the platform's queue test.
kServerScript = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "platform",
                             "printers", "private_cupsd.sh")

kServerNeeds = ("/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/lib/cups/backend/cups-pdf",
                "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")


class PrintServer:
    """A cupsd of its own, its configuration, spool and socket in `dir`, with
    one queue, drillsmith-test, whose PDF printer (cups-pdf) leaves each job
    in the user's ~/PDF, named after the job's title. Stop() ends that cupsd,
    by its process id."""

    kQueue = "drillsmith-test"

    def __init__(self, dir):
        self.dir = dir

    def Missing(self):
        """Why the server cannot run here, or None."""
        for need in kServerNeeds:
            if not os.path.exists(need):
                return "no %s (apt-get install cups cups-bsd printer-driver-cups-pdf)" % need
        if not shutil.which("lp") or not shutil.which("lpstat"):
            return "no lp (apt-get install cups-bsd)"
        return None

    def Socket(self):
        return os.path.join(self.dir, "cups.sock")

    def Start(self):
        started = subprocess.run(["sh", kServerScript, "start", self.dir], capture_output=True,
                                 text=True, stdin=subprocess.DEVNULL, timeout=60)
        if started.returncode != 0:
            raise AssertionError("the print server did not start: %s%s\n%s" %
                                 (started.stdout, started.stderr, self.Log()))

    def JobAttribute(self, request, name):
        """A text attribute of the queue job `request` (drillsmith-test-7) as
        the server keeps it in its control file (IPP's encoding: a value
        tag, the name's length and the name, the value's length and the
        value), or None; waits a moment for the server to write it."""
        path = os.path.join(self.dir, "spool", "c%05d" % int(request.rsplit("-", 1)[1]))
        key = b"\0" + bytes([len(name)]) + name.encode()
        deadline = time.monotonic() + 5
        while True:
            data = b""
            if os.path.exists(path):
                with open(path, "rb") as f:
                    data = f.read()
            at = data.find(key)
            if at >= 0:
                at += len(key)
                length = int.from_bytes(data[at:at + 2], "big")
                return data[at + 2:at + 2 + length].decode("utf-8", "replace")
            if time.monotonic() > deadline:
                return None
            time.sleep(0.1)

    def Log(self):
        text = []
        for name in ("cupsd.out", "error_log"):
            path = os.path.join(self.dir, "log", name)
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    text.append(f.read()[-2000:])
        return "\n".join(text)

    def Stop(self):
        """Ends the server and waits (up to 10 s) until its process is gone."""
        pid_file = os.path.join(self.dir, "pid")
        pid = None
        if os.path.exists(pid_file):
            with open(pid_file) as f:
                pid = int(f.read().strip() or 0) or None
        subprocess.run(["sh", kServerScript, "stop", self.dir], capture_output=True, timeout=30)
        deadline = time.monotonic() + 10
        while pid and Running(pid) and time.monotonic() < deadline:
            time.sleep(0.05)


def StartedPrintServer(case):
    """A PrintServer for `case`, started, and stopped and removed when the
    case ends; the case is skipped where no server can run. Its directory
    is not inside the case's private one: the server's own user reads the
    queue's files."""
    server = PrintServer(tempfile.mkdtemp(prefix="drillsmith-e2e-cups-"))
    case.addCleanup(shutil.rmtree, server.dir, ignore_errors=True)
    missing = server.Missing()
    if missing:
        case.skipTest(missing)
    case.addCleanup(server.Stop)
    server.Start()
    return server


def Running(pid):
    """Whether process `pid` is still there and not a zombie."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def PdfFolder():
    """Where the queue's PDF printer leaves its files."""
    return os.path.join(os.path.expanduser("~"), "PDF")


def WaitForPrinted(title, timeout=30):
    """The PDF printer's file for the job titled `title`, once it is there and
    whole (pdfinfo reads it); None when it does not come."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.isdir(PdfFolder()):
            for name in os.listdir(PdfFolder()):
                path = os.path.join(PdfFolder(), name)
                if name.startswith(title) and name.endswith(".pdf"):
                    if subprocess.run(["pdfinfo", path], capture_output=True).returncode == 0:
                        return path
        time.sleep(0.1)
    return None
