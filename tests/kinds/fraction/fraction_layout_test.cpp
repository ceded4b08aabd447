// SPDX-License-Identifier: MIT
#include "kinds/fraction/fraction_layout.h"

#include <gtest/gtest.h>

#include "support/columns.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::Padded;
using testing::PrintedLines;
using testing::TestRig;

// Tests leave the parts they do not look at as {}: the worksheet cases give no answer, the key
// cases no operands.
struct Known {
  Fraction first, second, answer;
};

// Problems `first` to `first` + 2 of a table, the rows before them empty.
FractionProblemTable Table(int first, std::initializer_list<Known> problems) {
  // A problem's index in the table is its number. Starting with `first` empty rows puts the first
  // push at index `first`: Table(10, ...) has rows 0 to 9 empty and problem 10 after them.
  FractionProblemTable table(first);
  for (const Known& k : problems) {
    FractionProblem p;
    p.first = k.first;
    p.second = k.second;
    p.answer = k.answer;
    // The size before the push is the number of the problem being built, so the pad must be set
    // before push_back.
    p.number_pad = FractionNumberPad(static_cast<int>(table.size()));
    table.push_back(p);
  }
  return table;
}

TEST(FractionBar, FiveDashesForEveryWholeMaximumOfTheScreen) {
  // 10 and 50 are the ends of the range the parameter screen takes, 27 a value between them.
  for (const float maximum : {10.0f, 27.0f, 50.0f}) EXPECT_EQ(FractionBar(maximum), "-----");
}

TEST(FractionNumberBlank, IsTheNumbersTextAndOneMore) {
  // The width is the digit count plus two. Three blanks from column 2 and four from column 1 both
  // end at column 4, just before the first field at column 5.
  EXPECT_EQ(FractionNumberBlank(1), "   ");
  EXPECT_EQ(FractionNumberBlank(9), "   ");
  EXPECT_EQ(FractionNumberBlank(10), "    ");
  EXPECT_EQ(FractionNumberBlank(99), "    ");
}

TEST(FractionDateLine, Has79Characters) {
  EXPECT_EQ(kFractionDateLine.size(), 79u);
  // Offsets count from 0: 31 characters come before UNIT, 20 belong to it and the last 28 to NAME,
  // which adds up to 79.
  EXPECT_EQ(kFractionDateLine.substr(31, 20), "UNIT______________  ");
  EXPECT_EQ(kFractionDateLine.substr(51), "NAME _______________________");
}

// Numerators, bars and denominators: each fraction's fields in the same
// five columns on its three lines, its bar from one column further right;
// the denominator line of problems 1 to 9 starts at column 2, of 10 to 99
// at column 1, which puts the fields in the same columns.
TEST(FractionRow, PlacesFieldsBarsAndSignsInTheirColumns) {
  // The two rows lie on either side of the change from one-digit to two-digit problem numbers;
  // every field and bar must keep its column across it. One-digit and two-digit values are mixed
  // to show that numbers are right-aligned in their five columns.
  const struct {
    int first;
    const char* sign;
    std::vector<std::string> lines;
  } kCases[] = {
      {1,
       " + ",
       {At({{1, "1."},
            {5, "    1"},
            {13, "    1"},
            {29, "2."},
            {33, "   12"},
            {41, "    3"},
            {59, "3."},
            {63, "    9"},
            {71, "    5"}}),
        At({{6, "----- + -----"}, {34, "----- + -----"}, {64, "----- + -----"}}),
        At({{5, "    2"},
            {13, "    3"},
            {33, "   49"},
            {41, "    8"},
            {63, "    4"},
            {71, "    1"}})}},
      {10,
       " % ",
       {At({{1, "10."},
            {5, "    7"},
            {13, "   48"},
            {29, "11."},
            {33, "   10"},
            {41, "   13"},
            {59, "12."},
            {63, "   49"},
            {71, "    1"}}),
        At({{6, "----- % -----"}, {34, "----- % -----"}, {64, "----- % -----"}}),
        At({{5, "    9"},
            {13, "   49"},
            {33, "    2"},
            {41, "    2"},
            {63, "   48"},
            {71, "   47"}})}},
  };
  const FractionProblemTable low =
      Table(1, {{{1, 2}, {1, 3}, {}}, {{12, 49}, {3, 8}, {}}, {{9, 4}, {5, 1}, {}}});
  const FractionProblemTable high =
      Table(10, {{{7, 9}, {48, 49}, {}}, {{10, 2}, {13, 2}, {}}, {{49, 48}, {1, 47}, {}}});
  for (const auto& c : kCases) {
    TestRig rig;
    // The row is looked up by problem number, so the table passed must be the one that holds
    // c.first to c.first + 2.
    PrintFractionRow(rig.printer, c.first == 1 ? low : high, "-----", c.sign, c.first);
    // The whole list of lines is compared, so an extra printed line fails as well.
    EXPECT_EQ(PrintedLines(rig.printer_device.bytes()), c.lines) << "row " << c.first;
  }
}

// The key: "k. " and the numerator, the six-dash bar, the denominator, from
// columns 1, 30 and 61 on every line.
TEST(FractionAnswerRow, ShowsAnswersUnderSixDashBars) {
  // 97 to 99 is the last row of the largest job. "97." is one character longer than "1.", yet the
  // numerators must still start at column 6. 4655 fills its five columns exactly once the comma is
  // in.
  const struct {
    int first;
    FractionProblemTable table;
    std::vector<std::string> rows;
  } kCases[] = {
      {1,
       Table(1, {{{}, {}, {5, 6}}, {{}, {}, {4655, 2256}}, {{}, {}, {0, 1}}}),
       {At({{1, "1."}, {6, "    5"}, {30, "2."}, {35, "4,655"}, {61, "3."}, {66, "    0"}}),
        At({{6, "------"}, {35, "------"}, {66, "------"}}),
        At({{6, "    6"}, {35, "2,256"}, {66, "    1"}})}},
      {97,
       Table(97, {{{}, {}, {2401, 2256}}, {{}, {}, {2, 1}}, {{}, {}, {13, 48}}}),
       {At({{1, "97."}, {6, "2,401"}, {30, "98."}, {35, "    2"}, {61, "99."}, {66, "   13"}}),
        At({{6, "------"}, {35, "------"}, {66, "------"}}),
        At({{6, "2,256"}, {35, "    1"}, {66, "   48"}})}},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    // The row is shown from the cursor on, so starting at the top left puts its lines on screen
    // rows 1 to 3.
    rig.screen.MoveCursor(1, 1);
    ShowFractionAnswerRow(rig.screen, c.table, "------", c.first);
    for (int row = 1; row <= 3; ++row) {
      EXPECT_EQ(rig.screen.RowText(row), Padded(c.rows[row - 1])) << c.first << ", line " << row;
    }
    // The cursor ends at the start of the line right after the denominators; the call adds no
    // blank line of its own.
    EXPECT_EQ(rig.screen.CursorRow(), 4);
    EXPECT_EQ(rig.screen.CursorColumn(), 1);
  }
}

}  // namespace
}  // namespace drillsmith
