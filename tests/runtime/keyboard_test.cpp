// SPDX-License-Identifier: MIT
#include "runtime/keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/line_entry.h"
#include "support/columns.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::Padded;
using testing::TestRig;

// Checks how single keys are taken from the keyboard and how line entry is built on top of that.
// Each test sets up a rig, schedules keys on its fake clock, makes the calls and then compares the
// keys returned, the keys still queued or the time that passed. Polling returns at once, waiting
// moves the clock to the next key, and a pause ends at its full time or at a newly arriving key.
// The line entry tests also check the echo and the cursor on the screen.
TEST(PollKeyTest, EmptyQueueGivesEmptyTextAtOnce) {
  TestRig rig;
  rig.keys.PressAfter(5, "a");
  EXPECT_EQ(rig.keyboard.PollKey(), "");
  EXPECT_EQ(rig.clock.Elapsed(), 0) << "polling must not let time pass";
}

TEST(PollKeyTest, TakesQueuedKeysOldestFirst) {
  TestRig rig;
  rig.keys.PressAfter(0, "ab");
  EXPECT_EQ(rig.keyboard.PollKey(), "a");
  EXPECT_EQ(rig.keyboard.PollKey(), "b");
  EXPECT_EQ(rig.keyboard.PollKey(), "");
}

TEST(PollKeyTest, KeyWithoutACharacterIsZeroAndItsScanCodeTogether) {
  TestRig rig;
  // The up arrow, then Alt+D, whose scan code 32 is the code of a space:
  // polled, it is one key of two characters, never a space.
  rig.keys.PressAfter(0, std::string("\0H\0 x", 5));
  EXPECT_EQ(rig.keyboard.PollKey(), std::string("\0H", 2));
  EXPECT_EQ(rig.keyboard.PollKey(), std::string("\0 ", 2));
  EXPECT_EQ(rig.keyboard.PollKey(), "x");
  EXPECT_EQ(rig.keyboard.PollKey(), "");
}

// One key press takes two WaitKey calls here, while PollKey hands over both characters in a single
// call.
TEST(WaitKeyTest, KeyWithoutACharacterIsReadAsZeroThenItsScanCode) {
  TestRig rig;
  rig.keys.Type(std::string("\0H", 2));
  EXPECT_EQ(rig.keyboard.WaitKey(), std::string(1, '\0'));
  EXPECT_EQ(rig.keyboard.WaitKey(), "H");
}

TEST(WaitKeyTest, WaitsForTheNextKeyAndTakesOneAtATime) {
  TestRig rig;
  // The "q" comes at 2 and "xy" 3 later, at 2 + 3 = 5. Both letters are queued by then, so the
  // third wait takes no time.
  rig.keys.PressAfter(2, "q").Type("xy", 3);
  EXPECT_EQ(rig.keyboard.WaitKey(), "q");
  EXPECT_EQ(rig.clock.Elapsed(), 2);
  EXPECT_EQ(rig.keyboard.WaitKey(), "x");
  EXPECT_EQ(rig.clock.Elapsed(), 5);
  EXPECT_EQ(rig.keyboard.WaitKey(), "y");
  EXPECT_EQ(rig.clock.Elapsed(), 5);
}

TEST(WaitUntilQueuedTest, LeavesTheKeyQueued) {
  TestRig rig;
  rig.keys.Type("k", 1.5);
  EXPECT_FALSE(rig.keyboard.HasQueued());
  rig.keyboard.WaitUntilQueued();
  EXPECT_TRUE(rig.keyboard.HasQueued());
  EXPECT_EQ(rig.clock.Elapsed(), 1.5);
  // Taking the key only now proves that neither HasQueued nor WaitUntilQueued removed it.
  EXPECT_EQ(rig.keyboard.PollKey(), "k");
}

TEST(PauseOrKeyTest, RunsItsFullTimeWithoutKeys) {
  TestRig rig;
  rig.keyboard.PauseOrKey(3);
  EXPECT_EQ(rig.clock.Elapsed(), 3);
  EXPECT_EQ(rig.keyboard.PollKey(), "");
}

TEST(PauseOrKeyTest, KeyPressEndsItAndStaysQueued) {
  TestRig rig;
  rig.keys.PressAfter(1, "2");
  rig.keyboard.PauseOrKey(3);
  EXPECT_EQ(rig.clock.Elapsed(), 1);
  EXPECT_EQ(rig.keyboard.PollKey(), "2");
  EXPECT_EQ(rig.keyboard.PollKey(), "");
}

// Only a key that arrives during the pause may cut it short. If an already queued key counted, one
// early press would skip each later pause until something read it.
TEST(PauseOrKeyTest, KeyQueuedBeforeThePauseDoesNotEndIt) {
  TestRig rig;
  rig.keys.PressAfter(0.5, "x");
  rig.keyboard.PauseOrKey(1);  // ended by the key after half a second
  // The rest of the test means something only if "x" is already queued at this point, so a wrong
  // time stops it here.
  ASSERT_EQ(rig.clock.Elapsed(), 0.5);
  rig.keyboard.PauseOrKey(3);
  // The second pause runs in full after the first: 0.5 + 3 = 3.5.
  EXPECT_EQ(rig.clock.Elapsed(), 3.5);
  EXPECT_EQ(rig.keyboard.PollKey(), "x");
}

