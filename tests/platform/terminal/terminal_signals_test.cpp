// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/process_signals.h"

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

// Leaves the test process's signals as they were before the test.
void GiveBackEverything() {
  RemoveSignalHandlers();
  process_signals::RemoveSignalTable();
}

class StopSignalTest : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { GiveBackEverything(); }
};

// While the terminal is taken over, a stop signal is only noted, for the
// backend to act on while it waits.
TEST_P(StopSignalTest, IsNotedAndTakenOnce) {
  InstallSignalHandlers();
  EXPECT_EQ(TakeStopSignal(), 0);
  raise(GetParam());
  EXPECT_EQ(TakeStopSignal(), GetParam());
  EXPECT_EQ(TakeStopSignal(), 0);
}

// Given back, the terminal no longer has stop signals noted: a note not
// yet taken is forgotten.
TEST(TerminalStopNotes, AGivenBackTerminalForgetsTheNote) {
  InstallSignalHandlers();
  InstallSignalHandlers();  // a second install holds no second note
  raise(SIGTERM);
  RemoveSignalHandlers();
  EXPECT_EQ(TakeStopSignal(), 0);
  GiveBackEverything();
}

bool SuspendSignalIs(void (*handler)(int)) {
  struct sigaction current;
  return sigaction(SIGTSTP, nullptr, &current) == 0 && current.sa_handler == handler;
}

bool SuspendSignalIsCaught() {
  struct sigaction current;
  return sigaction(SIGTSTP, nullptr, &current) == 0 && current.sa_handler != SIG_DFL &&
         current.sa_handler != SIG_IGN;
}

// While the terminal is taken over, SIGTSTP from outside only asks for a
// suspension, which the backend takes at its next wait; given back, the
// signal has its action from before.
TEST(TerminalSuspendSignal, IsNotedWhileTheTerminalIsTakenOver) {
  ASSERT_TRUE(SuspendSignalIs(SIG_DFL));
  InstallSignalHandlers();
  ASSERT_TRUE(SuspendSignalIsCaught()) << "raising it now would stop the tests";
  EXPECT_FALSE(TakeSuspendSignal());
  raise(SIGTSTP);
  EXPECT_TRUE(TakeSuspendSignal());
  EXPECT_FALSE(TakeSuspendSignal()) << "taken once";
  raise(SIGTSTP);
  GiveBackEverything();
  EXPECT_TRUE(SuspendSignalIs(SIG_DFL));
  EXPECT_FALSE(TakeSuspendSignal()) << "a request nothing will act on is forgotten";
}

// Ignored from the start (no shell could continue the program), it stays
// ignored.
TEST(TerminalSuspendSignal, AnIgnoredOneStaysIgnored) {
  struct sigaction ignore = {}, before;
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGTSTP, &ignore, &before), 0);
  InstallSignalHandlers();
  EXPECT_TRUE(SuspendSignalIs(SIG_IGN));
  GiveBackEverything();
  EXPECT_TRUE(SuspendSignalIs(SIG_IGN));
  sigaction(SIGTSTP, &before, nullptr);
}

INSTANTIATE_TEST_SUITE_P(StopSignals, StopSignalTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
                                           SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR,
                                           SIGRTMIN, SIGRTMIN + 5, SIGRTMAX));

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
      ::testing::KilledBySignal(SIGSEGV),
      "^<terminal restored>drillsmith: ended by signal SIGSEGV \\(Segmentation fault\\)\n$");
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
      ::testing::KilledBySignal(SIGSEGV),
      "^\\[drillsmith: ended by signal SIGSEGV \\(Segmentation fault\\)\n$");
}

}  // namespace
}  // namespace drillsmith::terminal
