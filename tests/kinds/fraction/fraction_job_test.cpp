// SPDX-License-Identifier: MIT
// Scenario tests of the fraction job: the real job flow on a scripted
// keyboard and the virtual clock, read back from the screen model and the
// printed bytes: the parameter screen cell by cell, the entries it refuses
// and takes, the exits, the answer key on the screen.
#include "kinds/fraction/fraction_job.h"

#include <gtest/gtest.h>

#include "kinds/fraction/known_draws.h"
#include "support/columns.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using fraction_test::DrawnProblem;
using fraction_test::JobDraws;
using fraction_test::ValueDraw;
using testing::At;
using testing::Codes;
using testing::Padded;
using testing::ScriptExhausted;
using testing::TestRig;
using testing::Lower;
using testing::Upper;

// Runs the job until it waits for a key the script does not send.
void RunUntilScriptEnds(Context& ctx) {
  EXPECT_THROW(RunWorksheetJob(ctx, *MakeFractionKind()), ScriptExhausted);
}

// A row's colours, one letter a cell: w white on blue, y yellow on blue,
// r yellow on red, k black on white, b black on black, u black on blue.
std::string ColourRow(const ScreenModel& s, int row) {
  std::string letters;
  for (int c = 1; c <= ScreenModel::kColumns; ++c) {
    const Cell& cell = s.At(row, c);
    const int pair = cell.foreground * 16 + cell.background;
    switch (pair) {
      case 15 * 16 + 1:
        letters += 'w';
        break;
      case 14 * 16 + 1:
        letters += 'y';
        break;
      case 14 * 16 + 4:
        letters += 'r';
        break;
      case 0 * 16 + 7:
        letters += 'k';
        break;
      case 0 * 16 + 0:
        letters += 'b';
        break;
      case 0 * 16 + 1:
        letters += 'u';
        break;
      default:
        letters += '?';
    }
  }
  return letters;
}

// 80 letters of `base` with the spans (first, last, letter) painted over.
std::string Paint(char base, std::initializer_list<std::tuple<int, int, char>> spans = {}) {
  std::string row(80, base);
  for (const auto& [first, last, letter] : spans) {
    for (int c = first; c <= last; ++c) row[c - 1] = letter;
  }
  return row;
}


// The sample box: its 20 columns from 55 in black on white with `inside`
// placed in them, and the shadow cell in column 75.
std::string Box(const std::string& inside = "") { return Padded(At({{1, inside}})).substr(0, 20); }

TEST(FractionParameterScreen, EveryCellAfterFiftyThirtySevenAndTwelve) {
  TestRig rig;
  // The samples: denominator 0 (drawn again), 25; numerator 0 (again), 9.
  rig.random.Feed({ValueDraw(0, 50), ValueDraw(25, 50), ValueDraw(0, 37), ValueDraw(9, 37)});
  rig.keys.Type("1").Type("50\r").Type("37\r").Type("12\r");
  RunUntilScriptEnds(rig.ctx);  // at the printer prompt, below row 13
  const ScreenModel& s = rig.screen;

  const std::string blank4(4, ' ');
  const std::vector<std::string> text = {
      Padded("      1. Add Fractions"),
      Padded(""),
      Padded(""),
      At({{4, Upper(47)}, {55, Box()}}) + "      ",
      At({{5, "Enter maximum denominator (10 - 50)"}, {44, " 50 "}, {55, Box(At({{9, " 9"}}))}}) +
          "      ",
      At({{55, Box("       ----")}}) + "      ",
      At({{5, "Enter maximum numerator (10 -  50 )"}, {44, " 37 "}, {55, Box(At({{9, "25"}}))}}) +
          "      ",
      At({{4, Lower(47)}, {55, Box()}}) + "      ",
      At({{5, "Problems you want?"}, {55, Box()}}) + "      ",
      At({{8, "(Multiples of 3 up to 99)"}, {44, " 12 "}, {55, Box("      (1 -  12 )")}}) +
          "      ",
      At({{4, Lower(47)}, {55, Box()}}) + "      ",
      At({{14, "0 TO EXIT"}, {56, Upper(20)}}) + "     ",
      Padded(At({{14, "DEMO PRINTS ANSWERS TO SCREEN"}})),
  };
  const std::vector<std::string> colours = {
      Paint('r'),
      Paint('w'),
      Paint('w'),
      Paint('w', {{4, 50, 'y'}, {55, 74, 'k'}}),
      Paint('w', {{44, 47, 'r'}, {55, 74, 'k'}, {75, 75, 'b'}}),
      Paint('w', {{55, 74, 'k'}, {75, 75, 'b'}}),
      Paint('w', {{44, 47, 'r'}, {55, 74, 'k'}, {75, 75, 'b'}}),
      Paint('w', {{4, 50, 'y'}, {55, 74, 'k'}, {75, 75, 'b'}}),
      Paint('w', {{55, 74, 'k'}, {75, 75, 'b'}}),
      Paint('w', {{44, 47, 'r'}, {55, 74, 'k'}, {75, 75, 'b'}}),
      Paint('w', {{4, 50, 'y'}, {55, 74, 'k'}, {75, 75, 'b'}}),
      Paint('w', {{56, 75, 'u'}}),
      Paint('w'),
  };
  for (int row = 1; row <= 13; ++row) {
    EXPECT_EQ(Codes(s, row), Padded(text[row - 1])) << "row " << row;
    EXPECT_EQ(ColourRow(s, row), colours[row - 1]) << "row " << row;
  }
  EXPECT_EQ(rig.random.fed_left(), 0u) << "a sample of 0 was drawn again";
}

