#include "platform/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/printers/stream_printer.h"
#include "runtime/fault.h"
#include "runtime/services.h"

namespace drillsmith::terminal {
namespace {

struct PaddingCase {
  const char* capability;
  const char* bytes;
};

TEST(TerminfoBytesTest, DropsPaddingMarksOnly) {
  const PaddingCase kCases[] = {
      {"\x1b[?1049l", "\x1b[?1049l"},
      {"\x1b[0m$<2>", "\x1b[0m"},
      {"$<5*/>\x1b[H\x1b[2J$<50>", "\x1b[H\x1b[2J"},
      {"\x1b[?25h$<1.5*>", "\x1b[?25h"},
      {"price $<x>", "price $<x>"},  // not padding: kept
      {"open $<", "open $<"},
      {"", ""},
  };
  for (const PaddingCase& c : kCases) EXPECT_EQ(TerminfoBytes(c.capability), c.bytes);
}

class StopSignalTest : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { RemoveSignalHandlers(); }
};

// A stop signal is only noted, for the backend to act on while it waits.
TEST_P(StopSignalTest, IsNotedAndTakenOnce) {
  InstallSignalHandlers();
  EXPECT_EQ(TakeStopSignal(), 0);
  raise(GetParam());
  EXPECT_EQ(TakeStopSignal(), GetParam());
  EXPECT_EQ(TakeStopSignal(), 0);
}

INSTANTIATE_TEST_SUITE_P(StopSignals, StopSignalTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
                                           SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR,
                                           SIGRTMIN, SIGRTMIN + 5, SIGRTMAX));

// What the handlers leave in place of each signal's usual action.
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
// crash signal gets a handler that gives the terminal back, SIGXFSZ is
// ignored. The signals whose usual action is to be ignored, to stop or to
// continue keep it.
TEST(SignalHandlersTest, EverySignalThatWouldEndTheProcessIsTakenCareOf) {
  // SIGPIPE: main ignores it for the whole run.
  const int kLeftAlone[] = {SIGKILL,  SIGSTOP, SIGCHLD, SIGCONT, SIGURG,
                            SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE};
  InstallSignalHandlers();
  for (int n = 1; n <= SIGRTMAX; ++n) {
    // Between SIGSYS and SIGRTMIN lie the C library's own signals.
    if (n > SIGSYS && n < SIGRTMIN) continue;
    if (std::find(std::begin(kLeftAlone), std::end(kLeftAlone), n) != std::end(kLeftAlone)) {
      continue;
    }
    const Disposition d = DispositionOf(n);
    if (n == SIGXFSZ) {
      EXPECT_TRUE(d.ignored) << "SIGXFSZ";
    } else {
      EXPECT_TRUE(d.caught) << "signal " << n << " (" << strsignal(n) << ")";
    }
  }
  RemoveSignalHandlers();
  EXPECT_FALSE(DispositionOf(SIGQUIT).caught);
  EXPECT_FALSE(DispositionOf(SIGXFSZ).ignored);
  EXPECT_FALSE(DispositionOf(SIGRTMAX).caught);
}

int g_own_handler_calls = 0;
void OwnHandler(int) { ++g_own_handler_calls; }

TEST(SignalHandlersTest, RemovingPutsThePreviousHandlersBack) {
  struct sigaction own = {};
  own.sa_handler = OwnHandler;
  struct sigaction before;
  ASSERT_EQ(sigaction(SIGTERM, &own, &before), 0);
  InstallSignalHandlers();
  InstallSignalHandlers();  // a second install must not take ours as "previous"
  RemoveSignalHandlers();
  g_own_handler_calls = 0;
  raise(SIGTERM);
  EXPECT_EQ(g_own_handler_calls, 1);
  EXPECT_EQ(TakeStopSignal(), 0);
  sigaction(SIGTERM, &before, nullptr);
}

// The death tests run in a child process: the handlers end it.
class SignalHandlersDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  static void Prepare() {
    InstallSignalHandlers();
    SetEmergencyRestore(STDERR_FILENO, "<terminal restored>", STDERR_FILENO, nullptr);
  }
};

TEST_F(SignalHandlersDeathTest, ASecondStopSignalRestoresAndExitsAtOnce) {
  const struct {
    int first, second;
  } kCases[] = {{SIGTERM, SIGTERM}, {SIGQUIT, SIGQUIT}, {SIGUSR1, SIGALRM}, {SIGINT, SIGXCPU}};
  for (const auto& c : kCases) {
    EXPECT_EXIT(
        {
          Prepare();
          raise(c.first);
          raise(c.second);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(128 + c.second), "<terminal restored>")
        << strsignal(c.first) << ", then " << strsignal(c.second);
  }
}

TEST_F(SignalHandlersDeathTest, ACrashRestoresTheTerminalAndStillCrashes) {
  EXPECT_EXIT(
      {
        Prepare();
        raise(SIGSEGV);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGSEGV), "<terminal restored>");
}

TEST_F(SignalHandlersDeathTest, ATrapRestoresTheTerminalAndStillEndsTheProcess) {
  EXPECT_EXIT(
      {
        Prepare();
        raise(SIGTRAP);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGTRAP), "<terminal restored>");
}

TEST_F(SignalHandlersDeathTest, AnAbortRestoresTheTerminalAndStillAborts) {
  EXPECT_EXIT(
      {
        Prepare();
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "<terminal restored>");
}

TEST_F(SignalHandlersDeathTest, NothingIsWrittenOnceTheTerminalIsBack) {
  EXPECT_EXIT(
      {
        Prepare();
        ClearEmergencyRestore();
        if (write(STDERR_FILENO, "[", 1) != 1) std::_Exit(3);
        raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "^\\[$");
}

// A printer file that reaches the file-size limit (RLIMIT_FSIZE): the write
// fails with EFBIG and the printer reports a Device fault naming its file,
// instead of SIGXFSZ killing the program with the terminal still raw.
TEST_F(SignalHandlersDeathTest, AWriteBeyondTheFileSizeLimitIsADeviceFault) {
  // A fixed name: the death test's child runs this test again from the
  // start, and must arrive at the same path.
  const std::string path = ::testing::TempDir() + "drillsmith_file_size_limit.prn";
  unlink(path.c_str());
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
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

}  // namespace
}  // namespace drillsmith::terminal
