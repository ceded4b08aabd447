#include "platform/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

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

INSTANTIATE_TEST_SUITE_P(StopSignals, StopSignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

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
  EXPECT_EXIT(
      {
        Prepare();
        raise(SIGTERM);
        raise(SIGTERM);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "<terminal restored>");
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

}  // namespace
}  // namespace drillsmith::terminal
