// SPDX-License-Identifier: MIT
// The job screens: operation bar, progress box, printer prompt with the
// time taken (across midnight too) and the three status lines, cell for
// cell on a white-on-blue job screen.
#include "worksheet/job_screens.h"

#include <gtest/gtest.h>

#include <string>

#include "screens/screen_checks.h"
#include "runtime/number_text.h"
#include "runtime/random_draws.h"
#include "runtime/screen_routines.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using screens_test::ColourRow;
using screens_test::Paint;
using screens_test::ScreenRow;
using testing::TestRig;

// A cleared job screen, white on blue, as every job starts.
void JobScreen(ScreenModel& screen) {
  // The colours go first because the clear fills the screen with the current ones; the tests below
  // count on this when they expect 'w' in cells that nothing has drawn on.
  ColorWhiteOnBlue(screen);
  screen.ClearScreen();
}

TEST(OperationBar, OperationsInYellowOnRedAndTheKindInBlackOnWhite) {
  const struct {
    const char* kind;
    // The name starts at column 64 with one space on each side, so "WHOLE NUMBERS" (13 letters)
    // takes 15 columns and ends at 64 + 15 - 1 = 78.
    int last_column;  // of the kind name and its spaces
  } kCases[] = {
      {"WHOLE NUMBERS", 78},  // two red columns remain
      {"INTEGERS", 73},
      {"DECIMALS", 73},
      {"FRACTIONS", 74},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    JobScreen(rig.screen);
    OperationBar(rig.screen, c.kind);
    EXPECT_EQ(rig.screen.RowText(1),
              ScreenRow({{1, "   1. Add   2. Subtract   3. Multiply   4. Divide   5. Menu    "},
                         {64, " " + std::string(c.kind) + " "}}))
        << c.kind;
    EXPECT_EQ(ColourRow(rig.screen, 1), Paint('r', {{64, c.last_column, 'k'}})) << c.kind;
    EXPECT_EQ(ColourRow(rig.screen, 2), Paint('w')) << c.kind;
    // These are the colours the next text will be written in, which the cells of row 1 cannot
    // show: the black on white of the kind's name must not stay in force.
    EXPECT_EQ(rig.screen.Foreground(), 14) << c.kind;  // left in yellow on red
    EXPECT_EQ(rig.screen.Background(), 4) << c.kind;
  }
}

TEST(WorkingBox, RedBoxWithABlinkingWorking) {
  TestRig rig;
  JobScreen(rig.screen);
  WorkingBox(rig.screen);
  const ScreenModel& s = rig.screen;
  // Rows 13 and 20 lie just outside the box and must keep the job screen's blue, which pins its
  // height to rows 14 to 19.
  for (int row = 13; row <= 20; ++row) {
    std::string text = ScreenRow();
    std::string colours = Paint('w');
    if (row >= 14 && row <= 19) colours = Paint('w', {{20, 58, 'r'}});
    if (row == 16) {
      text = ScreenRow({{34, " WORKING... "}});
      // The blinking span covers only the 12 characters of the text, columns 34 to 45, and comes
      // after the box's span because it has to win where the two overlap.
      colours = Paint('w', {{20, 58, 'r'}, {34, 45, 'R'}});
    }
    EXPECT_EQ(s.RowText(row), text) << "row " << row;
    EXPECT_EQ(ColourRow(s, row), colours) << "row " << row;
  }
}

// The prompt's row 16 text fills columns 28 to 49, so it has to replace both the characters and
// the blink that the working box left in columns 34 to 45.
TEST(PrinterPrompt, DrawnOverTheProgressBox) {
  TestRig rig;
  JobScreen(rig.screen);
  // The start is read before the clock moves on, so the 5 seconds advanced below are exactly what
  // row 18 reports.
  const int32_t start = RoundToWhole(ClockSeconds(rig.ctx));
  WorkingBox(rig.screen);
  rig.clock.Advance(5);
  PrinterPrompt(rig.ctx, start);
  const ScreenModel& s = rig.screen;

  const struct {
    int row;
    std::string text;
    std::string colours;
  } kRows[] = {
      {13, ScreenRow(), Paint('w')},
      {14, ScreenRow(), Paint('w', {{20, 58, 'r'}})},
      {15, ScreenRow({{23, " Make sure your printer is on... "}}), Paint('w', {{20, 58, 'r'}})},
      {16, ScreenRow({{28, " then press SPACE BAR "}}), Paint('w', {{20, 58, 'r'}})},
      {17, ScreenRow({{28, "  or <ESC> to abort   "}}), Paint('w', {{20, 58, 'r'}})},
      {18, ScreenRow({{29, " Time:  5  seconds "}}), Paint('w', {{20, 58, 'r'}, {29, 47, 'k'}})},
      {19, ScreenRow(), Paint('w', {{20, 58, 'r'}})},
      {20, ScreenRow(), Paint('w')},
  };
  for (const auto& r : kRows) {
    EXPECT_EQ(s.RowText(r.row), r.text) << "row " << r.row;
    EXPECT_EQ(ColourRow(s, r.row), r.colours) << "row " << r.row;
  }
}

