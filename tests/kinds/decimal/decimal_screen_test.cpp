// SPDX-License-Identifier: MIT
// The screens of the decimal job: the operation choice (the title line over
// the bar for Add and Subtract, on a cleared screen for Multiply and
// Divide) and the decimal parameter screen, cell by cell and colour by
// colour, with its places entry, digit bounds and samples.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "kinds/decimal/decimal_job.h"
#include "support/columns.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::Codes;
using testing::Padded;
using testing::ScriptExhausted;
using testing::TestRig;
using testing::ColourSet;
using testing::Colours;
using testing::kBlackOnBlack;
using testing::kBlackOnWhite;
using testing::kWhiteOnBlue;
using testing::kYellowOnBlue;
using testing::kYellowOnRed;
using testing::Lower;
using testing::Upper;


// Runs the job until it waits for a key the script does not send.
void RunUntilScriptEnds(TestRig& rig) {
  EXPECT_THROW(RunWorksheetJob(rig.ctx, *MakeDecimalKind()), ScriptExhausted);
}

// The box part of a row (columns 55 to 75): 20 cells and the shadow.
std::string BoxRow(const std::string& inside, char shadow = ' ') {
  std::string row = inside;
  row.resize(20, ' ');
  return row + shadow;
}

TEST(DecimalScreen, ParameterScreenAtTheCountEntry) {
  TestRig rig;
  rig.keys.Type("1").Type("2\r").Type("3").Type("2");
  RunUntilScriptEnds(rig);  // at the count entry
  const ScreenModel& s = rig.screen;

  // The samples: 3 digits and 2 places, 2 digits and 2 places, each with
  // its last digit in column 68.
  const std::string first_sample = s.RowText(6, 62, 68);
  const std::string second_sample = s.RowText(8, 63, 68);
  ASSERT_TRUE(std::regex_match(first_sample, std::regex(R"( [1-9][0-9]{2}\.[0-9][1-9])")))
      << first_sample;
  ASSERT_TRUE(std::regex_match(second_sample, std::regex(R"( [1-9][0-9]\.[0-9][1-9])")))
      << second_sample;

  const std::vector<std::string> expected = {
      Padded("      1. Add Decimals"),
      Padded(""),
      Padded(""),
      Padded(At({{5, "Decimal places ? (1 - 3)"}, {45, " 2 "}})),
      At({{4, Upper(47)}}) + "    " + BoxRow("") + "     ",
      At({{5, "Digits of the first number: (2 - 4)"}, {45, " 3 "}}) + "       " +
          BoxRow(At({{8, first_sample}})) + "     ",
      Padded(At({{55, BoxRow(At({{4, "+"}}))}})),
      At({{5, "Digits of the second number: (1 - 3)"}, {45, " 2 "}}) + "       " +
          BoxRow(At({{9, second_sample}})) + "     ",
      At({{4, Lower(47)}}) + "    " + BoxRow("      ________      ") + "     ",
      Padded(At({{5, "Problems you want?"}, {55, BoxRow("")}})),
      Padded(At({{8, "(Multiples of 3 up to 99)"}, {44, "    "}})),
      Padded(At({{14, "12 per page"}})),
      Padded(At({{14, "0 TO EXIT"}})),
      Padded(At({{14, "DEMO PRINTS ANSWERS TO SCREEN"}})),
      Padded(""),
  };
  for (int row = 1; row <= 15; ++row) {
    EXPECT_EQ(Codes(s, row), Padded(expected[row - 1])) << "row " << row;
  }
  EXPECT_EQ(Colours(s, 1, 1, 80), kYellowOnRed);
  EXPECT_EQ(Colours(s, 4, 5, 28), kWhiteOnBlue);
  EXPECT_EQ(Colours(s, 4, 45, 47), kYellowOnRed);
  EXPECT_EQ(Colours(s, 5, 4, 50), kYellowOnBlue);
  EXPECT_EQ(Colours(s, 6, 5, 39), kWhiteOnBlue);
  EXPECT_EQ(Colours(s, 6, 45, 47), kYellowOnRed);
  EXPECT_EQ(Colours(s, 8, 45, 47), kYellowOnRed);
  EXPECT_EQ(Colours(s, 9, 4, 50), kYellowOnBlue);
  EXPECT_EQ(Colours(s, 11, 44, 47), kYellowOnRed);
  for (int row = 5; row <= 10; ++row) EXPECT_EQ(Colours(s, row, 55, 74), kBlackOnWhite) << row;
  EXPECT_EQ(Colours(s, 5, 75, 75), kWhiteOnBlue) << "no shadow beside the box top";
  for (int row = 6; row <= 10; ++row) EXPECT_EQ(Colours(s, row, 75, 75), kBlackOnBlack) << row;
  EXPECT_EQ(rig.screen.CursorRow(), 11);
  EXPECT_EQ(rig.screen.CursorColumn(), 45);
}

