// SPDX-License-Identifier: MIT
// The main menu: the screen cell for cell, the refused keys, the highlight
// and its pause, the jobs it starts and Quit.
#include "screens/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kinds/kinds.h"
#include "screens/screen_checks.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using screens_test::ColourRow;
using screens_test::Paint;
using screens_test::Repeat;
using screens_test::ScreenRow;
using screens_test::Snapshot;
using testing::ScriptExhausted;
using testing::TestRig;

// Runs RunMainMenu on a TestRig with scripted keys and checks the screen model, the clock and the
// screens recorded at each pause. The menu keeps going until 5 is chosen, so a script without that
// choice ends in ScriptExhausted, which the tests expect and use as the moment to inspect the
// screen. MenuWaitingForAKey supplies the untouched menu, and several tests compare against it to
// show which rows a key may change. The title comes from site_banner, so that is set before every
// run.
constexpr char kBanner[] = "Maplewood Elementary";  // 20 characters

// The menu as drawn, waiting for its first key.
ScreenModel MenuWaitingForAKey(const std::string& banner = kBanner) {
  // The script stays empty, so the menu's first wait for a key throws; that is the way out of a
  // loop that would otherwise go on.
  TestRig rig;
  rig.ctx.state.site_banner = banner;
  EXPECT_THROW(RunMainMenu(rig.ctx, ShippedKinds()), ScriptExhausted);
  // Returned by value, so the drawn menu outlives the rig, which ends with this function.
  return rig.screen;
}

TEST(MenuScreen, DrawnCellForCell) {
  const ScreenModel s = MenuWaitingForAKey();
  const std::string blank = ScreenRow();
  // Covers columns 12 to 67 and serves for both row 6 and row 22.
  const std::string lower_bar = ScreenRow({{12, Repeat("▄", 56)}});
  const std::vector<std::string> expected = {
      ScreenRow({{29, " Maplewood Elementary "}}),                                  // 1
      blank,                                                                        // 2
      ScreenRow({{32, " Drillsmith 2.3 "}}),                                        // 3
      blank,                                                                        // 4
      ScreenRow({{16, " Select the type of numbers: "}}),                           // 5
      lower_bar,                                                                    // 6
      blank,                                                                        // 7
      ScreenRow({{28, " 1.        Whole Numbers "}}),                               // 8
      blank,                                                                        // 9
      ScreenRow({{28, " 2.        Integers      "}}),                               // 10
      blank,                                                                        // 11
      ScreenRow({{28, " 3.        Decimals      "}}),                               // 12
      blank,                                                                        // 13
      ScreenRow({{28, " 4.        Fractions     "}}),                               // 14
      blank,                                                                        // 15
      ScreenRow({{28, " 5.        Quit          "}}),                               // 16
      blank,                                                                        // 17
      ScreenRow({{25, "Enter your choice  1 - 5 "}}),                               // 18
      blank,                                                                        // 19
      ScreenRow({{12, Repeat("▀", 56)}}),                                           // 20
      ScreenRow({{13, " ADDITION   SUBTRACTION    MULTIPLICATION    DIVISION "}}),  // 21
      lower_bar,                                                                    // 22
      blank,                                                                        // 23
      blank,                                                                        // 24
      blank,                                                                        // 25
  };
  // Screen rows count from 1 and the vector from 0, hence row - 1. EXPECT lets one run report all
  // the rows that differ.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.RowText(row), expected[row - 1]) << "row " << row;

  // Spaces around a text belong to its coloured run, which RowText alone can't show. On row 18 the
  // prompt fills columns 25 to 49, and only " 1 - 5 ", columns 43 to 49, has the second colour.
  for (int row = 1; row <= 25; ++row) {
    std::string colours = Paint('y');
    if (row == 1) colours = Paint('y', {{29, 50, 'r'}});
    if (row == 3) colours = Paint('y', {{32, 47, 'r'}});
    if (row == 18) colours = Paint('y', {{43, 49, 'r'}});
    if (row == 21) colours = Paint('y', {{13, 66, 'b'}});
    EXPECT_EQ(ColourRow(s, row), colours) << "row " << row;
  }
  EXPECT_EQ(s.Border(), 1);
  EXPECT_EQ(s.CursorRow(), 18);
  // The column straight after the prompt, whose 25 characters start in column 25 and end in 49.
  EXPECT_EQ(s.CursorColumn(), 50);
}