// Across midnight the clock restarts at 0, so a start of 86395 and a prompt at 5 give -86390, and
// a day of 86400 seconds brings that to 10. A start rounded up from 28800.6 to 28801 is also ahead
// of the clock, at 28800.8, but by a fraction only: it must show 0, not a whole day.
TEST(PrinterPrompt, TimeTakenIsRoundedAndCountedAcrossMidnight) {
  const struct {
    const char* name;
    double start_clock;  // seconds since midnight when the job reads the clock
    double busy;         // seconds until the prompt
    const char* shown;
  } kCases[] = {
      {"within the same second", 28800, 0.4, " Time:  0  seconds "},
      {"five seconds", 28800, 5, " Time:  5  seconds "},
      {"a half rounds to even (down)", 28800, 2.5, " Time:  2  seconds "},
      {"a half rounds to even (up)", 28800, 3.5, " Time:  4  seconds "},
      {"the start rounded up past the clock", 28800.6, 0.2, " Time:  0  seconds "},
      {"across midnight", 86395, 10, " Time:  10  seconds "},
      {"ten minutes across midnight", 86390, 600, " Time:  600  seconds "},
      {"the start rounded up to midnight itself", 86399.6, 2, " Time:  2  seconds "},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    // Advance moves the clock by an amount, not to a time, so the rig's own time of day is
    // subtracted to land on start_clock.
    rig.clock.Advance(c.start_clock - rig.clock.SecondsSinceMidnight());
    const int32_t start = RoundToWhole(ClockSeconds(rig.ctx));
    rig.clock.Advance(c.busy);
    PrinterPrompt(rig.ctx, start);
    EXPECT_EQ(rig.screen.RowText(18), ScreenRow({{29, c.shown}})) << c.name;
  }
}

// The bar is 79 columns wide from the column given, so one cell of the row keeps the job's
// colours: column 80 when it starts at 1, column 1 when it starts at 2. The text moves along with
// it, from column 6 to 7.
TEST(StatusLine, ThreeMessagesInTheirColoursOnRow23) {
  const struct {
    StatusMessage message;
    int column;
    std::string text;
    std::string colours;
  } kCases[] = {
      {StatusMessage::kWorksheet, 1, ScreenRow({{6, "Printing out worksheet..."}}),
       Paint('w', {{1, 79, 'M'}})},  // blinking yellow on magenta
      {StatusMessage::kAnswerKey, 1, ScreenRow({{6, "Printing out answer key..."}}),
       Paint('w', {{1, 79, 'E'}})},  // blinking bright white on green
      {StatusMessage::kReturning, 1, ScreenRow({{27, "RETURNING TO MAIN MENU..."}}),
       Paint('w', {{1, 79, 'r'}})},  // yellow on red
      {StatusMessage::kWorksheet, 2, ScreenRow({{7, "Printing out worksheet..."}}),
       Paint('w', {{2, 80, 'M'}})},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    JobScreen(rig.screen);
    // The cursor is turned on first so that finding it hidden afterwards proves StatusLine did it.
    rig.screen.SetCursorVisible(true);
    StatusLine(rig.screen, c.message, c.column);
    // The column is part of the label because the worksheet message appears in two cases.
    const std::string label =
        std::to_string(static_cast<int>(c.message)) + " from " + std::to_string(c.column);
    EXPECT_EQ(rig.screen.RowText(23), c.text) << label;
    EXPECT_EQ(ColourRow(rig.screen, 23), c.colours) << label;
    EXPECT_EQ(ColourRow(rig.screen, 22), Paint('w')) << label;
    // Row 24 is where the cursor ends up, so this also shows that moving there paints nothing.
    EXPECT_EQ(ColourRow(rig.screen, 24), Paint('w')) << label;
    EXPECT_FALSE(rig.screen.CursorVisible()) << label;
    EXPECT_EQ(rig.screen.CursorRow(), 24) << label;
    EXPECT_EQ(rig.screen.CursorColumn(), 1) << label;
    EXPECT_EQ(rig.screen.Border(), 1) << label;
  }
}

}  // namespace
}  // namespace drillsmith