TEST(DecimalScreen, ParameterScreenAfterTheCount) {
  TestRig rig;
  rig.keys.Type("2").Type("1\r").Type("4").Type("4").Type("12\r");
  RunUntilScriptEnds(rig);  // at the printer prompt
  const ScreenModel& s = rig.screen;
  EXPECT_EQ(Codes(s, 1), Padded("      2. Subtract Decimals"));
  EXPECT_EQ(s.RowText(6, 5, 39), "Digits of the first number: (2 - 4)");
  EXPECT_EQ(s.RowText(7, 58, 58), "-");
  EXPECT_TRUE(std::regex_match(s.RowText(6, 62, 68), std::regex(R"( [1-9][0-9]{3}\.[1-9])")));
  EXPECT_TRUE(std::regex_match(s.RowText(8, 62, 68), std::regex(R"( [1-9][0-9]{3}\.[1-9])")));
  EXPECT_EQ(Codes(s, 11), Padded(At({{8, "(Multiples of 3 up to 99)"},
                                     {44, " 12 "},
                                     {55, BoxRow(At({{6, " (1 -  12 )"}}))}})));
  EXPECT_EQ(Codes(s, 12), Padded(At({{4, Lower(47)}, {55, BoxRow("")}})));
  EXPECT_EQ(Codes(s, 13).substr(0, 22), At({{14, "0 TO EXIT"}}));
  EXPECT_EQ(Codes(s, 13).substr(55, 20), Upper(20));
  for (int row = 5; row <= 12; ++row) EXPECT_EQ(Colours(s, row, 55, 74), kBlackOnWhite) << row;
  for (int row = 6; row <= 12; ++row) EXPECT_EQ(Colours(s, row, 75, 75), kBlackOnBlack) << row;
  EXPECT_EQ(Colours(s, 12, 4, 50), kYellowOnBlue);
  EXPECT_EQ(Colours(s, 13, 56, 75), (ColourSet{{0, 1}}));
  EXPECT_EQ(Colours(s, 11, 44, 47), kYellowOnRed);
}

TEST(DecimalScreen, MultiplyAndDivideClearTheScreenForTheirTitleLine) {
  const struct {
    const char* key;
    const char* title;
    char sample_symbol;
  } kCases[] = {{"3", "      3. Multiply Decimals", 'x'},
                {"4", "      4. Divide Decimals", '\xf6'}};
  for (const auto& c : kCases) {
    TestRig rig;
    rig.keys.Type(c.key);
    RunUntilScriptEnds(rig);  // at the places entry
    EXPECT_EQ(Codes(rig.screen, 1), Padded(c.title)) << "the bar is gone";
    EXPECT_EQ(Colours(rig.screen, 1, 1, 80), kYellowOnRed);
    EXPECT_EQ(Colours(rig.screen, 2, 1, 80), kWhiteOnBlue);
    EXPECT_EQ(rig.screen.RowText(4, 5, 28), "Decimal places ? (1 - 3)");

    TestRig more;
    more.keys.Type(c.key).Type("1\r").Type("2").Type("1");
    RunUntilScriptEnds(more);
    EXPECT_EQ(Codes(more.screen, 7)[57], c.sample_symbol);
  }
}

