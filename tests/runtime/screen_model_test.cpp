// SPDX-License-Identifier: MIT
#include "runtime/screen_model.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/fault.h"
#include "support/columns.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::Padded;

// Drives a ScreenModel by printing, moving the cursor and ending lines, then reads back cells, row
// text, cursor and version. Print sends its text through PrintItems and leaves the line open by
// default, so the next print joins on; Put writes a single character code. The scrolling tests
// depend on the split between rows 1 to 24, which move up together, and row 25, which stays in
// place.
void Print(ScreenModel& screen, const std::string& text, LineEnd end = kKeepLine) {
  PrintItems(screen, {text}, end);
}

TEST(ScreenModelTest, StartsBlankWithTheCursorHome) {
  const ScreenModel screen;
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_TRUE(screen.CursorVisible());
  for (int row = 1; row <= ScreenModel::kRows; ++row) EXPECT_EQ(screen.RowText(row), Padded(""));
}

TEST(ScreenModelTest, PrintedCellsTakeTheCurrentColoursAndBlink) {
  // Foregrounds 16 to 31 are the colours 0 to 15 with blinking on: 30 is stored as 30 - 16 = 14
  // with blink set.
  const struct {
    int foreground;
    int background;
    uint8_t cell_foreground;
    bool blink;
  } kCases[] = {
      {0, 7, 0, false}, {15, 1, 15, false}, {14, 4, 14, false},
      {16, 0, 0, true}, {30, 5, 14, true},  {31, 2, 15, true},
  };
  for (const auto& c : kCases) {
    ScreenModel screen;
    screen.MoveCursor(3, 10);
    screen.SetColors(c.foreground, c.background);
    Print(screen, "AB");
    for (const int column : {10, 11}) {
      const Cell& cell = screen.At(3, column);
      EXPECT_EQ(cell.foreground, c.cell_foreground) << "colours " << c.foreground;
      EXPECT_EQ(cell.background, c.background) << "colours " << c.foreground;
      EXPECT_EQ(cell.blink, c.blink) << "colours " << c.foreground;
    }
    EXPECT_EQ(screen.RowText(3, 10, 11), "AB");
    EXPECT_EQ(screen.At(3, 12), Cell{}) << "the cell after the text is untouched";
  }
}

TEST(ScreenModelTest, ClearScreenFillsWithTheCurrentBackground) {
  ScreenModel screen;
  Print(screen, "old text");
  // The cursor leaves home first, so the checks at the end show that clearing brings it back.
  screen.MoveCursor(12, 40);
  screen.SetColors(30, 4);
  screen.ClearScreen();
  // Colour 30 would print blinking, but a cleared cell takes the base colour 30 - 16 = 14 and no
  // blink.
  const Cell blank{' ', 14, 4, false};
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      ASSERT_EQ(screen.At(row, column), blank) << "row " << row << ", column " << column;
    }
  }
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ScreenModelTest, SetColorsKeepsTheBorderUnlessGiven) {
  ScreenModel screen;
  screen.SetColors(15, 1, 1);
  EXPECT_EQ(screen.Border(), 1);
  // Without a third argument the border stays at 1, while both other colours change.
  screen.SetColors(0, 7);
  EXPECT_EQ(screen.Border(), 1);
  EXPECT_EQ(screen.Foreground(), 0);
  EXPECT_EQ(screen.Background(), 7);
}

TEST(ScreenModelTest, ColoursOutOfRangeAreAFault) {
  // Each case puts a single argument out of range and keeps the other two valid, so the fault can
  // come from that argument alone.
  const struct {
    int foreground, background, border;
  } kCases[] = {{32, 0, 1}, {-1, 0, 1}, {7, 8, 1}, {7, -1, 1}, {7, 0, 16}};
  for (const auto& c : kCases) {
    ScreenModel screen;
    EXPECT_THROW(screen.SetColors(c.foreground, c.background, c.border), RunFault)
        << c.foreground << ", " << c.background << ", " << c.border;
  }
}

TEST(ScreenModelTest, MoveCursorOffTheScreenIsAnIllegalFunctionCall) {
  // The first four cases step one past each edge of the 25 by 80 screen.
  const struct {
    int row, column;
  } kCases[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-3, 5}, {25, 81}};
  for (const auto& c : kCases) {
    ScreenModel screen;
    // The fault's name is checked too, so the call stands in a try block, and ADD_FAILURE reports
    // a position that raises no fault.
    try {
      screen.MoveCursor(c.row, c.column);
      ADD_FAILURE() << "row " << c.row << ", column " << c.column << " was accepted";
    } catch (const RunFault& fault) {
      EXPECT_EQ(fault.name(), kIllegalFunctionCall);
    }
  }
}

TEST(ScreenModelTest, MoveCursorReachesEveryCorner) {
  ScreenModel screen;
  const struct { int row, column; } kCorners[] = {{1, 1}, {1, 80}, {25, 1}, {25, 80}};
  for (const auto& c : kCorners) {
    screen.MoveCursor(c.row, c.column);
    EXPECT_EQ(screen.CursorRow(), c.row);
    EXPECT_EQ(screen.CursorColumn(), c.column);
  }
  screen.MoveCursor(7, 3, /*hide_cursor=*/true);
  EXPECT_FALSE(screen.CursorVisible());
  // MoveToColumn changes the column and keeps the row, here 7.
  screen.MoveToColumn(40);
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_EQ(screen.CursorColumn(), 40);
  EXPECT_THROW(screen.MoveToColumn(81), RunFault);
}

