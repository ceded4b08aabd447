// SPDX-License-Identifier: MIT
// The print queue: a real child process stands in for lp (a small shell
// script that keeps its standard input and arguments), and the ways such a
// command fails.
#include "platform/printers/queue_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/printers/print_command.h"
#include "platform/printers/printer_checks.h"
#include "platform/printers/printer_destination.h"
#include "platform/printers/sheets_pdf.h"
#include "platform/process_checks.h"
#include "runtime/fault.h"

namespace drillsmith {
namespace {

using printers_test::Contents;
using printers_test::FaultOf;
using printers_test::HaveTool;
using printers_test::PdfField;
using printers_test::PdfInfo;
using printers_test::SampleJob;
using printers_test::SamplePage;
using printers_test::TempDir;
using printers_test::WriteFile;
using process_test::Alive;
using process_test::EndsWithin;

// A command in `dir` made of `body` (shell), with DIR set to `dir`.
std::string Script(const TempDir& dir, const std::string& name, const std::string& body) {
  const std::string path = dir.PathOf(name);
  WriteFile(path, "#!/bin/sh\nDIR='" + dir.path() + "'\n" + body + "\n");
  chmod(path.c_str(), 0755);
  return path;
}

// Keeps its arguments (one a line) and its standard input.
constexpr char kKeepingLp[] =
    "printf '%s\\n' \"$@\" >\"$DIR/argv\"\n"
    "cat >\"$DIR/stdin\"\n"
    "echo 'request id is classroom-1 (1 file(s))'";

WaitOptions Short() {
  WaitOptions waits;
  waits.timeout = std::chrono::milliseconds(300);
  return waits;
}

// The document reaches the command whole, from memory or from a file, and
// the arguments exactly as written.
TEST(PrintCommand, GetsTheDataAndItsArgumentsExactly) {
  TempDir dir;
  const std::string lp = Script(dir, "lp", kKeepingLp);
  const std::vector<std::string> command = {lp, "-d", "classroom", " two  spaces ", "$HOME; rm x",
                                            "*"};
  std::string data;
  for (int i = 0; i < 200000; ++i) data += static_cast<char>(i * 7);  // more than a pipe holds
  const std::string file = dir.PathOf("document");
  WriteFile(file, data);
  for (bool from_file : {false, true}) {
    SCOPED_TRACE(from_file ? "from a file" : "from memory");
    std::remove(dir.PathOf("stdin").c_str());
    ::testing::internal::CaptureStdout();
    std::string said;
    if (from_file) {
      const int fd = open(file.c_str(), O_RDONLY);
      ASSERT_GE(fd, 0);
      lseek(fd, 1000, SEEK_SET);  // the file's own offset does not matter
      said = RunPrintCommand(command, fd, Short());
      close(fd);
    } else {
      said = RunPrintCommand(command, data, Short());
    }
    // What the command says on its standard output does not reach the
    // screen; it is handed back.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(said, "request id is classroom-1 (1 file(s))\n");
    EXPECT_TRUE(Contents(dir.PathOf("stdin")) == data) << "the document changed on its way";
    EXPECT_EQ(Contents(dir.PathOf("argv")), "-d\nclassroom\n two  spaces \n$HOME; rm x\n*\n");
  }
}

// A command that says a great deal on standard output is read all the
// while (it never blocks on a full pipe); the start of it is kept.
TEST(PrintCommand, KeepsTheStartOfALongOutput) {
  TempDir dir;
  const std::string chatty =
      Script(dir, "chatty", "cat >/dev/null\nhead -c 300000 /dev/zero | tr '\\0' 'y'");
  const std::string said = RunPrintCommand({chatty}, "data", Short());
  EXPECT_EQ(said, std::string(kKeptOutputBytes, 'y'));
}

TEST(PrintCommand, StartsWithTheSignalsAtTheirDefaults) {
  TempDir dir;
  // The shell's last command replaces it and reads its own status.
  const std::string probe =
      Script(dir, "probe",
             "cat >/dev/null\nexec grep -E '^Sig(Blk|Ign)' /proc/self/status >\"$DIR/signals\"");
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before;
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &before), 0);
  RunPrintCommand({probe}, "data", Short());
  sigaction(SIGPIPE, &before, nullptr);
  // The masks of signals 1 to 31 (the C library keeps a few of its own
  // above them).
  const std::string signals = Contents(dir.PathOf("signals"));
  ASSERT_EQ(signals.size(), 50u) << signals;
  const unsigned long long kClassicSignals = 0x7FFFFFFF;
  EXPECT_EQ(std::stoull(signals.substr(8, 16), nullptr, 16) & kClassicSignals, 0u)
      << "blocked: " << signals;
  EXPECT_EQ(std::stoull(signals.substr(33, 16), nullptr, 16) & kClassicSignals, 0u)
      << "ignored: " << signals;
}

