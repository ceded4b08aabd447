// SPDX-License-Identifier: MIT
// The process's one signal table: its lists, what each signal does while
// something notes stop signals and while nothing does, the cleanups a
// signal runs before the process ends, and the built program installing
// the same table for every command.
#include "platform/process_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/printers/printer_checks.h"
#include "platform/printers/stream_printer.h"
#include "platform/process_checks.h"
#include "runtime/fault.h"
#include "runtime/services.h"

namespace drillsmith::process_signals {
namespace {

bool Contains(const std::vector<int>& signals, int signal_number) {
  return std::find(signals.begin(), signals.end(), signal_number) != signals.end();
}

TEST(SignalTable, NamesEachSignalOnceWithTheActionOfItsList) {
  const std::vector<int> stop = StopSignals();
  const std::vector<int> fatal = FatalSignals();
  const std::vector<int> write = WriteSignals();
  for (int n : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM,
                SIGPROF, SIGIO, SIGPWR}) {
    EXPECT_TRUE(Contains(stop, n)) << strsignal(n);
  }
  for (int n = SIGRTMIN; n <= SIGRTMAX; ++n) {
    EXPECT_TRUE(Contains(stop, n)) << "SIGRTMIN+" << n - SIGRTMIN;
  }
  EXPECT_EQ(fatal, (std::vector<int>{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}));
  EXPECT_EQ(write, (std::vector<int>{SIGPIPE, SIGXFSZ}));

  std::set<int> seen;
  for (const TableEntry& entry : SignalTable()) {
    EXPECT_TRUE(seen.insert(entry.signal_number).second)
        << "twice in the table: " << strsignal(entry.signal_number);
    const Action expected = Contains(stop, entry.signal_number)    ? Action::kStop
                            : Contains(fatal, entry.signal_number) ? Action::kFatal
                                                                   : Action::kIgnore;
    EXPECT_EQ(entry.action, expected) << strsignal(entry.signal_number);
  }
  EXPECT_EQ(seen.size(), stop.size() + fatal.size() + write.size()) << "a list overlaps another";
  // Those whose usual action does not end the process, and those nothing
  // can catch, are left alone.
  for (int n : {SIGKILL, SIGSTOP, SIGCHLD, SIGCONT, SIGURG, SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU}) {
    EXPECT_EQ(seen.count(n), 0u) << strsignal(n);
  }
}

// What the table leaves in place of each signal's usual action.
struct Disposition {
  bool caught;   // a handler of the program
  bool ignored;  // SIG_IGN
};

Disposition DispositionOf(int signal_number) {
  struct sigaction current;
  EXPECT_EQ(sigaction(signal_number, nullptr, &current), 0) << signal_number;
  return {current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN,
          current.sa_handler == SIG_IGN};
}

// No signal whose usual action ends the process is left to it: a stop or
// crash signal gets a handler that runs the cleanups, SIGPIPE and SIGXFSZ
// are ignored. The signals whose usual action is to be ignored, to stop or
// to continue keep it.
TEST(SignalTable, EverySignalThatWouldEndTheProcessIsTakenCareOf) {
  const int kLeftAlone[] = {SIGKILL,  SIGSTOP, SIGCHLD, SIGCONT, SIGURG,
                            SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU};
  InstallSignalTable();
  for (int n = 1; n <= SIGRTMAX; ++n) {
    // Between SIGSYS and SIGRTMIN lie the C library's own signals.
    if (n > SIGSYS && n < SIGRTMIN) continue;
    if (std::find(std::begin(kLeftAlone), std::end(kLeftAlone), n) != std::end(kLeftAlone)) {
      EXPECT_FALSE(DispositionOf(n).caught) << strsignal(n);
      continue;
    }
    const Disposition d = DispositionOf(n);
    if (n == SIGXFSZ || n == SIGPIPE) {
      EXPECT_TRUE(d.ignored) << strsignal(n);
    } else {
      EXPECT_TRUE(d.caught) << "signal " << n << " (" << strsignal(n) << ")";
    }
  }
  RemoveSignalTable();
  EXPECT_FALSE(DispositionOf(SIGQUIT).caught);
  EXPECT_FALSE(DispositionOf(SIGXFSZ).ignored);
  EXPECT_FALSE(DispositionOf(SIGPIPE).ignored);
  EXPECT_FALSE(DispositionOf(SIGRTMAX).caught);
}

int g_own_handler_calls = 0;
void OwnHandler(int) { ++g_own_handler_calls; }

TEST(SignalTable, RemovingPutsThePreviousHandlersBack) {
  struct sigaction own = {};
  own.sa_handler = OwnHandler;
  struct sigaction before;
  ASSERT_EQ(sigaction(SIGTERM, &own, &before), 0);
  InstallSignalTable();
  InstallSignalTable();  // a second install must not take ours as "previous"
  RemoveSignalTable();
  g_own_handler_calls = 0;
  raise(SIGTERM);
  EXPECT_EQ(g_own_handler_calls, 1);
  EXPECT_EQ(TakeStopSignal(), 0);
  sigaction(SIGTERM, &before, nullptr);
}

class StopNoteTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { InstallSignalTable(); }
  void TearDown() override { RemoveSignalTable(); }
};

