// SPDX-License-Identifier: MIT
#include "kinds/whole/whole_layout.h"

#include <gtest/gtest.h>

#include "support/columns.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::Padded;
using testing::PrintedLines;
using testing::TestRig;

// Checks the column layout of whole-number problems, printed and on the screen. Table turns
// operand pairs into a problem table with exact answers, remainders and pads; slot 0 is a
// placeholder, so index and problem number agree. The tests hand such a table to a row function
// together with the number of the row's first problem, and the function takes that problem and the
// next two. What reached the fake printer or the screen is then compared column by column,
// including where the cursor is left.
WholeProblemTable Table(std::initializer_list<std::pair<float, float>> operands,
                        Operation operation) {
  WholeProblemTable table(1);
  table[0].first = 2;
  for (const auto& [first, second] : operands) {
    WholeProblem p;
    p.first = first;
    p.second = second;
    int32_t remainder = 0;
    // The operands are whole and at most 9999, so the casts from float lose nothing.
    p.answer = ExactAnswer(operation, static_cast<int32_t>(first), static_cast<int32_t>(second),
                           &remainder);
    p.remainder = static_cast<float>(remainder);
    // Read before push_back, the size is the number of the problem being made: 1 for the first
    // pair, as slot 0 already counts.
    p.number_pad = WholeNumberPad(static_cast<int>(table.size()));
    table.push_back(p);
  }
  return table;
}

// The operand field is three columns wide for two digits and five for three or four, so shorter
// numbers are filled with blanks on the left: 10 among four-digit problems prints as "   10". The
// whole list of lines is compared, so a line too many fails as well.
TEST(WholeRow, PlacesNumbersSymbolsAndRulesInTheirColumns) {
  const struct {
    int digits;
    std::initializer_list<std::pair<float, float>> operands;
    std::vector<std::string> lines;
  } kCases[] = {
      {2,
       {{47, 5}, {90, 12}, {3, 2}},
       {At({{1, "1."}, {7, " 47"}, {29, "2."}, {35, " 90"}, {57, "3."}, {63, "  3"}}),
        At({{6, "+"}, {7, "  5"}, {34, "+"}, {35, " 12"}, {62, "+"}, {63, "  2"}}),
        At({{1, "     _____"}, {29, "     _____"}, {57, "     _____"}})}},
      {3,
       {{123, 45}, {999, 998}, {100, 1}},
       {At({{1, "1."}, {7, "  123"}, {29, "2."}, {35, "  999"}, {57, "3."}, {63, "  100"}}),
        At({{6, "+"}, {7, "   45"}, {34, "+"}, {35, "  998"}, {62, "+"}, {63, "    1"}}),
        At({{1, "     _______"}, {29, "     _______"}, {57, "     _______"}})}},
      {4,
       {{9999, 9998}, {1234, 567}, {10, 9}},
       {At({{1, "1."}, {7, "9,999"}, {29, "2."}, {35, "1,234"}, {57, "3."}, {63, "   10"}}),
        At({{6, "+"}, {7, "9,998"}, {34, "+"}, {35, "  567"}, {62, "+"}, {63, "    9"}}),
        At({{1, "     _______"}, {29, "     _______"}, {57, "     _______"}})}},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    const WholeProblemTable table = Table(c.operands, Operation::kAdd);
    PrintStackedRow(rig.printer, kWholeShape, table, BuildWholeFormats(c.digits), "+", 1);
    EXPECT_EQ(PrintedLines(rig.printer_device.bytes()), c.lines) << c.digits << " digits";
  }
}

// Nine filler problems bring the row to number 10. "10." is one character longer than "1.", yet "
// 47" must still start in column 7.
TEST(WholeRow, ProblemNumbersOfTwoDigitsKeepTheOperandColumns) {
  TestRig rig;
  WholeProblemTable table = Table({{1, 1},
                                   {1, 1},
                                   {1, 1},
                                   {1, 1},
                                   {1, 1},
                                   {1, 1},
                                   {1, 1},
                                   {1, 1},
                                   {1, 1},
                                   {47, 5},
                                   {90, 12},
                                   {30, 2}},
                                  Operation::kSubtract);
  PrintStackedRow(rig.printer, kWholeShape, table, BuildWholeFormats(2), "-", 10);
  EXPECT_EQ(PrintedLines(rig.printer_device.bytes())[0],
            At({{1, "10."}, {7, " 47"}, {29, "11."}, {35, " 90"}, {57, "12."}, {63, " 30"}}));
}