TEST(MenuScreen, TitleIsTheBannerCentredWithASpaceEachSide) {
  const struct {
    int banner_length;
    // Equals 40 minus half the title's width, rounded down. A banner of 21 characters is 23 wide
    // with its spaces; half of that is 11, so it starts in column 29, the same as a banner of 20.
    int first_column;
  } kCases[] = {
      {0, 39},   // two spaces
      {20, 29},  // columns 29 to 50
      {21, 29},  // 23 characters: columns 29 to 51
      {71, 4},   // the longest banner a site file gives: columns 4 to 76
  };
  for (const auto& c : kCases) {
    const std::string banner(c.banner_length, 'B');
    const ScreenModel s = MenuWaitingForAKey(banner);
    // The two spaces are coloured too: for length 20 the run ends at 29 + 20 + 1 = 50.
    const int last_column = c.first_column + c.banner_length + 1;
    EXPECT_EQ(s.RowText(1), ScreenRow({{c.first_column, " " + banner + " "}})) << c.banner_length;
    EXPECT_EQ(ColourRow(s, 1), Paint('y', {{c.first_column, last_column, 'r'}})) << c.banner_length;
  }
}

TEST(MenuKeys, RefusedKeysLeaveTheScreenUnchanged) {
  const ScreenModel drawn = MenuWaitingForAKey();
  const struct {
    const char* name;
    // A std::string rather than a const char*, because the arrow keys start with a zero character.
    // Built without the explicit length 2, they would come out empty.
    std::string keys;
  } kCases[] = {
      {"0", "0"},
      {"6", "6"},
      {"a letter", "a"},
      {"Enter", "\r"},
      {"Space", " "},
      {"Up arrow (0 and scan code 72)", std::string("\0H", 2)},
      {"Down arrow (0 and scan code 80)", std::string("\0P", 2)},
      {"Escape", "\x1b"},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    rig.ctx.state.site_banner = kBanner;
    rig.keys.Type(c.keys);
    EXPECT_THROW(RunMainMenu(rig.ctx, ShippedKinds()), ScriptExhausted) << c.name;  // still waiting
    // The snapshot includes the cursor's position and visibility, so an echoed key or a moved
    // cursor fails here as well.
    EXPECT_EQ(Snapshot(rig.screen), Snapshot(drawn)) << c.name;
    EXPECT_EQ(rig.clock.Elapsed(), 0) << c.name << ": no highlight pause";
  }
}

TEST(MenuChoice, QuitHighlightsLineFiveForThreeSecondsAndReturns) {
  const ScreenModel drawn = MenuWaitingForAKey();
  TestRig rig;
  rig.ctx.state.site_banner = kBanner;
  rig.keys.Type("x").Type("5");  // a refused key first
  // No exception is expected: the script holds nothing after "5", so another wait for a key would
  // throw and fail the test.
  RunMainMenu(rig.ctx, ShippedKinds());
  EXPECT_EQ(rig.clock.Elapsed(), 3);
  EXPECT_EQ(rig.screen.RowText(16), ScreenRow({{28, " 5.        Quit          "}}));
  // Columns 28 to 52 are the whole 25-character menu line, including the spaces that pad it.
  EXPECT_EQ(ColourRow(rig.screen, 16), Paint('y', {{28, 52, 'k'}}));
  // Quit leaves the menu on the screen, so all rows but the highlighted one must still match the
  // untouched menu.
  for (int row = 1; row <= 25; ++row) {
    if (row == 16) continue;
    EXPECT_EQ(ColourRow(rig.screen, row), ColourRow(drawn, row)) << "row " << row;
    EXPECT_EQ(rig.screen.RowText(row), drawn.RowText(row)) << "row " << row;
  }
}

