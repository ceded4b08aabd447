// SPDX-License-Identifier: MIT
// The ordering-information screen: the address box and its shadow, the
// payment values from column 41, the advert and the ten-second wait.
#include "screens/ordering_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screen_checks.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using screens_test::ColourRow;
using screens_test::Paint;
using screens_test::Repeat;
using screens_test::ScreenRow;
using testing::TestRig;

// Shows the ordering screen on a rig and checks its rows, colours, border and elapsed time.
// ShowOrderingScreen returns by itself: with no key scripted it waits ten seconds on the rig's
// clock, while a key ends the wait early and remains queued for the next reader. The first test
// fixes the layout with the shipped texts, the second puts other vendor lines into the settings
// before the call, and the third sends a key during the wait.
TEST(OrderingScreen, DrawnCellForCellWithTheShippedTexts) {
  TestRig rig;
  ShowOrderingScreen(rig.ctx);
  const ScreenModel& s = rig.screen;

  const std::string blank = ScreenRow();
  // Columns 7 to 73, used above the box on row 6 and below it on row 16.
  const std::string bar = ScreenRow({{7, Repeat("▄", 67)}});
  // The vendor lines on rows 10 to 12 are centred in the box, and an odd spare column goes to the
  // right: the 28 characters on row 11 start in column 26, leaving six box columns before them and
  // seven after.
  const std::vector<std::string> expected = {
      blank,                                                                          // 1
      blank,                                                                          // 2
      blank,                                                                          // 3
      blank,                                                                          // 4
      ScreenRow({{8, "Additional copies of DRILLSMITH may be ordered from:"}}),       // 5
      bar,                                                                            // 6
      blank,                                                                          // 7
      blank,                                                                          // 8
      blank,                                                                          // 9
      ScreenRow({{26, "Drillsmith Classroom Software"}}),                             // 10
      ScreenRow({{26, "1200 Example Avenue, Suite 4"}}),                              // 11
      ScreenRow({{22, "Springfield, XX 00000  (555) 555-0100"}}),                     // 12
      blank,                                                                          // 13
      blank,                                                                          // 14
      blank,                                                                          // 15
      bar,                                                                            // 16
      blank,                                                                          // 17
      ScreenRow({{4, "Payment by check or money order for:  $24.95"}}),               // 18
      ScreenRow({{24, "to the order of:   Drillsmith Classroom Software"}}),          // 19
      ScreenRow({{12, "State residents please add    6% sales tax"}}),                // 20
      blank,                                                                          // 21
      ScreenRow({{12, "Ask about our spelling drills for the primary grades too"}}),  // 22
      blank,                                                                          // 23
      blank,                                                                          // 24
      blank,                                                                          // 25
  };
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.RowText(row), expected[row - 1]) << "row " << row;

  // The box fills columns 20 to 60 of rows 9 to 13; the shadow is column 61
  // on rows 10 to 13 and columns 21 to 61 on row 14. The payment values
  // start in column 41: the price ends in 48, the payee in 73, the tax rate
  // in 54.
  for (int row = 1; row <= 25; ++row) {
    std::string colours = Paint('y');
    // The top row of the box has no shadow, because the shadow lies one row down and one column
    // right of the box.
    if (row == 9) colours = Paint('y', {{20, 60, 'b'}});
    if (row >= 10 && row <= 13) colours = Paint('y', {{20, 60, 'b'}, {61, 61, 's'}});
    if (row == 14) colours = Paint('y', {{21, 61, 's'}});
    // The value's run is wider than its text: the price fills columns 42 to 47 and has one
    // coloured space on each side.
    if (row == 18) colours = Paint('y', {{4, 40, 'w'}, {41, 48, 'g'}});
    if (row == 19) colours = Paint('y', {{24, 40, 'w'}, {41, 73, 'g'}});
    // The label's run starts in column 11, one before its text, so a coloured space leads the
    // line. Row 22 does the same and also has a space after its text, in column 68.
    if (row == 20) colours = Paint('y', {{11, 40, 'w'}, {41, 54, 'g'}});
    if (row == 22) colours = Paint('y', {{11, 68, 'r'}});
    EXPECT_EQ(ColourRow(s, row), colours) << "row " << row;
  }
  EXPECT_EQ(s.Border(), 1);
  EXPECT_EQ(rig.clock.Elapsed(), 10);
}

TEST(OrderingScreen, VendorLinesAreWidenedToTheBox) {
  TestRig rig;
  // The box is 41 columns wide, from 20 to 60. A line of 41 fills it, one of 35 leaves three
  // columns on each side and starts in 23, and one of 39 leaves one and starts in 21.
  rig.settings.order_vendor_lines = {std::string(41, 'N'), std::string(35, 'S'),
                                     std::string(39, 'T')};
  ShowOrderingScreen(rig.ctx);
  EXPECT_EQ(rig.screen.RowText(10), ScreenRow({{20, std::string(41, 'N')}}));
  EXPECT_EQ(rig.screen.RowText(11), ScreenRow({{23, std::string(35, 'S')}}));
  EXPECT_EQ(rig.screen.RowText(12), ScreenRow({{21, std::string(39, 'T')}}));
}

TEST(OrderingScreen, KeyEndsTheWaitAtOnceAndStaysQueued) {
  TestRig rig;
  // The key arrives two seconds into the wait, so the clock must stop at 2 instead of 10.
  rig.keys.PressAfter(2, "x");
  ShowOrderingScreen(rig.ctx);
  EXPECT_EQ(rig.clock.Elapsed(), 2);
  // Polling after the return still yields the key, so the wait noticed it without taking it from
  // the queue.
  EXPECT_EQ(rig.keyboard.PollKey(), "x");
}

}  // namespace
}  // namespace drillsmith