TEST(PauseOrKeyTest, KeyPressedAfterThePauseIsLeftForLater) {
  TestRig rig;
  rig.keys.PressAfter(4, "z");
  rig.keyboard.PauseOrKey(3);
  EXPECT_EQ(rig.clock.Elapsed(), 3);
  // The clock stands at 3 and the key is due at 4, so polling finds nothing; the wait below then
  // moves the clock on to 4.
  EXPECT_EQ(rig.keyboard.PollKey(), "");
  EXPECT_EQ(rig.keyboard.WaitKey(), "z");
  EXPECT_EQ(rig.clock.Elapsed(), 4);
}

// Line entry at row 5, column 10 in yellow on red.
struct LineEntry {
  // The rig is declared further down but is already constructed when this body runs, as members
  // are initialised before the constructor body.
  LineEntry() {
    rig.screen.MoveCursor(5, 10);
    rig.screen.SetColors(14, 4);
  }
  TestRig rig;
};

TEST(ReadLineTextTest, EchoesInTheCurrentColoursAndEndsTheLine) {
  LineEntry entry;
  entry.rig.keys.Type("12\r");
  EXPECT_EQ(ReadLineText(entry.rig.screen, entry.rig.keyboard), "12");
  EXPECT_EQ(entry.rig.screen.RowText(5), Padded(At({{10, "12"}})));
  EXPECT_EQ(entry.rig.screen.At(5, 10), (Cell{'1', 14, 4, false}));
  EXPECT_EQ(entry.rig.screen.At(5, 11), (Cell{'2', 14, 4, false}));
  EXPECT_EQ(entry.rig.screen.CursorRow(), 6);
  // Enter moves to column 1 of the next row, not back to column 10 where the entry began.
  EXPECT_EQ(entry.rig.screen.CursorColumn(), 1);
}

TEST(ReadLineTextTest, EditingKeys) {
  const struct {
    // A std::string, because the left arrow case contains a zero byte that would end a C string
    // early.
    std::string keys;
    std::string entry;
    std::string shown;  // from column 10
  } kCases[] = {
      {"\r", "", ""},
      {"13\b2\r", "12", "12"},
      {"\b\b7\r", "7", "7"},  // nothing to take back
      {"abc\b\b\b\r", "", ""},
      {"99\x1b"
       "4\r",
       "4", "4"},                               // Esc clears the entry
      {std::string("1\0K2\r", 5), "12", "12"},  // the left arrow is ignored
      {"a b\r", "a b", "a b"},
  };
  for (const auto& c : kCases) {
    // A fresh rig for each case keeps the screen, cursor and queued keys of one case out of the
    // next.
    LineEntry entry;
    entry.rig.keys.Type(c.keys);
    EXPECT_EQ(ReadLineText(entry.rig.screen, entry.rig.keyboard), c.entry);
    // Comparing the whole row catches characters left behind by Backspace or Esc: after "13\b2"
    // the row must show just "12".
    EXPECT_EQ(entry.rig.screen.RowText(5), Padded(At({{10, c.shown}})));
  }
}

TEST(ReadLineTextTest, KeepsTheCursorVisibilityItFound) {
  LineEntry entry;
  entry.rig.screen.SetCursorVisible(false);
  entry.rig.keys.Type("x\r");
  ReadLineText(entry.rig.screen, entry.rig.keyboard);
  EXPECT_FALSE(entry.rig.screen.CursorVisible());
}

TEST(ReadLineNumberTest, ReadsNumbersAndEmptyAsZero) {
  const struct {
    const char* keys;
    float value;
  } kCases[] = {{"\r", 0}, {"12\r", 12}, {" 12 \r", 12}, {"-3\r", -3}, {"4.5\r", 4.5f}};
  // The expected values are all exactly representable as floats, so plain equality is enough
  // below.
  for (const auto& c : kCases) {
    LineEntry entry;
    entry.rig.keys.Type(c.keys);
    EXPECT_EQ(ReadLineNumber(entry.rig.screen, entry.rig.keyboard), c.value) << c.keys;
    EXPECT_EQ(entry.rig.screen.CursorRow(), 6);
  }
}

// A refused entry stays visible on row 5, the message takes row 6, and the retry starts at column
// 1 of row 7. Its Enter then leaves the cursor on row 8.
TEST(ReadLineNumberTest, NotANumberIsAnsweredWithRedoFromStart) {
  for (const char* bad : {"12abc", "1,2", "-"}) {
    LineEntry entry;
    // Both entries are scheduled up front, because the single ReadLineNumber call below reads the
    // bad one and the retry before it returns.
    entry.rig.keys.Type(std::string(bad) + "\r").Type("7\r");
    EXPECT_EQ(ReadLineNumber(entry.rig.screen, entry.rig.keyboard), 7) << bad;
    EXPECT_EQ(entry.rig.screen.RowText(5), Padded(At({{10, bad}})));
    EXPECT_EQ(entry.rig.screen.RowText(6), Padded("Redo from start"));
    EXPECT_EQ(entry.rig.screen.RowText(7), Padded("7"));
    EXPECT_EQ(entry.rig.screen.CursorRow(), 8);
  }
}

}  // namespace
}  // namespace drillsmith