TEST(PrintCommand, GetsNoOtherFileOfTheProgram) {
  TempDir dir;
  // A file the program holds open without close-on-exec.
  const int held = open(dir.PathOf("held").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(held, 0);
  const std::string probe =
      Script(dir, "probe",
             "cat >/dev/null\nif [ -e /proc/$$/fd/" + std::to_string(held) +
                 " ]; then echo open; else echo closed; fi >\"$DIR/held-in-command\"");
  RunPrintCommand({probe}, "data", Short());
  close(held);
  EXPECT_EQ(Contents(dir.PathOf("held-in-command")), "closed\n");
}

TEST(PrintCommand, ShowsTheCommandAsItWouldBeTyped) {
  EXPECT_EQ(CommandText({"lp", "-d", "classroom"}), "lp -d classroom");
  EXPECT_EQ(CommandText({"lp", "-o", "media=A4", "-t", "Room 4's sheet"}),
            "lp -o media=A4 -t 'Room 4'\\''s sheet'");
  EXPECT_EQ(CommandText({"/usr/bin/lpr", "$HOME"}), "/usr/bin/lpr '$HOME'");
}

// Every way the command fails is a Device timeout that says which it was.
TEST(PrintCommand, FailuresAreDeviceTimeoutsThatSayWhy) {
  TempDir dir;
  const struct {
    const char* name;
    std::vector<std::string> command;
    std::string says;
  } kCases[] = {
      {"a command not on PATH",
       {"drillsmith-no-such-lp", "-d", "x"},
       "print command drillsmith-no-such-lp -d x: cannot be run (not found): No such file or "
       "directory"},
      {"a missing path",
       {dir.PathOf("bin/lp")},
       "print command " + dir.PathOf("bin/lp") +
           ": cannot be run (not found): No such file or "
           "directory"},
      {"a file that is not a program",
       {dir.path()},
       "print command " + dir.path() + ": cannot be run: Permission denied"},
      {"exits 1",
       {Script(dir, "refusing",
               "cat >/dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1")},
       "print command " + dir.PathOf("refusing") +
           ": exited with status 1: lp: The printer or class does not exist."},
      {"says controls on standard error",
       {Script(dir, "noisy",
               "cat >/dev/null\nprintf 'lp: \\033]0;title\\007 \\302\\23331m \\377\\376 gone\\n' >&2\nexit 1")},
       "print command " + dir.PathOf("noisy") + ": exited with status 1: lp: ]0;title ?31m ?? gone"},
      {"ended by a signal",
       {Script(dir, "killed", "kill -9 $$")},
       "print command " + dir.PathOf("killed") + ": was ended by signal 9 (Killed)"},
      {"never reads",
       {Script(dir, "deaf", "exec sleep 30")},
       "print command " + dir.PathOf("deaf") +
           ": did not take the data within 0.3 seconds (it took 0 of 5000 bytes)"},
      {"reads but never finishes",
       {Script(dir, "stuck", "cat >/dev/null\nexec sleep 30")},
       "print command " + dir.PathOf("stuck") +
           ": took the data but did not finish within 0.3 seconds"},
      {"exits 0 before it read everything",
       {Script(dir, "hasty", "head -c 10 >/dev/null")},
       "print command " + dir.PathOf("hasty") + ": exited before it took all the data (it took "},
  };
  for (const auto& c : kCases) {
    const RunFault fault =
        FaultOf([&] { RunPrintCommand(c.command, std::string(5000, 'x'), Short()); });
    EXPECT_EQ(fault.name(), kDeviceTimeout) << c.name;
    EXPECT_EQ(fault.concerns().substr(0, c.says.size()), c.says) << c.name;
  }
}

bool Running(pid_t pid) { return kill(pid, 0) == 0; }

// The break key works while the command takes its time, and stops it.
TEST(PrintCommand, TheBreakKeyStopsAWaitingCommand) {
  TempDir dir;
  const std::string slow = Script(dir, "slow", "echo $$ >\"$DIR/pid\"\nexec sleep 30");
  int collected = 0;
  WaitOptions waits;
  waits.while_waiting = [&] {
    if (++collected == 5) throw BreakRequested();
  };
  EXPECT_THROW(RunPrintCommand({slow}, "data", waits), BreakRequested);
  EXPECT_EQ(collected, 5);
  const pid_t pid = std::stoi(Contents(dir.PathOf("pid")));
  EXPECT_FALSE(Running(pid)) << "the command outlived the break";
}

// Stopping the command (a break, a timeout) ends what it started too: a
// script's own children do not outlive it, even when they ignore SIGTERM.
TEST(PrintCommand, StoppingItEndsWhatItStarted) {
  const struct {
    const char* name;
    const char* first_line;
    bool by_break;
  } kCases[] = {
      {"timeout", "", false},
      {"break", "", true},
      {"timeout, SIGTERM ignored", "trap '' TERM", false},
  };
  for (const auto& c : kCases) {
    TempDir dir;
    const std::string spawner =
        Script(dir, "spawner",
               std::string(c.first_line) +
                   "\necho $$ >\"$DIR/pid\"\nsleep 30 &\necho $! >\"$DIR/child\"\nwait");
    const auto started = [&] { return !Contents(dir.PathOf("child")).empty(); };
    WaitOptions waits = Short();
    if (c.by_break) {
      waits.timeout = std::chrono::seconds(20);
      waits.while_waiting = [&] {
        if (started()) throw BreakRequested();
      };
    }
    // A stop that waited for the command to end on its own would take the
    // sleep's 30 seconds.
    const auto before = std::chrono::steady_clock::now();
    try {
      RunPrintCommand({spawner}, std::string(5000, 'x'), waits);
      ADD_FAILURE() << c.name << ": the command was not stopped";
    } catch (const RunFault&) {
      EXPECT_FALSE(c.by_break) << c.name;
    } catch (const BreakRequested&) {
      EXPECT_TRUE(c.by_break) << c.name;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(15))
        << c.name << ": the stop waited for the command to end by itself";
    ASSERT_TRUE(started()) << c.name << ": the script had not started its child";
    const pid_t script = std::stoi(Contents(dir.PathOf("pid")));
    const pid_t child = std::stoi(Contents(dir.PathOf("child")));
    EXPECT_FALSE(Alive(script)) << c.name << ": the command outlived its stop";
    EXPECT_TRUE(EndsWithin(child, std::chrono::seconds(1)))
        << c.name << ": what the command started outlived it";
    kill(child, SIGKILL);
  }
}

// A command that has taken the whole document has it: a break or a
// timeout that stops it then is handed back with what it said, not thrown;
// one that stops it before it has it all is thrown as before.
TEST(PrintCommand, ACommandStoppedAfterItTookTheWholeDocumentHasIt) {
  const struct {
    const char* name;
    const char* body;  // touches "$DIR/ready" where the test may stop it
    bool by_break;     // else by the timeout
    bool handed_back;  // else the break or the timeout is thrown
    const char* said;
  } kCases[] = {
      {"says its id, then hangs; a break",
       "cat >/dev/null\necho 'request id is rh-1 (1 file(s))'\ntouch \"$DIR/ready\"\nsleep 30",
       true, true, "request id is rh-1 (1 file(s))\n"},
      {"hangs before it says; a break",
       "cat >/dev/null\ntouch \"$DIR/ready\"\nsleep 30\necho 'request id is rh-1'", true, true, ""},
      {"says its id, then hangs; the timeout",
       "cat >/dev/null\necho 'request id is rh-1 (1 file(s))'\nsleep 30", false, true,
       "request id is rh-1 (1 file(s))\n"},
      {"never reads; a break", "touch \"$DIR/ready\"\nsleep 30", true, false, ""},
      {"never reads; the timeout", "sleep 30", false, false, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string command = Script(dir, "lp", c.body);
    WaitOptions waits = Short();
    if (c.by_break) {
      waits.timeout = std::chrono::seconds(20);
      waits.while_waiting = [&] {
        if (printers_test::Exists(dir.PathOf("ready"))) throw BreakRequested();
      };
    }
    const std::string document(200000, 'x');  // more than a pipe holds
    const auto before = std::chrono::steady_clock::now();
    if (!c.handed_back) {
      if (c.by_break) {
        EXPECT_THROW(HandToPrintCommand({command}, document, waits), BreakRequested);
      } else {
        const RunFault fault = FaultOf([&] { HandToPrintCommand({command}, document, waits); });
        EXPECT_NE(fault.concerns().find(": did not take the data within 0.3 seconds"),
                  std::string::npos)
            << fault.concerns();
      }
      continue;
    }
    const PrintCommandOutcome outcome = HandToPrintCommand({command}, document, waits);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
    EXPECT_EQ(outcome.output, c.said);
    EXPECT_FALSE(outcome.output_cut);
    ASSERT_TRUE(outcome.stopped) << "not told that the command was stopped";
    try {
      std::rethrow_exception(outcome.stopped);
    } catch (const BreakRequested&) {
      EXPECT_TRUE(c.by_break);
    } catch (const RunFault& fault) {
      EXPECT_FALSE(c.by_break);
      EXPECT_EQ(fault.name(), kDeviceTimeout);
      EXPECT_EQ(fault.concerns(), "print command " + command +
                                      ": took the data but did not finish within 0.3 seconds");
    }
    // RunPrintCommand throws what stopped it, as it always has.
    if (!c.by_break) {
      const RunFault fault = FaultOf([&] { RunPrintCommand({command}, document, waits); });
      EXPECT_NE(fault.concerns().find("took the data but did not finish"), std::string::npos);
    }
  }
}

// The output beyond what is kept is noted as cut.
TEST(PrintCommand, TellsWhetherItsOutputWasCut) {
  TempDir dir;
  const struct {
    size_t bytes;
    bool cut;
  } kCases[] = {{0, false}, {kKeptOutputBytes, false}, {kKeptOutputBytes + 1, true}};
  for (const auto& c : kCases) {
    const std::string chatty =
        Script(dir, "chatty", "cat >/dev/null\nhead -c " + std::to_string(c.bytes) + " /dev/zero");
    const PrintCommandOutcome outcome = HandToPrintCommand({chatty}, "data", Short());
    EXPECT_EQ(outcome.output.size(), std::min(c.bytes, kKeptOutputBytes)) << c.bytes;
    EXPECT_EQ(outcome.output_cut, c.cut) << c.bytes;
    EXPECT_FALSE(outcome.stopped) << c.bytes;
  }
}

// The state letter of `pid` in /proc ('T' while it is stopped), or '?'.
char StateOf(pid_t pid) {
  const std::string stat = Contents("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

// A command that was stopped (SIGSTOP) is made to run again when it is
// ended, so that its SIGTERM handler runs at once, well inside the grace
// before SIGKILL, instead of the whole group waiting stopped for it.
TEST(PrintCommand, AStoppedCommandRunsItsTermHandlerAtOnce) {
  for (bool by_break : {true, false}) {
    SCOPED_TRACE(by_break ? "a break" : "the timeout");
    TempDir dir;
    const std::string command =
        Script(dir, "lp",
               "trap 'echo handled >\"$DIR/term\"; exit 0' TERM\necho $$ >\"$DIR/pid\"\n"
               "while :; do sleep 0.05; done");
    pid_t pid = -1;
    WaitOptions waits = Short();
    if (by_break) waits.timeout = std::chrono::seconds(20);
    waits.while_waiting = [&] {
      if (pid < 0) {
        const std::string said = Contents(dir.PathOf("pid"));
        if (said.empty() || said.back() != '\n') return;
        pid = std::stoi(said);
        kill(pid, SIGSTOP);
        for (int i = 0; i < 200 && StateOf(pid) != 'T'; ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(StateOf(pid), 'T') << "the command did not stop";
      }
      if (by_break) throw BreakRequested();
    };
    const auto before = std::chrono::steady_clock::now();
    try {
      RunPrintCommand({command}, "data", waits);
      ADD_FAILURE() << "the command was not stopped";
    } catch (const BreakRequested&) {
      EXPECT_TRUE(by_break);
    } catch (const RunFault&) {
      EXPECT_FALSE(by_break);
    }
    const auto took = std::chrono::steady_clock::now() - before;
    ASSERT_GT(pid, 0) << "the command never ran";
    EXPECT_EQ(Contents(dir.PathOf("term")), "handled\n") << "its SIGTERM handler never ran";
    EXPECT_LT(took, std::chrono::milliseconds(1500)) << "the stop waited out the grace";
    EXPECT_FALSE(Alive(pid));
  }
}

// A stand-in PDF: the queue printer's tests of the command need no real
// pages.
PdfMaker StandInPdf() {
  return printers_test::WholePdf(
      [](const std::vector<RecordedJob>&, PaperSize) { return std::string("%PDF-stand-in\n"); });
}

TEST(QueuePrinter, SendsEachJobsPdfToTheCommand) {
  if (!HaveTool("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  TempDir dir;
  const std::string lp = Script(dir, "lp", kKeepingLp);
  PrintedSheets printed;
  QueuePrinter printer({lp, "-d", "classroom"}, PaperSize::kA4, printed, SheetsPdfMaker(false));
  printer.BeginJob(SampleJob(417));
  printer.Write(SamplePage("ARITHMETIC - WHOLE NUMBER ADDITION"));
  printer.Write(SamplePage("page two"));
  printer.EndJob();

  const std::string info = PdfInfo(dir.PathOf("stdin"));
  ASSERT_NE(info, "") << "the command did not get a PDF";
  EXPECT_EQ(PdfField(info, "Pages"), "2");
  EXPECT_EQ(PdfField(info, "Title"), "ARITHMETIC - WHOLE NUMBER ADDITION, SHEET # 417");
  EXPECT_EQ(PdfField(info, "Page size"), "595.276 x 841.89 pts (A4)");
  // lp is told the job's title and paper, each a word of its own, before
  // the site's arguments.
  EXPECT_EQ(Contents(dir.PathOf("argv")),
            "-t\nsheet # 417 whole-number addition\n-o\nmedia=A4\n-d\nclassroom\n");
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].where, "print queue " + lp);
  EXPECT_EQ(printed[0].request, "classroom-1");
  EXPECT_EQ(SummaryLine(printed[0]),
            "drillsmith: sheet # 417 (whole-number addition, 12 "
            "problems): print queue " +
                lp + ": request classroom-1");
}

// Another command gets the PDF with its arguments exactly as written, and
// what it prints is no request id.
TEST(QueuePrinter, OtherCommandsGetTheirArgumentsAsWritten) {
  TempDir dir;
  const std::string spool = Script(dir, "lp-spool", kKeepingLp);
  PrintedSheets printed;
  QueuePrinter printer({spool, "-d", "classroom"}, PaperSize::kLetter, printed,
                       SheetsPdfMaker(false));
  printer.BeginJob(SampleJob(417));
  printer.Write(SamplePage("one"));
  printer.EndJob();
  EXPECT_EQ(Contents(dir.PathOf("argv")), "-d\nclassroom\n");
  EXPECT_EQ(Contents(dir.PathOf("stdin")).substr(0, 5), "%PDF-");
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].where, "print queue (" + spool + " -d classroom)");
  EXPECT_EQ(printed[0].request, "");
}

// Copies in one queue job, and the keys in one of their own, each titled
// for what it holds; the paper goes with every job.
TEST(QueuePrinter, EachQueueJobIsTitledForWhatItHolds) {
  TempDir dir;
  const std::string lp =
      Script(dir, "lp", kKeepingLp + std::string("\ncat \"$DIR/argv\" >>\"$DIR/all\""));
  PrintedSheets printed;
  {
    QueuePrinter printer({lp}, PaperSize::kLetter, printed, SheetsPdfMaker(false));
    printer.SetJobsPerDocument(2);
    for (int number : {405, 417}) {
      printer.BeginJob(SampleJob(number));
      printer.Write(SamplePage("sheet"));
      printer.SheetComplete();
      printer.EndJob();
    }
    PrintJob keys = SampleJob(405);
    keys.answer_keys = true;
    keys.key_sheet_numbers = {405, 417};
    printer.BeginJob(keys);
    printer.Write(SamplePage("ANSWER KEY"));
    printer.SheetComplete();
    printer.EndJob();
  }
  EXPECT_EQ(Contents(dir.PathOf("all")),
            "-t\nsheets # 405, # 417 whole-number addition\n-o\nmedia=Letter\n"
            "-t\nanswer keys of sheets # 405, # 417 whole-number addition\n-o\nmedia=Letter\n");
  ASSERT_EQ(printed.size(), 3u);
  for (const PrintedSheet& sheet : printed) EXPECT_EQ(sheet.request, "classroom-1");
}

TEST(QueueCommand, LpIsToldTheTitleAndThePaper) {
  const struct {
    std::vector<std::string> command;
    PaperSize paper;
    std::vector<std::string> run;
  } kCases[] = {
      {{"lp"}, PaperSize::kA4, {"lp", "-t", "T", "-o", "media=A4"}},
      {{"lp", "-d", "classroom"},
       PaperSize::kLetter,
       {"lp", "-t", "T", "-o", "media=Letter", "-d", "classroom"}},
      {{"/usr/bin/lp", "-t", "site's own"},
       PaperSize::kA4,
       {"/usr/bin/lp", "-t", "T", "-o", "media=A4", "-t", "site's own"}},
      {{"lpr", "-P", "classroom"}, PaperSize::kA4, {"lpr", "-P", "classroom"}},
      {{"/opt/lp/print", "x"}, PaperSize::kA4, {"/opt/lp/print", "x"}},
      {{"lpx"}, PaperSize::kA4, {"lpx"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(QueueCommand(c.command, "T", c.paper), c.run) << CommandText(c.command);
    EXPECT_EQ(IsLpCommand(c.command), c.run != c.command) << CommandText(c.command);
  }
  EXPECT_FALSE(IsLpCommand({}));
}

// With duplex, lp is asked for both sides of the paper, bound on the long
// edge, unless the site's own words choose the sides; without it the
// command is as it always was.
TEST(QueueCommand, DuplexAsksLpForBothSidesUnlessTheSiteChoosesThem) {
  const std::vector<std::string> kOurs = {"-t", "T", "-o", "media=A4"};
  const std::vector<std::string> kBothSides = {"-o", "sides=two-sided-long-edge"};
  const struct {
    std::vector<std::string> site;  // the words after lp
    bool site_chooses;
  } kCases[] = {
      {{}, false},
      {{"-d", "classroom"}, false},
      {{"-d", "classroom", "-o", "media=Letter"}, false},
      {{"-o", "sides=one-sided"}, true},
      {{"-d", "classroom", "-o", "sides=two-sided-short-edge"}, true},
      {{"-osides=one-sided"}, true},
      {{"-o", "media=A4 sides=one-sided"}, true},
      {{"-o", "fit-to-page sides=one-sided"}, true},
      {{"-o", "Sides=one-sided"}, true},
      {{"-o", "Duplex=None"}, true},
      {{"-o", "Duplex"}, true},
      {{"-so", "sides=one-sided"}, true},  // -s and -o in one word
      // A value of another option, or of another -o option, is no choice.
      {{"-t", "-o sides=one-sided"}, false},
      {{"-d", "-osides"}, false},
      {{"-o", "job-name=sides=x"}, false},
      {{"-o", "job-name='sides of beef' media=A4"}, false},
      {{"-o", "job-name={a sides=b} media=A4"}, false},
      {{"-o", "sidesways=1"}, false},
      {{"--", "-o", "sides=one-sided"}, false},  // files after --
      {{"-o"}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(CommandText(c.site));
    std::vector<std::string> lp = {"lp"};
    lp.insert(lp.end(), c.site.begin(), c.site.end());
    EXPECT_EQ(LpChoosesSides(lp), c.site_chooses);
    std::vector<std::string> want = {"lp"};
    want.insert(want.end(), kOurs.begin(), kOurs.end());
    if (!c.site_chooses) want.insert(want.end(), kBothSides.begin(), kBothSides.end());
    want.insert(want.end(), c.site.begin(), c.site.end());
    EXPECT_EQ(QueueCommand(lp, "T", PaperSize::kA4, /*duplex=*/true), want);
    // Without duplex, nothing is added.
    std::vector<std::string> plain = {"lp"};
    plain.insert(plain.end(), kOurs.begin(), kOurs.end());
    plain.insert(plain.end(), c.site.begin(), c.site.end());
    EXPECT_EQ(QueueCommand(lp, "T", PaperSize::kA4, /*duplex=*/false), plain);
  }
  // Another command is never given lp's options.
  const std::vector<std::string> lpr = {"lpr", "-P", "classroom"};
  EXPECT_EQ(QueueCommand(lpr, "T", PaperSize::kA4, /*duplex=*/true), lpr);
}

// The settings' duplex reaches the queue's lp through the destination they
// choose, for the sheets' jobs and the keys' alike.
TEST(QueuePrinter, DuplexInTheSettingsReachesLp) {
  for (const bool duplex : {false, true}) {
    SCOPED_TRACE(duplex ? "duplex" : "one side");
    TempDir dir;
    const std::string lp =
        Script(dir, "lp", kKeepingLp + std::string("\ncat \"$DIR/argv\" >>\"$DIR/all\""));
    Settings settings;
    settings.printer = PrinterKind::kQueue;
    settings.print_command = {lp, "-d", "classroom"};
    settings.paper = PaperSize::kLetter;
    settings.duplex = duplex;
    PrintedSheets printed;
    {
      const std::unique_ptr<PrinterDevice> printer = MakePrinterDestination(settings, printed);
      printer->BeginJob(SampleJob(417));
      printer->Write(SamplePage("sheet"));
      printer->SheetComplete();
      printer->EndJob();
      PrintJob keys = SampleJob(417);
      keys.answer_keys = true;
      keys.key_sheet_numbers = {417};
      printer->BeginJob(keys);
      printer->Write(SamplePage("ANSWER KEY"));
      printer->SheetComplete();
      printer->EndJob();
    }
    const std::string sides = duplex ? "-o\nsides=two-sided-long-edge\n" : "";
    EXPECT_EQ(Contents(dir.PathOf("all")),
              "-t\nsheet # 417 whole-number addition\n-o\nmedia=Letter\n" + sides +
                  "-d\nclassroom\n"
                  "-t\nanswer key of sheet # 417 whole-number addition\n-o\nmedia=Letter\n" +
                  sides + "-d\nclassroom\n");
  }
}

TEST(QueueJobTitle, NamesTheSheetsOrTheKeysShortly) {
  const auto sheets = [](std::vector<int> numbers) {
    std::vector<DocumentJob> jobs;
    for (int n : numbers) jobs.push_back({SampleJob(n), false});
    return jobs;
  };
  const auto keys = [](std::vector<int> numbers) {
    PrintJob job = SampleJob(numbers.front());
    job.answer_keys = true;
    job.key_sheet_numbers = numbers;
    return std::vector<DocumentJob>{{job, false}};
  };
  const struct {
    std::vector<DocumentJob> jobs;
    const char* title;
  } kCases[] = {
      {sheets({417}), "sheet # 417 whole-number addition"},
      {sheets({405, 417}), "sheets # 405, # 417 whole-number addition"},
      {sheets({405, 17, 900, 3, 64}), "sheets # 405, # 17, # 900 and 2 more whole-number addition"},
      {keys({417}), "answer key of sheet # 417 whole-number addition"},
      {keys({405, 417}), "answer keys of sheets # 405, # 417 whole-number addition"},
      {keys({3, 17, 64, 405, 900}),
       "answer keys of sheets # 3, # 17, # 64 and 2 more whole-number addition"},
  };
  for (const auto& c : kCases) EXPECT_EQ(QueueJobTitle(c.jobs), c.title);
  // The class a set is for follows, for the sheets and for their keys.
  std::vector<DocumentJob> for_class = sheets({405, 417});
  for (DocumentJob& job : for_class) job.job.class_name = "5A";
  EXPECT_EQ(QueueJobTitle(for_class), "sheets # 405, # 417 whole-number addition, class 5A");
  std::vector<DocumentJob> keys_for_class = keys({405, 417});
  keys_for_class[0].job.class_name = "5A";
  EXPECT_EQ(QueueJobTitle(keys_for_class),
            "answer keys of sheets # 405, # 417 whole-number addition, class 5A");
}

TEST(LpRequest, ReadsTheIdLpPrints) {
  const struct {
    const char* said;
    const char* id;
  } kCases[] = {
      {"request id is classroom-42 (1 file(s))\n", "classroom-42"},
      {"request id is drillsmith-test-7 (0 file(s))\n", "drillsmith-test-7"},
      {"lp: warning\nrequest id is room_4-1 (1 file(s))\n", "room_4-1"},
      {"", ""},
      {"queued\n", ""},
      {"request id is bad\x1b[2J (1 file(s))", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(ReadLpRequest(c.said, false).id, c.id) << c.said;
}

// When lp said more than was kept, an id that runs to the end of the kept
// part may be cut short, and is not taken as whole.
TEST(LpRequest, AnIdThatMayBeCutIsNotTaken) {
  const std::string kept_to_the_end =
      "request id is " + std::string(kKeptOutputBytes - 14, 'r');  // as cut at the limit
  const struct {
    const char* name;
    std::string kept;
    bool output_cut;
    std::string id;
    bool cut;
  } kCases[] = {
      {"an id cut at the limit", kept_to_the_end, true, "", true},
      {"the same, when nothing more was said", kept_to_the_end, false,
       std::string(kKeptOutputBytes - 14, 'r'), false},
      {"an id that ends before the limit", "request id is rh-1 (1 file(s))" + std::string(100, '.'),
       true, "rh-1", false},
      {"an id that ends the output", "request id is rh-1", false, "rh-1", false},
      {"no id", std::string(kKeptOutputBytes, 'y'), true, "", false},
      // An id is shown on the terminal: one with a C1 control or a byte
      // that is not UTF-8 is none a queue gives.
      {"an id holding a CSI", "request id is rh\xc2\x9b" "31m-1 (1 file(s))", false, "", false},
      {"an id that is not UTF-8", "request id is \xff\xfe-1", false, "", false},
  };
  for (const auto& c : kCases) {
    const LpRequest request = ReadLpRequest(c.kept, c.output_cut);
    EXPECT_EQ(request.id, c.id) << c.name;
    EXPECT_EQ(request.cut, c.cut) << c.name;
  }
}

// An id longer than the output kept is stored as none, and the sheet's
// line says why.
TEST(QueuePrinter, ARequestIdTooLongToKeepIsNotStored) {
  TempDir dir;
  const std::string lp =
      Script(dir, "lp",
             "cat >/dev/null\nprintf 'request id is '\nhead -c 5000 /dev/zero | tr '\\0' 'r'\n"
             "echo ' (1 file(s))'");
  PrintedSheets printed;
  {
    QueuePrinter printer({lp}, PaperSize::kLetter, printed, StandInPdf(), Short());
    printer.BeginJob(SampleJob());
    printer.Write(SamplePage("one"));
    printer.SheetComplete();
    printer.EndJob();
  }
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].failure, "");
  EXPECT_EQ(printed[0].request, "");
  EXPECT_EQ(ReceivedBy(printed[0]), "print queue " + lp +
                                        ": request unknown (its id runs past the 4096 bytes of "
                                        "lp's output kept)");
}

TEST(QueuePrinter, AJobCutShortIsStillSent) {
  if (!HaveTool("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  TempDir dir;
  const std::string lp = Script(dir, "lp", kKeepingLp);
  PrintedSheets printed;
  {
    QueuePrinter printer({lp}, PaperSize::kLetter, printed, SheetsPdfMaker(false));
    printer.BeginJob(SampleJob());
    printer.Write(SamplePage("page one"));
    printer.Write("\r\nhalf of page two\r\n");
  }
  EXPECT_EQ(PdfField(PdfInfo(dir.PathOf("stdin")), "Pages"), "2");
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_TRUE(printed[0].unfinished);
}

// Destroyed while the break key unwinds the run, the printer still hands
// the pages printed so far to a command that takes them, but stops one
// that never reads instead of waiting the whole timeout for it.
TEST(QueuePrinter, ARunCutShortDoesNotWaitOnACommandThatNeverReads) {
  if (!HaveTool("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  const struct {
    const char* name;
    const char* body;
    const char* failure;  // the start of the sheet's failure; "" when it was sent
  } kCases[] = {
      {"a command that takes the PDF", kKeepingLp, ""},
      {"a command that never reads", "exec sleep 60", "Device timeout: print command "},
  };
  for (const auto& c : kCases) {
    TempDir dir;
    const std::string lp = Script(dir, "lp", c.body);
    PrintedSheets printed;
    WaitOptions waits;  // the printer's own 30 seconds
    const auto before = std::chrono::steady_clock::now();
    try {
      QueuePrinter printer({lp}, PaperSize::kLetter, printed, SheetsPdfMaker(false), waits);
      printer.BeginJob(SampleJob());
      printer.Write(SamplePage("page one"));
      throw BreakRequested();
    } catch (const BreakRequested&) {
    }
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10)) << c.name;
    ASSERT_EQ(printed.size(), 1u) << c.name;
    EXPECT_TRUE(printed[0].unfinished) << c.name;
    EXPECT_EQ(printed[0].failure.substr(0, std::strlen(c.failure)), c.failure) << c.name;
    if (*c.failure == '\0') {
      EXPECT_EQ(PdfField(PdfInfo(dir.PathOf("stdin")), "Pages"), "1") << c.name;
    } else {
      EXPECT_NE(printed[0].failure.find(": did not take the data within "), std::string::npos)
          << printed[0].failure;
    }
  }
}

// Ctrl+C while the command holds a set's whole PDF (a slow CUPS server has
// read it and not yet said its request id): the document is not offered
// again, and its sheets are the queue's, with the request id when the
// command said one.
TEST(QueuePrinter, ABreakAfterTheCommandTookTheDocumentDoesNotSendItAgain) {
  const struct {
    const char* name;
    const char* program;
    const char* body;  // touches "$DIR/ready" once it has said what it says
    const char* received_by;
  } kCases[] = {
      {"lp, before it says its id", "lp",
       "cat >>\"$DIR/stdin\"\necho run >>\"$DIR/runs\"\ntouch \"$DIR/ready\"\nsleep 5\n"
       "echo 'request id is rh-1 (1 file(s))'",
       "print queue {program}: request unknown (the command was stopped before it said)"},
      {"lp, after it said its id", "lp",
       "cat >>\"$DIR/stdin\"\necho run >>\"$DIR/runs\"\n"
       "echo 'request id is rh-1 (1 file(s))'\ntouch \"$DIR/ready\"\nsleep 5",
       "print queue {program}: request rh-1"},
      {"another command", "spool",
       "cat >>\"$DIR/stdin\"\necho run >>\"$DIR/runs\"\ntouch \"$DIR/ready\"\nsleep 5",
       "print queue ({program}): outcome unknown (the command was stopped before it finished)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string program = Script(dir, c.program, c.body);
    std::string received_by = c.received_by;
    received_by.replace(received_by.find("{program}"), 9, program);
    WaitOptions waits;  // the printer's own 30 seconds
    waits.while_waiting = [&] {
      if (printers_test::Exists(dir.PathOf("ready"))) throw BreakRequested();
    };
    PrintedSheets printed;
    const auto before = std::chrono::steady_clock::now();
    try {
      QueuePrinter printer({program}, PaperSize::kLetter, printed, StandInPdf(), waits);
      printer.SetJobsPerDocument(3);
      for (int number : {405, 417, 429}) {
        printer.BeginJob(SampleJob(number));
        printer.Write(SamplePage("sheet"));
        printer.SheetComplete();
        printer.EndJob();
      }
      ADD_FAILURE() << "the break did not come";
    } catch (const BreakRequested&) {
    }
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(4))
        << "the run waited on the command";
    EXPECT_EQ(Contents(dir.PathOf("runs")), "run\n") << "the document was offered again";
    EXPECT_EQ(Contents(dir.PathOf("stdin")), "%PDF-stand-in\n");
    ASSERT_EQ(printed.size(), 3u);
    for (const PrintedSheet& sheet : printed) {
      EXPECT_EQ(sheet.failure, "");
      EXPECT_FALSE(sheet.unfinished);
      EXPECT_EQ(ReceivedBy(sheet), received_by);
    }
    EXPECT_EQ(SummaryLine(printed[0]),
              "drillsmith: sheet # 405 (whole-number addition, 12 problems): " + received_by);
  }
}

// A command that said its request id and then hung is stopped at the
// timeout: its sheet is the queue's, during the run (the timeout still ends
// it) and at its end (where nothing can end it).
TEST(QueuePrinter, ACommandThatTookTheDocumentAndHungHasItsSheet) {
  for (bool at_end : {false, true}) {
    SCOPED_TRACE(at_end ? "at the end of the run" : "during the run");
    TempDir dir;
    const std::string lp = Script(dir, "lp",
                                  "cat >>\"$DIR/stdin\"\necho run >>\"$DIR/runs\"\n"
                                  "echo 'request id is rh-1 (1 file(s))'\nsleep 30");
    PrintedSheets printed;
    {
      QueuePrinter printer({lp, "-d", "classroom"}, PaperSize::kLetter, printed, StandInPdf(),
                           Short());
      printer.BeginJob(SampleJob());
      printer.Write(SamplePage("one"));
      if (!at_end) {
        const RunFault fault = FaultOf([&] { printer.SheetComplete(); });
        EXPECT_EQ(fault.name(), kDeviceTimeout);
        EXPECT_NE(fault.concerns().find(": took the data but did not finish within 0.3 seconds"),
                  std::string::npos)
            << fault.concerns();
      }
    }
    EXPECT_EQ(Contents(dir.PathOf("runs")), "run\n");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].failure, "");
    EXPECT_EQ(printed[0].request, "rh-1");
    EXPECT_EQ(printed[0].unfinished, at_end);
    EXPECT_EQ(ReceivedBy(printed[0]), "print queue " + lp + ": request rh-1");
  }
}

TEST(QueuePrinter, AFailingCommandEndsTheRunAtTheJobsEnd) {
  TempDir dir;
  const std::string lp = Script(dir, "lp", "cat >/dev/null; exit 1");
  PrintedSheets printed;
  QueuePrinter printer({lp}, PaperSize::kLetter, printed,
                       printers_test::WholePdf([](const std::vector<RecordedJob>&, PaperSize) {
                         return std::string("%PDF");
                       }),
                       Short());
  printer.BeginJob(SampleJob());
  printer.Write(SamplePage("one"));
  const RunFault fault = FaultOf([&] { printer.EndJob(); });
  EXPECT_EQ(fault.name(), kDeviceTimeout);
  EXPECT_EQ(fault.concerns(), "print command " + lp +
                                  " -t 'sheet # 417 whole-number addition' -o media=Letter: "
                                  "exited with status 1");
  EXPECT_TRUE(printed.empty());
}

}  // namespace
}  // namespace drillsmith