// While something notes them, a stop signal is only noted, to be taken
// once.
TEST_P(StopNoteTest, IsNotedAndTakenOnce) {
  const NotingStops noting;
  EXPECT_EQ(TakeStopSignal(), 0);
  raise(GetParam());
  EXPECT_EQ(TakeStopSignal(), GetParam());
  EXPECT_EQ(TakeStopSignal(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryStopSignal, StopNoteTest, ::testing::ValuesIn(StopSignals()));

TEST(StopNotes, NestAndAreForgottenWhenTheLastNoterGoes) {
  InstallSignalTable();
  {
    const NotingStops outer;
    {
      const NotingStops inner;
      raise(SIGUSR1);
    }
    EXPECT_EQ(TakeStopSignal(), SIGUSR1) << "the outer one still notes";
    raise(SIGUSR2);
  }
  EXPECT_EQ(TakeStopSignal(), 0) << "a note nothing will act on is forgotten";
  RemoveSignalTable();
}

// The cleanups run, in the test process, straight from RunCleanups.
std::string g_ran;
void NoteRun(const void* letter) { g_ran += *static_cast<const char*>(letter); }

TEST(Cleanups, RunNewestFirstAndEachOnce) {
  g_ran.clear();
  const Cleanup a(NoteRun, "a"), b(NoteRun, "b"), c(NoteRun, "c");
  EXPECT_TRUE(a.registered() && b.registered() && c.registered());
  RunCleanups();
  EXPECT_EQ(g_ran, "cba");
  RunCleanups();
  EXPECT_EQ(g_ran, "cba") << "a cleanup runs at most once";
}

TEST(Cleanups, ADeregisteredCleanupDoesNotRun) {
  g_ran.clear();
  Cleanup a(NoteRun, "a"), b(NoteRun, "b"), c(NoteRun, "c");
  b.Deregister();
  EXPECT_FALSE(b.registered());
  { const Cleanup gone(NoteRun, "g"); }
  RunCleanups();
  EXPECT_EQ(g_ran, "ca");
}

// A slot given up and taken again still runs in the order of registration.
TEST(Cleanups, ALaterRegistrationRunsFirstWhateverItsSlot) {
  g_ran.clear();
  Cleanup a(NoteRun, "a");
  const Cleanup b(NoteRun, "b"), c(NoteRun, "c");
  a.Deregister();
  const Cleanup d(NoteRun, "d");
  RunCleanups();
  EXPECT_EQ(g_ran, "dcb");
}

TEST(Cleanups, AMoveCarriesTheRegistration) {
  g_ran.clear();
  Cleanup a(NoteRun, "a");
  Cleanup moved(std::move(a));
  EXPECT_FALSE(a.registered());
  EXPECT_TRUE(moved.registered());
  Cleanup replaced(NoteRun, "x");
  replaced = Cleanup(NoteRun, "y");  // "x" is deregistered
  RunCleanups();
  EXPECT_EQ(g_ran, "ya");
}

TEST(Cleanups, PastTheLimitNothingIsRegistered) {
  g_ran.clear();
  std::vector<Cleanup> cleanups;
  for (int i = 0; i < kMaxCleanups; ++i) cleanups.emplace_back(NoteRun, "r");
  for (const Cleanup& cleanup : cleanups) EXPECT_TRUE(cleanup.registered());
  const Cleanup one_more(NoteRun, "!");
  EXPECT_FALSE(one_more.registered());
  RunCleanups();
  EXPECT_EQ(g_ran, std::string(kMaxCleanups, 'r'));
}

// The death tests run in a child process: the handlers end it.
class SignalTableDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void Say(const void* text) {
  const char* bytes = static_cast<const char*>(text);
  (void)!write(STDERR_FILENO, bytes, strlen(bytes));
}

// In a death test's child: the table installed, no core file.
void PrepareChild() {
  const struct rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  InstallSignalTable();
}

TEST_F(SignalTableDeathTest, ASecondStopSignalRunsTheCleanupsNewestFirstAndExits) {
  const struct {
    int first, second;
  } kCases[] = {{SIGTERM, SIGTERM}, {SIGINT, SIGHUP}, {SIGQUIT, SIGRTMIN}};
  for (const auto& c : kCases) {
    EXPECT_EXIT(
        {
          PrepareChild();
          const NotingStops noting;
          const Cleanup first(Say, "<first>");
          const Cleanup second(Say, "<second>");
          raise(c.first);
          raise(c.second);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(128 + c.second), "^<second><first>$")
        << strsignal(c.first) << ", then " << strsignal(c.second);
  }
}

// Each fatal signal by its name and the C library's description of it.
struct FatalName {
  int signal_number;
  const char* name;
  const char* description;
};
constexpr FatalName kFatalNames[] = {
    {SIGSEGV, "SIGSEGV", "Segmentation fault"},
    {SIGBUS, "SIGBUS", "Bus error"},
    {SIGFPE, "SIGFPE", "Floating point exception"},
    {SIGILL, "SIGILL", "Illegal instruction"},
    {SIGABRT, "SIGABRT", "Aborted"},
    {SIGTRAP, "SIGTRAP", "Trace/breakpoint trap"},
    {SIGSYS, "SIGSYS", "Bad system call"},
};

// The regular expression of the line a fatal signal writes.
std::string FatalLinePattern(const FatalName& fatal) {
  return std::string("drillsmith: ended by signal ") + fatal.name + " \\(" + fatal.description +
         "\\)\n";
}

TEST(FatalSignalLines, NameEachFatalSignalAsTheCLibraryDoes) {
  ASSERT_EQ(std::size(kFatalNames), FatalSignals().size());
  for (const FatalName& fatal : kFatalNames) {
    EXPECT_TRUE(Contains(FatalSignals(), fatal.signal_number)) << fatal.name;
    EXPECT_EQ(FatalSignalLine(fatal.signal_number),
              std::string("drillsmith: ended by signal ") + fatal.name + " (" + fatal.description +
                  ")\n");
    EXPECT_EQ(std::string("SIG") + sigabbrev_np(fatal.signal_number), fatal.name);
    EXPECT_STREQ(strsignal(fatal.signal_number), fatal.description) << fatal.name;
  }
}

// The cleanups (the terminal put back) come first, then the line naming
// the signal, then the signal's own end.
TEST_F(SignalTableDeathTest, AFatalSignalRunsTheCleanupsSaysWhichAndTakesItsCourse) {
  for (const FatalName& fatal : kFatalNames) {
    EXPECT_EXIT(
        {
          PrepareChild();
          const NotingStops noting;  // noting or not, a crash is a crash
          const Cleanup first(Say, "<first>");
          const Cleanup second(Say, "<second>");
          raise(fatal.signal_number);
          std::_Exit(0);
        },
        ::testing::KilledBySignal(fatal.signal_number),
        "^<second><first>" + FatalLinePattern(fatal) + "$")
        << fatal.name;
  }
}

// A real crash, not a raised signal: the handler still says which.
TEST_F(SignalTableDeathTest, ARealCrashSaysWhichSignalEndedIt) {
  EXPECT_EXIT(
      {
        PrepareChild();
        volatile int* nowhere = nullptr;
        *nowhere = 1;
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGSEGV), "^" + FatalLinePattern(kFatalNames[0]) + "$");
}

// Nothing would act on a note (before the terminal is taken over, after
// it is given back, a command that never waits): the stop signal ends the
// process as its usual action does, after the cleanups.
TEST_F(SignalTableDeathTest, AStopSignalNothingNotesRunsTheCleanupsAndEndsAsUsual) {
  for (int n : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGRTMIN, SIGRTMAX}) {
    EXPECT_EXIT(
        {
          PrepareChild();
          const Cleanup first(Say, "<first>");
          const Cleanup second(Say, "<second>");
          raise(n);
          std::_Exit(0);
        },
        ::testing::KilledBySignal(n), "^<second><first>$")
        << strsignal(n);
  }
}

// A stop signal ignored when the program started (nohup, a background job)
// stays ignored while nothing notes it; while something does, it is noted
// like any other.
TEST_F(SignalTableDeathTest, AStopSignalIgnoredBeforeIsOnlyNotedOrIgnored) {
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);
        PrepareChild();
        const Cleanup cleanup(Say, "<cleanup>");
        raise(SIGHUP);
        Say("carried on");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "^carried on$");
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);
        PrepareChild();
        const Cleanup cleanup(Say, "<cleanup>");
        const NotingStops noting;
        raise(SIGHUP);
        Say(TakeStopSignal() == SIGHUP ? "noted" : "not noted");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "^noted$");
}

