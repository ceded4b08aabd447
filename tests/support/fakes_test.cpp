// SPDX-License-Identifier: MIT
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "runtime/fault.h"

namespace drillsmith::testing {
namespace {

// Checks the fakes themselves, since a wrong clock or keyboard would mislead the tests built on
// them. The keyboard tests call Wait directly with a queue of their own, then compare three
// things: the result, the virtual time that passed and the bytes delivered. Taken empties the
// queue as it reads it, so each check sees just the keys that came since the one before. The other
// tests cover the printer's failure, the order of random values, line splitting and the file
// reader.
std::string Taken(std::deque<uint8_t>& queue) {
  std::string keys(queue.begin(), queue.end());
  queue.clear();
  return keys;
}

TEST(VirtualClockTest, WrapsAtMidnightAndKeepsTheTotal) {
  VirtualClock clock(86399.5);
  clock.Advance(1);
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 0.5);
  // Two whole days vanish from the time of day, 0.5 + 3 = 3.5, but stay in the total, 1 + 172803 =
  // 172804.
  clock.Advance(86400 * 2 + 3);
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 3.5);
  EXPECT_DOUBLE_EQ(clock.Elapsed(), 86400 * 2 + 4);
  clock.Advance(-5);
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 3.5) << "time never goes back";
}

TEST(ScriptedKeyboardTest, TypedKeysWaitForAReaderAndSkipPauses) {
  VirtualClock clock;
  ScriptedKeyboard keys(clock);
  keys.Type("ab", 2);
  std::deque<uint8_t> queue;
  EXPECT_FALSE(keys.Wait(10, queue)) << "a pause does not receive typed keys";
  EXPECT_EQ(clock.Elapsed(), 10);
  EXPECT_FALSE(keys.Wait(0, queue));
  EXPECT_TRUE(queue.empty());
  // The unlimited wait starts at 10, so the delay of 2 ends it at 12.
  EXPECT_TRUE(keys.Wait(-1, queue));
  EXPECT_EQ(clock.Elapsed(), 12) << "the delay counts from the start of the wait";
  EXPECT_EQ(Taken(queue), "ab");
}

TEST(ScriptedKeyboardTest, TimedKeysGoDownAfterThePreviousKeyWhateverTheProgramDoes) {
  VirtualClock clock;
  ScriptedKeyboard keys(clock);
  keys.PressAfter(1, "a").PressAfter(2, "b").PressAfter(0, "c");
  std::deque<uint8_t> queue;
  EXPECT_TRUE(keys.Wait(5, queue));  // cut short by "a"
  EXPECT_EQ(clock.Elapsed(), 1);
  EXPECT_EQ(Taken(queue), "a");
  // "a" went down at 1, so this pause ends at 2.5, half a second before "b".
  EXPECT_FALSE(keys.Wait(1.5, queue));  // "b" is due at 3
  EXPECT_TRUE(keys.Wait(-1, queue));
  EXPECT_EQ(clock.Elapsed(), 3);
  EXPECT_EQ(Taken(queue), "b");
  // "c" has no delay after "b", so it is already due at 3. The poll queues it but returns false.
  EXPECT_FALSE(keys.Wait(0, queue)) << "a key that went down earlier does not end a wait";
  EXPECT_EQ(Taken(queue), "c");
  EXPECT_EQ(keys.PendingEvents(), 0u);
}

TEST(ScriptedKeyboardTest, KeysThatWentDownWhileBusyAreQueuedWithoutWaiting) {
  VirtualClock clock;
  ScriptedKeyboard keys(clock);
  keys.PressAfter(1, "a").PressAfter(1, "b");
  clock.Advance(5);  // the program computes for five seconds
  std::deque<uint8_t> queue;
  // "a" was due at 1 and "b" at 2, both before the clock reached 5. They are queued at once, and
  // the empty script lets the pause run from 5 to 7.
  EXPECT_FALSE(keys.Wait(2, queue)) << "the pause runs its full time";
  EXPECT_EQ(Taken(queue), "ab");
  EXPECT_EQ(clock.Elapsed(), 7);
}