TEST(DecimalScreen, PlacesOutsideOneToThreeAreAskedForAgain) {
  // 4 and -1 blank the field and read again; 0 and an empty entry are read
  // again in place; 3 is taken, and the first number then has at most 3
  // digits.
  TestRig rig;
  rig.keys.Type("1").Type("4\r").Type("-1\r").Type("0\r").Type("\r").Type("3\r");
  RunUntilScriptEnds(rig);
  EXPECT_EQ(rig.screen.RowText(4, 44, 48), "  3  ");
  EXPECT_EQ(Colours(rig.screen, 4, 45, 47), kYellowOnRed);
  EXPECT_EQ(rig.screen.RowText(6, 5, 39), "Digits of the first number: (2 - 3)");

  TestRig refused;
  refused.keys.Type("1").Type("12\r");
  RunUntilScriptEnds(refused);
  EXPECT_EQ(refused.screen.RowText(4, 45, 47), "   ") << "the field is blanked";
  EXPECT_EQ(refused.screen.CursorRow(), 4);
  EXPECT_EQ(refused.screen.CursorColumn(), 46);
}

TEST(DecimalScreen, DigitKeysOutsideTheirBoundsAreDropped) {
  // With 3 places the first number takes 2 or 3 digits: 1, 4 and 9 are
  // dropped. The second takes 1 to the first's count: 4 is dropped.
  TestRig rig;
  rig.keys.Type("1")
      .Type("3\r")
      .Type("1")
      .Type("4")
      .Type("9")
      .Type("x")
      .Type("3")
      .Type("4")
      .Type("0")
      .Type("3");
  RunUntilScriptEnds(rig);
  EXPECT_EQ(rig.screen.RowText(6, 45, 47), " 3 ");
  EXPECT_EQ(rig.screen.RowText(8, 5, 40), "Digits of the second number: (1 - 3)");
  EXPECT_EQ(rig.screen.RowText(8, 45, 47), " 3 ");
  EXPECT_TRUE(std::regex_match(rig.screen.RowText(8, 61, 68),
                               std::regex(R"( [1-9][0-9]{2}\.[0-9]{2}[1-9])")));
}

// Over many seeds and every combination: a sample has exactly the digits
// asked for, no leading 0 and no trailing 0, and ends in column 68.
TEST(DecimalScreen, SamplesHaveExactlyTheAskedDigits) {
  for (int places = 1; places <= 3; ++places) {
    for (int d1 = 2; d1 <= (places == 3 ? 3 : 4); ++d1) {
      for (int d2 = 1; d2 <= d1; ++d2) {
        const auto pattern = [places](int digits) {
          return std::regex(" [1-9][0-9]{" + std::to_string(digits - 1) + "}\\.[0-9]{" +
                            std::to_string(places - 1) + "}[1-9]");
        };
        for (int run = 0; run < 25; ++run) {
          TestRig rig;
          rig.clock.Advance(run * 1.37 + places * 0.11 + d1 * 0.05);
          rig.keys.Type("1")
              .Type(std::to_string(places) + "\r")
              .Type(std::to_string(d1))
              .Type(std::to_string(d2));
          RunUntilScriptEnds(rig);
          const ScreenModel& s = rig.screen;
          const std::string first = s.RowText(6, 67 - d1 - places, 68);
          const std::string second = s.RowText(8, 67 - d2 - places, 68);
          ASSERT_TRUE(std::regex_match(first, pattern(d1))) << first;
          ASSERT_TRUE(std::regex_match(second, pattern(d2))) << second;
          ASSERT_EQ(s.RowText(6, 55, 66 - d1 - places), std::string(12 - d1 - places, ' '));
          ASSERT_EQ(s.RowText(6, 69, 74), "      ");
        }
      }
    }
  }
}

}  // namespace
}  // namespace drillsmith