TEST_F(SignalTableDeathTest, ADeregisteredCleanupDoesNotRunOnACrash) {
  EXPECT_EXIT(
      {
        PrepareChild();
        const Cleanup first(Say, "<first>");
        Cleanup second(Say, "<second>");
        second.Deregister();
        raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "^<first>" + FatalLinePattern(kFatalNames[0]) + "$");
}

// A printer file that reaches the file-size limit (RLIMIT_FSIZE): the write
// fails with EFBIG and the printer reports a Device fault naming its file,
// instead of SIGXFSZ killing the program with the terminal still raw.
TEST_F(SignalTableDeathTest, AWriteBeyondTheFileSizeLimitIsADeviceFault) {
  // A fixed name: the death test's child runs this test again from the
  // start, and must arrive at the same path.
  const std::string path = ::testing::TempDir() + "drillsmith_file_size_limit.prn";
  unlink(path.c_str());
  EXPECT_EXIT(
      {
        InstallSignalTable();
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = 100;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(2);
        PrintedSheets printed;
        StreamPrinter printer(StreamPrinter::Kind::kFile, path, printed);
        try {
          printer.BeginJob(PrintJob{});
          printer.Write(std::string(250, 'x'));
          printer.EndJob();
        } catch (const RunFault& fault) {
          std::fprintf(stderr, "%s: %s\n", fault.name().c_str(), fault.concerns().c_str());
          std::_Exit(0);
        }
        std::_Exit(1);  // the write went through: no limit?
      },
      ::testing::ExitedWithCode(0), std::string("^") + kDeviceFault + ": .*" + path);
  unlink(path.c_str());
}

// A pipe whose reader went away: the write fails with EPIPE instead of
// SIGPIPE ending the process.
TEST_F(SignalTableDeathTest, AWriteToAPipeWithoutAReaderFails) {
  EXPECT_EXIT(
      {
        InstallSignalTable();
        int fds[2];
        if (pipe(fds) != 0) std::_Exit(2);
        close(fds[0]);
        const bool failed = write(fds[1], "x", 1) < 0 && errno == EPIPE;
        Say(failed ? "EPIPE" : "written");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "^EPIPE$");
}

// The built program, for each of its commands, held while it waits: the
// signals of the table, and how /proc shows them taken over.
struct Masks {
  unsigned long long ignored = 0;
  unsigned long long caught = 0;
};

unsigned long long Bit(int signal_number) { return 1ull << (signal_number - 1); }

Masks MasksOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  Masks masks;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigIgn:", 0) == 0) masks.ignored = std::stoull(line.substr(7), nullptr, 16);
    if (line.rfind("SigCgt:", 0) == 0) masks.caught = std::stoull(line.substr(7), nullptr, 16);
  }
  return masks;
}