TEST(ScriptedKeyboardTest, UsedUpScriptEndsAWaitForAKeyButNotAPause) {
  VirtualClock clock;
  ScriptedKeyboard keys(clock);
  std::deque<uint8_t> queue;
  EXPECT_FALSE(keys.Wait(4, queue));
  EXPECT_EQ(clock.Elapsed(), 4);
  // Without the exception this wait would have no end, and the test would hang.
  EXPECT_THROW(keys.Wait(-1, queue), ScriptExhausted);
}

TEST(ScriptedKeyboardTest, CtrlCBreaksTheRun) {
  VirtualClock clock;
  ScriptedKeyboard keys(clock);
  keys.Type("\x03");
  std::deque<uint8_t> queue;
  EXPECT_THROW(keys.Wait(-1, queue), BreakRequested);
}

TEST(MemoryPrinterTest, KeepsBytesUntilToldToFail) {
  MemoryPrinter printer;
  printer.FailAfterWrites(2, kOutOfPaper);
  printer.Write("one\r\n");
  printer.Write("two\r\n");
  try {
    printer.Write("three\r\n");
    // Reached only if nothing was thrown; without it the test would pass silently.
    ADD_FAILURE() << "the third write was taken";
  } catch (const RunFault& fault) {
    EXPECT_EQ(fault.name(), kOutOfPaper);
  }
  // The refused write must leave no trace in the bytes or the count.
  EXPECT_EQ(printer.bytes(), "one\r\ntwo\r\n");
  EXPECT_EQ(printer.writes(), 2);
}

TEST(ScriptedRandomTest, GivesFedValuesThenTheSeededSequence) {
  ScriptedRandom random;
  random.Seed(42);
  random.Feed({0.25f, 0.75f});
  SeededRandom reference(42);
  EXPECT_EQ(random.Fraction(), 0.25f);
  EXPECT_EQ(random.Fraction(), 0.75f);
  // The two fed values must not use up any of the seeded ones, so a fresh generator with the same
  // seed agrees from its first value.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(random.Fraction(), reference.Fraction());
  EXPECT_EQ(random.seeds(), std::vector<uint32_t>{42});
}

TEST(PrintedLinesTest, SplitsAtEveryLineEnd) {
  EXPECT_EQ(PrintedLines(""), std::vector<std::string>{});
  // The empty line between two CR LF pairs is kept, but the final CR LF starts no further line.
  EXPECT_EQ(PrintedLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(PrintedLines("a\r\nopen"), (std::vector<std::string>{"a", "open"}));
  EXPECT_EQ(PrintedLines("\x0c\r\n"), std::vector<std::string>{"\x0c"});
}

TEST(MemoryFileReaderTest, HoldsFilesByNameAndRefusesAsTold) {
  MemoryFileReader files("/srv/classroom");
  // The length is given because a plain literal would end at the zero byte and hold just "A".
  files.Put("CDE.DAT", std::string("A\0B", 3));
  files.Refuse("drillsmith.toml", kBadFileData, "is a named pipe, not a regular file");
  EXPECT_EQ(files.Read("CDE.DAT"), std::string("A\0B", 3));
  EXPECT_EQ(files.Read("cde.dat"), std::nullopt);  // names are exact
  try {
    files.Read("drillsmith.toml");
    ADD_FAILURE() << "no fault";
  } catch (const RunFault& fault) {
    EXPECT_EQ(fault.name(), kBadFileData);
    EXPECT_EQ(fault.concerns(),
              "drillsmith.toml in directory /srv/classroom is a named pipe, not a regular file");
  }
  EXPECT_EQ(files.Where("CDE.DAT"), "CDE.DAT in directory /srv/classroom");
  // Failed reads are listed as well, in the order they were tried.
  EXPECT_EQ(files.reads(), (std::vector<std::string>{"CDE.DAT", "cde.dat", "drillsmith.toml"}));
  // A second Put under the same name replaces the first.
  files.Put("CDE.DAT", "replaced");
  EXPECT_EQ(files.Read("CDE.DAT"), "replaced");
}

}  // namespace
}  // namespace drillsmith::testing