TEST(FractionParameterScreen, SamplesAreNeverZeroAndBelowTheirMaxima) {
  const std::pair<const char*, const char*> kMaxima[] = {
      {"10", "10"}, {"50", "50"}, {"50", "10"}, {"23", "17"}};
  for (const auto& [denominator, numerator] : kMaxima) {
    for (int run = 0; run < 40; ++run) {
      TestRig rig;
      rig.clock.Advance(run * 1.37);  // another clock, another seed
      rig.keys.Type("3").Type(std::string(denominator) + "\r").Type(std::string(numerator) + "\r");
      RunUntilScriptEnds(rig.ctx);  // at the count entry
      const int shown_denominator = std::stoi(rig.screen.RowText(7, 63, 64));
      const int shown_numerator = std::stoi(rig.screen.RowText(5, 63, 64));
      EXPECT_GE(shown_denominator, 1);
      EXPECT_LT(shown_denominator, std::stoi(denominator));
      EXPECT_GE(shown_numerator, 1);
      EXPECT_LT(shown_numerator, std::stoi(numerator));
    }
  }
}

// Where the job waits after the entries: the row of the field that is
// read again (blanked), or the row of the next question.
struct MaximaCase {
  std::vector<const char*> entries;  // each typed with Enter
  int waiting_row;
  const char* numerator_prompt;  // row 7 once the denominator is taken ("" before)
};

TEST(FractionParameterScreen, RefusesMaximaOutsideTheirRangesOrNotWhole) {
  const MaximaCase kCases[] = {
      {{"9"}, 5, ""},
      {{"51"}, 5, ""},
      {{"12.5"}, 5, ""},
      {{""}, 5, ""},
      {{"-20"}, 5, ""},
      {{"30", "31"}, 7, "Enter maximum numerator (10 -  30 )"},
      {{"30", "9"}, 7, "Enter maximum numerator (10 -  30 )"},
      {{"30", "12.5"}, 7, "Enter maximum numerator (10 -  30 )"},
      {{"30", ""}, 7, "Enter maximum numerator (10 -  30 )"},
      {{"10", "11"}, 7, "Enter maximum numerator (10 -  10 )"},
  };
  for (const MaximaCase& c : kCases) {
    TestRig rig;
    rig.keys.Type("2");
    for (const char* entry : c.entries) rig.keys.Type(std::string(entry) + "\r");
    RunUntilScriptEnds(rig.ctx);
    SCOPED_TRACE(::testing::Message() << '"' << c.entries.back() << '"');
    EXPECT_EQ(rig.screen.RowText(c.waiting_row, 44, 47), "    ") << "the field is blanked";
    EXPECT_EQ(rig.screen.CursorRow(), c.waiting_row);
    EXPECT_EQ(rig.screen.CursorColumn(), 45);
    EXPECT_EQ(rig.screen.RowText(7, 5, 39), Padded(c.numerator_prompt).substr(0, 35));
    EXPECT_EQ(rig.screen.RowText(9, 5, 22), Padded("").substr(0, 18)) << "no count prompt yet";
  }
}

TEST(FractionParameterScreen, TakesMaximaAtTheEndsOfTheirRanges) {
  const MaximaCase kCases[] = {
      {{"10"}, 7, "Enter maximum numerator (10 -  10 )"},
      {{"50"}, 7, "Enter maximum numerator (10 -  50 )"},
      {{"12.5", "50"}, 7, "Enter maximum numerator (10 -  50 )"},
      {{"10", "10"}, 10, "Enter maximum numerator (10 -  10 )"},
      {{"50", "10"}, 10, "Enter maximum numerator (10 -  50 )"},
      {{"50", "50"}, 10, "Enter maximum numerator (10 -  50 )"},
      {{"37", "51", "37"}, 10, "Enter maximum numerator (10 -  37 )"},
  };
  for (const MaximaCase& c : kCases) {
    TestRig rig;
    rig.keys.Type("4");
    for (const char* entry : c.entries) rig.keys.Type(std::string(entry) + "\r");
    RunUntilScriptEnds(rig.ctx);
    SCOPED_TRACE(::testing::Message() << '"' << c.entries.back() << '"');
    EXPECT_EQ(rig.screen.CursorRow(), c.waiting_row);
    EXPECT_EQ(rig.screen.CursorColumn(), 45);
    EXPECT_EQ(rig.screen.RowText(7, 5, 39), c.numerator_prompt);
    if (c.waiting_row == 10) {
      EXPECT_EQ(rig.screen.RowText(7, 45, 46), c.entries.back()) << "the numerator as typed";
      EXPECT_EQ(rig.screen.RowText(9, 5, 22), "Problems you want?");
    }
  }
}

}  // namespace
}  // namespace drillsmith