// The signals of the table that are ignored and caught in `masks`, as
// text: "ignored 1000 caught 7ff...".
std::string TableMasksText(const Masks& masks) {
  unsigned long long table = 0;
  for (const TableEntry& entry : SignalTable()) table |= Bit(entry.signal_number);
  char text[64];
  std::snprintf(text, sizeof text, "ignored %llx caught %llx", masks.ignored & table,
                masks.caught & table);
  return text;
}

bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// True while `pid` runs `binary` (it has been started: the test's own
// descriptors are closed) and has `path` open.
bool HasOpen(pid_t pid, const std::string& binary, const std::string& path) {
  std::error_code error;
  const std::string proc = "/proc/" + std::to_string(pid);
  if (std::filesystem::read_symlink(proc + "/exe", error) !=
      std::filesystem::canonical(binary, error)) {
    return false;
  }
  for (const auto& entry : std::filesystem::directory_iterator(proc + "/fd", error)) {
    if (std::filesystem::read_symlink(entry.path(), error) == path) return true;
  }
  return false;
}

void KillAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

TEST(SignalTableInTheProgram, IsTheSameForEveryCommand) {
  REQUIRE_DRILLSMITH_BINARY(binary);
  printers_test::TempDir dir;
  const std::string here = std::filesystem::canonical(dir.path()).string();
  printers_test::WriteFile(dir.PathOf("CDE.DAT"),
                           "TESTSITEThe Test School\r\nThe Test District\r\n");
  const auto settings = [&](const std::string& printer_file) {
    printers_test::WriteFile(dir.PathOf("drillsmith.toml"),
                             "printer_file = \"" + printer_file + "\"\n");
  };

  // Journal records enough for a listing longer than a small pipe holds.
  settings("sheets.prn");
  const process_test::BinaryRun made = process_test::RunBinary(
      binary, {"make", "whole", "add", "--copies", "60", "--seed", "3", "--printer", "text"},
      dir.path());
  ASSERT_TRUE(WIFEXITED(made.status) && WEXITSTATUS(made.status) == 0)
      << process_test::StatusText(made.status) << ": " << made.err;
  std::smatch number;
  ASSERT_TRUE(std::regex_search(made.out, number, std::regex("sheet # (\\d+)"))) << made.out;

  // From here on the text printer is a pipe that takes nothing.
  settings("stalled.prn");
  const printers_test::StalledPipe stalled(dir.PathOf("stalled.prn"));
  const std::string stalled_path = here + "/stalled.prn";

  std::vector<std::pair<std::string, std::string>> seen;  // command, masks
  const auto held = [&](const std::string& command, const std::vector<std::string>& args) {
    const int out = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = process_test::StartBinary(binary, args, dir.path(), out);
    close(out);
    const bool waiting = WaitUntil([&] { return HasOpen(pid, binary, stalled_path); });
    if (waiting) seen.push_back({command, TableMasksText(MasksOf(pid))});
    KillAndReap(pid);
    EXPECT_TRUE(waiting) << command << " never reached its printer";
  };
  held("make", {"make", "whole", "add", "--printer", "text"});
  held("reprint", {"reprint", number[1].str(), "--printer", "text"});
  {
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    ASSERT_GE(fcntl(out[1], F_SETPIPE_SZ, 4096), 0);
    const pid_t pid = process_test::StartBinary(binary, {"sheets"}, dir.path(), out[1]);
    close(out[1]);
    int queued = 0;
    const bool writing = WaitUntil([&] {
      return ioctl(out[0], FIONREAD, &queued) == 0 && queued >= 4096 && process_test::Alive(pid);
    });
    if (writing) seen.push_back({"sheets", TableMasksText(MasksOf(pid))});
    KillAndReap(pid);
    close(out[0]);
    EXPECT_TRUE(writing) << "sheets never filled its output pipe (" << queued << " bytes)";
  }
  {
    process_test::PtyProgram screens(binary, {}, dir.path());
    ASSERT_TRUE(screens.started());
    const bool shown = screens.WaitForText("Press RETURN");
    if (shown) seen.push_back({"the screens", TableMasksText(MasksOf(screens.pid()))});
    EXPECT_TRUE(shown) << "the title screen never came: " << screens.Errors();
  }

  Masks expected;
  for (const TableEntry& entry : SignalTable()) {
    (entry.action == Action::kIgnore ? expected.ignored : expected.caught) |=
        Bit(entry.signal_number);
  }
  ASSERT_EQ(seen.size(), 4u);
  for (const auto& [command, masks] : seen) {
    EXPECT_EQ(masks, TableMasksText(expected)) << command;
  }
}

}  // namespace
}  // namespace drillsmith::process_signals