TEST(ScreenModelTest, EndLineGoesToTheStartOfTheNextRow) {
  ScreenModel screen;
  screen.MoveCursor(5, 30);
  Print(screen, "abc", kEndLine);
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.RowText(5, 30, 32), "abc");
}

TEST(ScreenModelTest, FullRowWrapsOnlyWhenTheNextCharacterComes) {
  ScreenModel screen;
  screen.MoveCursor(3, 1);
  // After 80 characters the cursor still reads row 3, column 80: the wrap is held back until
  // another character arrives.
  Print(screen, std::string(80, 'x'));
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorColumn(), 80);
  // The line end uses up the held wrap, so the cursor goes from row 3 to 4 and not to 5.
  screen.EndLine();
  EXPECT_EQ(screen.CursorRow(), 4) << "one line end, not two";

  // "yz" fills columns 79 and 80, so "w" triggers the wrap and lands in column 1 of row 11, even
  // though it comes from a separate print call.
  screen.MoveCursor(10, 79);
  Print(screen, "yz");
  Print(screen, "w");
  EXPECT_EQ(screen.RowText(10, 79, 80), "yz");
  EXPECT_EQ(screen.RowText(11, 1, 1), "w");
}

// Fills rows 1 to 24 with their own numbers, as "row 1", "row 2", ...
void NumberRows(ScreenModel& screen) {
  for (int row = 1; row <= ScreenModel::kScrollRows; ++row) {
    screen.MoveCursor(row, 1);
    // The line stays open, because a line end on row 24 would scroll "row 1" away.
    Print(screen, "row " + std::to_string(row));
  }
}

TEST(ScreenModelTest, LineEndOnRow24ScrollsRowsOneTo24) {
  ScreenModel screen;
  NumberRows(screen);
  screen.MoveCursor(25, 1);
  Print(screen, "status");
  // The colours change after the rows are printed, so background 7 on row 24 can come only from
  // the scroll.
  screen.SetColors(0, 7);
  screen.MoveCursor(24, 10);
  screen.EndLine();

  // Every row now holds the text of the row below it; "row 1" is gone.
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(screen.RowText(row), Padded("row " + std::to_string(row + 1)));
  }
  EXPECT_EQ(screen.RowText(24), Padded(""));
  EXPECT_EQ(screen.At(24, 1).background, 7) << "the new row takes the current background";
  EXPECT_EQ(screen.RowText(25), Padded("status"));
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ScreenModelTest, WrapOnRow24Scrolls) {
  ScreenModel screen;
  NumberRows(screen);
  screen.MoveCursor(24, 79);
  // "a" and "b" fill columns 79 and 80 of row 24. "c" then wraps, which scrolls first: "row 24"
  // with "ab" moves to row 23 and "c" starts the new row 24.
  for (const char c : std::string("abc")) screen.Put(static_cast<uint8_t>(c));
  EXPECT_EQ(screen.RowText(23), Padded(At({{1, "row 24"}, {79, "ab"}})));
  EXPECT_EQ(screen.RowText(24), Padded("c"));
  EXPECT_EQ(screen.RowText(1), Padded("row 2"));
}

TEST(ScreenModelTest, Row25NeverScrolls) {
  ScreenModel screen;
  NumberRows(screen);
  screen.MoveCursor(25, 1);
  // A line end on row 25 returns to column 1 of the same row and moves no other row.
  Print(screen, "bottom", kEndLine);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.RowText(1), Padded("row 1"));
  EXPECT_EQ(screen.RowText(24), Padded("row 24"));
  EXPECT_EQ(screen.RowText(25), Padded("bottom"));
}

TEST(ScreenModelTest, EraseBackBlanksTheCellBeforeTheCursor) {
  ScreenModel screen;
  screen.MoveCursor(2, 5);
  screen.SetColors(31, 1);
  Print(screen, "ab");
  // "ab" stands in columns 5 and 6 with the cursor at 7. Erasing steps back to 6 and blanks that
  // cell in base colour 31 - 16 = 15, without the blink.
  screen.EraseBack();
  EXPECT_EQ(screen.CursorColumn(), 6);
  EXPECT_EQ(screen.At(2, 6), (Cell{' ', 15, 1, false}));
  EXPECT_EQ(screen.RowText(2, 5, 5), "a");

  // In column 1 there is nothing to erase on the row, and the cursor does not climb to the row
  // above.
  screen.MoveCursor(3, 1);
  screen.EraseBack();
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ScreenModelTest, RowTextShowsTheCodePageGlyphs) {
  ScreenModel screen;
  for (const uint8_t code : {220, 223, 246, 1, 65}) screen.Put(code);
  EXPECT_EQ(screen.RowText(1, 1, 5), "▄▀÷☺A");
}

TEST(ScreenModelTest, VersionGrowsWithEveryVisibleChange) {
  ScreenModel screen;
  uint64_t version = screen.Version();
  // Each call also stores the version it saw, so the next check covers just the step in between.
  // Call it once per step.
  const auto changed = [&] {
    const bool grew = screen.Version() > version;
    version = screen.Version();
    return grew;
  };
  screen.Put('a');
  EXPECT_TRUE(changed());
  screen.MoveCursor(2, 2);
  EXPECT_TRUE(changed());
  screen.SetColors(7, 0, 1);
  EXPECT_TRUE(changed());
  screen.SetCursorVisible(false);
  EXPECT_TRUE(changed());
  screen.ClearScreen();
  EXPECT_TRUE(changed());
  screen.EndLine();
  EXPECT_TRUE(changed());
}

}  // namespace
}  // namespace drillsmith