TEST(WholeAnswerRow, ShowsAnswersInTheirFields) {
  TestRig rig;
  const WholeProblemTable table = Table({{9999, 9998}, {1234, 567}, {10, 9}}, Operation::kMultiply);
  // The row is written where the cursor stands, so this fixes it to screen row 1.
  rig.screen.MoveCursor(1, 1);
  ShowStackedAnswerRow(rig.screen, kWholeShape, table, BuildWholeFormats(4), 1);
  // The answer field is 11 columns wide, enough for the largest product, 9999 * 9998 = 99,970,002.
  // The smaller products, 699,678 and 90, end in the same column of their fields.
  EXPECT_EQ(rig.screen.RowText(1),
            Padded(At({{1, "1."}, {9, " 99,970,002"}, {28, "2."}, {37, "    699,678"}, {56, "3."},
                       {65, "         90"}})));
  EXPECT_EQ(rig.screen.CursorRow(), 2);
}

TEST(WholeDivisionRow, PutsDivisorBracketAndDividendUnderTheBar) {
  const struct {
    int digits;
    float dividend, divisor;
    std::string line2;
  } kCases[] = {
      // The divisor ends in column 13, ")" stands in 15 under the bar's
      // first underscore, and the dividend fills the field after it.
      {2, 47, 5, At({{11, "  5"}, {14, " )"}, {16, " 47"}})},
      {3, 345, 12, At({{9, "   12"}, {14, " )"}, {16, "  345"}})},
      {4, 9999, 1234, At({{9, "1,234"}, {14, " )"}, {16, "9,999"}})},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    // The same problem three times, so the expected second line can be made from one problem's
    // text.
    const WholeProblemTable table =
        Table({{c.dividend, c.divisor}, {c.dividend, c.divisor}, {c.dividend, c.divisor}},
              Operation::kDivide);
    PrintLongDivisionRow(rig.printer, table, BuildWholeFormats(c.digits), ")", 1);
    const auto lines = PrintedLines(rig.printer_device.bytes());
    ASSERT_EQ(lines.size(), 2u);
    // The three problems repeat every 28 columns.
    const auto shifted = [](const std::string& s) {
      // Works on a copy and reads from s, so the marks already copied aren't shifted a second
      // time.
      std::string out = s;
      for (int shift : {28, 56}) {
        for (size_t k = 0; k < s.size(); ++k) {
          if (s[k] == ' ') continue;
          // Grows the line just far enough for this mark, with blanks in the gap. The ")" at index
          // 14 needs a size of 43 for the shift of 28 and lands in column 43, under the second
          // bar's start.
          if (out.size() < k + shift + 1) out.resize(k + shift + 1, ' ');
          out[k + shift] = s[k];
        }
      }
      return out;
    };
    // The same lengths as the division_bar of the formats: 4 for two digits, 6 for three or four.
    const std::string bar(c.digits == 2 ? 4 : 6, '_');
    EXPECT_EQ(lines[0], At({{2, "1."}, {15, bar}, {30, "2."}, {43, bar}, {58, "3."}, {71, bar}}))
        << c.digits;
    EXPECT_EQ(lines[1], shifted(c.line2)) << c.digits;
  }
}

// All problems are 99 / 8 = 12 remainder 3, so the two rows differ just in their numbers. The pad
// is two blanks up to 9 and three from 10 on; with the blank before 12 this makes three or four
// blanks after the point.
TEST(WholeDivisionAnswerRow, UsesZonesAndPadsAfterTheProblemNumber) {
  TestRig rig;
  WholeProblemTable table(1);
  for (int k = 1; k <= 12; ++k) {
    WholeProblem p;
    p.first = 99;
    p.second = 8;
    p.answer = 12;
    p.remainder = 3;
    p.number_pad = WholeNumberPad(k);
    table.push_back(p);
  }
  rig.screen.MoveCursor(1, 1);
  ShowWholeDivisionAnswerRow(rig.screen, table, 7);
  ShowWholeDivisionAnswerRow(rig.screen, table, 10);
  EXPECT_EQ(rig.screen.RowText(1),
            Padded(At({{1, " 7 .   12 ; R = 3 "}, {29, " 8 .   12 ; R = 3 "},
                       {57, " 9 .   12 ; R = 3 "}})));
  // The third zone separator ends the line, the empty text one more.
  EXPECT_EQ(rig.screen.RowText(2), std::string(80, ' '));
  EXPECT_EQ(rig.screen.RowText(3),
            Padded(At({{1, " 10 .    12 ; R = 3 "}, {29, " 11 .    12 ; R = 3 "},
                       {57, " 12 .    12 ; R = 3 "}})));
  // Each call takes two screen rows, which moves the cursor from 1 to 3 and then to 5.
  EXPECT_EQ(rig.screen.CursorRow(), 5);
}

}  // namespace
}  // namespace drillsmith