TEST(MenuChoice, EachKindHighlightsItsLineThenItsJobStarts) {
  // The empty entry at index 0 lets the menu digit index the array directly.
  const char* const kKindNames[] = {"", " WHOLE NUMBERS ", " INTEGERS ", " DECIMALS ", " FRACTIONS "};
  for (const int choice : {1, 2, 3, 4}) {
    TestRig rig;
    rig.ctx.state.site_banner = kBanner;
    rig.keys.Type(std::to_string(choice));
    EXPECT_THROW(RunMainMenu(rig.ctx, ShippedKinds()), ScriptExhausted)
        << choice;  // at the job's bar

    // ASSERT, because the next lines read pauses[0], which must exist.
    ASSERT_EQ(rig.watcher.pauses.size(), 1u) << choice;
    EXPECT_EQ(rig.watcher.pauses[0].seconds, 3) << choice;
    // The screen as it stood during the pause; by now the job has drawn over the live one.
    const ScreenModel& highlighted = rig.watcher.pauses[0].screen;
    // Menu lines sit on every second row from 8: choice 3 gives 2 * 3 + 6 = 12.
    const int row = 2 * choice + 6;
    // Includes row 16, so Quit too must stay plain while a kind is highlighted.
    for (int r = 8; r <= 16; r += 2) {
      EXPECT_EQ(ColourRow(highlighted, r), r == row ? Paint('y', {{28, 52, 'k'}}) : Paint('y'))
          << choice << ", row " << r;
    }
    // Then the job: its operation bar with the kind's name.
    const std::string bar = rig.screen.RowText(1);
    // Offset 63 counts from 0, so the name starts in column 64 when all the text before it is
    // ASCII. Only the name's own length is compared.
    EXPECT_EQ(bar.substr(63, std::string(kKindNames[choice]).size()), kKindNames[choice]) << bar;
    EXPECT_EQ(rig.clock.Elapsed(), 3) << choice;
  }
}

TEST(MenuChoice, KeyTypedDuringTheHighlightIsTheJobsFirstKey) {
  TestRig rig;
  rig.ctx.state.site_banner = kBanner;
  rig.keys.Type("1").PressAfter(1, "3");                // "3" cuts the 3-second highlight short
  EXPECT_THROW(RunMainMenu(rig.ctx, ShippedKinds()),
               ScriptExhausted);  // the job waits for a digit key
  EXPECT_EQ(rig.clock.Elapsed(), 1);
  // Row 1 shows the operation picked by "3", so the key that ended the pause was left for the job
  // to read.
  EXPECT_EQ(rig.screen.RowText(1), ScreenRow({{1, "      3. Multiply Whole Numbers"}}));
  EXPECT_EQ(ColourRow(rig.screen, 1), Paint('r'));
}

TEST(MenuChoice, MenuIsDrawnAgainWhenTheJobReturns) {
  const ScreenModel drawn = MenuWaitingForAKey();
  TestRig rig;
  rig.ctx.state.site_banner = kBanner;
  // Whole numbers; 5 (Menu) on the job's operation bar; then Quit.
  rig.keys.Type("1").Type("5").Type("5");
  RunMainMenu(rig.ctx, ShippedKinds());
  // Two highlights of 3 seconds each; the job adds no time of its own.
  EXPECT_EQ(rig.clock.Elapsed(), 6);
  ASSERT_EQ(rig.watcher.pauses.size(), 2u);
  // The second highlight is drawn on a fresh menu: only line 5 differs.
  ScreenModel second = rig.watcher.pauses[1].screen;
  // Row 8 was highlighted when the job was chosen, so its plain colour here shows that the menu
  // was redrawn.
  EXPECT_EQ(ColourRow(second, 8), Paint('y'));
  EXPECT_EQ(ColourRow(second, 16), Paint('y', {{28, 52, 'k'}}));
  for (int row = 1; row <= 25; ++row) {
    if (row == 16) continue;
    EXPECT_EQ(second.RowText(row), drawn.RowText(row)) << "row " << row;
    EXPECT_EQ(ColourRow(second, row), ColourRow(drawn, row)) << "row " << row;
  }
}

}  // namespace
}  // namespace drillsmith
