// SPDX-License-Identifier: MIT
#include "kinds/integer/integer_layout.h"

#include <gtest/gtest.h>

#include "support/columns.h"
#include "support/fakes.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::Padded;
using testing::PrintedLines;
using testing::TestRig;

// A table of problems 1 on from known operands, answered by the kind's
// answer code.
IntegerProblemTable Table(std::initializer_list<std::pair<int, int>> operands,
                          Operation operation) {
  // The table starts with one value-initialised row, index 0, so the first pair pushed lands at
  // index 1 and a pair's index equals its problem number.
  IntegerProblemTable table(1);
  for (const auto& [first, second] : operands) {
    IntegerProblem p;
    p.first = static_cast<float>(first);
    p.second = static_cast<float>(second);
    int32_t remainder = 0;
    // The answer comes from the int operands, not from the floats stored above, and the call
    // writes the remainder through the pointer, so p.remainder can be set only afterwards. Storing
    // the answer in a float would break the multiply rows below: 99,980,001 is past 2^24 and would
    // round to 99,980,000.
    p.answer = ExactAnswer(operation, first, second, &remainder);
    p.remainder = static_cast<float>(remainder);
    table.push_back(p);
  }
  return table;
}

// Three problems share a row, 28 columns apart, at 1, 29 and 57. The operand field starts in
// column 7 and grows with the digit count, from 3 characters for one or two digits to 5 and then
// 6. The rule grows with it: its underscores run from the symbol in column 5 to the last digit, so
// 5 to 9 for one digit and 5 to 12 for four.
TEST(IntegerRow, PlacesNumbersSymbolsAndRulesInTheirColumns) {
  const struct {
    int digits;
    std::initializer_list<std::pair<int, int>> operands;
    // The expected output in print order: first operands with their problem numbers, then the
    // symbol with the second operands, then the rules.
    std::vector<std::string> lines;
  } kCases[] = {
      {1,
       {{-7, 3}, {5, -9}, {-2, -2}},
       {At({{1, "1."}, {7, " -7"}, {29, "2."}, {35, "  5"}, {57, "3."}, {63, " -2"}}),
        At({{5, "+"}, {7, "  3"}, {33, "+"}, {35, " -9"}, {61, "+"}, {63, " -2"}}),
        At({{1, "    _____"}, {29, "    _____"}, {57, "    _____"}})}},
      {2,
       {{-99, 99}, {10, -2}, {47, 5}},
       {At({{1, "1."}, {7, "-99"}, {29, "2."}, {35, " 10"}, {57, "3."}, {63, " 47"}}),
        At({{5, "+"}, {7, " 99"}, {33, "+"}, {35, " -2"}, {61, "+"}, {63, "  5"}}),
        At({{1, "    _____"}, {29, "    _____"}, {57, "    _____"}})}},
      {3,
       {{-999, 45}, {123, -998}, {-100, -2}},
       {At({{1, "1."}, {7, " -999"}, {29, "2."}, {35, "  123"}, {57, "3."}, {63, " -100"}}),
        At({{5, "+"}, {7, "   45"}, {33, "+"}, {35, " -998"}, {61, "+"}, {63, "   -2"}}),
        At({{1, "    _______"}, {29, "    _______"}, {57, "    _______"}})}},
      {4,
       {{-4521, 9999}, {9999, -9999}, {-12, 7}},
       {At({{1, "1."}, {7, "-4,521"}, {29, "2."}, {35, " 9,999"}, {57, "3."}, {63, "   -12"}}),
        At({{5, "+"}, {7, " 9,999"}, {33, "+"}, {35, "-9,999"}, {61, "+"}, {63, "     7"}}),
        At({{1, "    ________"}, {29, "    ________"}, {57, "    ________"}})}},
  };
  for (const auto& c : kCases) {
    // A fresh rig for each case keeps the device bytes of earlier cases out of the comparison.
    TestRig rig;
    const IntegerProblemTable table = Table(c.operands, Operation::kAdd);
    // The last argument is the number of the row's first problem, so this call prints table
    // entries 1 to 3.
    PrintStackedRow(rig.printer, kIntegerShape, table,
                    BuildIntegerFormats(c.digits, Operation::kAdd), "+", 1);
    EXPECT_EQ(PrintedLines(rig.printer_device.bytes()), c.lines) << c.digits << " digits";
  }
}

// The number field has to absorb the second digit: "10." takes columns 1 to 3, and the operands
// still start in 7, 35 and 63.
TEST(IntegerRow, ProblemNumbersOfTwoDigitsKeepTheOperandColumns) {
  TestRig rig;
  // Nine filler problems occupy indexes 1 to 9, which puts -47, 90 and 30 at 10, 11 and 12, the
  // row printed below.
  IntegerProblemTable table = Table({{2, 2},
                                     {2, 2},
                                     {2, 2},
                                     {2, 2},
                                     {2, 2},
                                     {2, 2},
                                     {2, 2},
                                     {2, 2},
                                     {2, 2},
                                     {-47, 5},
                                     {90, -12},
                                     {30, 2}},
                                    Operation::kMultiply);
  PrintStackedRow(rig.printer, kIntegerShape, table, BuildIntegerFormats(2, Operation::kMultiply),
                  "x", 10);
  const auto lines = PrintedLines(rig.printer_device.bytes());
  // ASSERT rather than EXPECT, because the lines are indexed next and a short result would be read
  // past its end.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            At({{1, "10."}, {7, "-47"}, {29, "11."}, {35, " 90"}, {57, "12."}, {63, " 30"}}));
  EXPECT_EQ(lines[1], At({{5, "x"}, {7, "  5"}, {33, "x"}, {35, "-12"}, {61, "x"}, {63, "  2"}}));
}

TEST(IntegerDivisionRow, PutsTheDivisorBeforeTheBracketAndTheDividendUnderTheBar) {
  const struct {
    int digits;
    // Table takes the dividend as the first operand and the divisor as the second, though the
    // printed line shows the divisor first.
    int dividend, divisor;
    std::string bar;
    std::string line2;  // the first problem; the others repeat it 28 and 56 columns on
  } kCases[] = {
      // The divisor ends in column 13, ")" stands in 15 under the bar's
      // first underscore, the dividend fills the field after it.
      {1, -7, 3, "____", At({{11, "  3"}, {14, " )"}, {16, " -7"}})},
      {2, 47, -5, "____", At({{11, " -5"}, {14, " )"}, {16, " 47"}})},
      {3, -345, -12, "______", At({{9, "  -12"}, {14, " )"}, {16, " -345"}})},
      {4, -9998, 9999, "_______", At({{8, " 9,999"}, {14, " )"}, {16, "-9,998"}})},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    const IntegerProblemTable table =
        Table({{c.dividend, c.divisor}, {c.dividend, c.divisor}, {c.dividend, c.divisor}},
              Operation::kDivide);
    PrintLongDivisionRow(rig.printer, table, BuildIntegerFormats(c.digits, Operation::kDivide), ")",
                         1);
    const auto lines = PrintedLines(rig.printer_device.bytes());
    ASSERT_EQ(lines.size(), 2u);
    // Cuts the leading blanks off so the text can be placed by the column of its first visible
    // character. In the one-digit case "3" stands in column 13 after 12 blanks, so start is 13 and
    // the copies belong in 41 and 69.
    const std::string first = c.line2.substr(c.line2.find_first_not_of(' '));
    const int start = static_cast<int>(c.line2.size() - first.size()) + 1;
    // Problem numbers begin in column 2 here, one further right than in stacked rows. The bar
    // covers the bracket and the whole dividend field: four underscores in 15 to 18 for a field of
    // 3, seven in 15 to 21 for a field of 6.
    EXPECT_EQ(lines[0],
              At({{2, "1."}, {15, c.bar}, {30, "2."}, {43, c.bar}, {58, "3."}, {71, c.bar}}))
        << c.digits;
    EXPECT_EQ(lines[1], At({{start, first}, {start + 28, first}, {start + 56, first}})) << c.digits;
  }
}

// With three digits, a divisor of -12 and a dividend of -345: "1." in
// columns 2 and 3, six underscores in 15 to 20, «  -12 ) -345» in 9 to 20.
TEST(IntegerDivisionRow, TheThreeDigitExample) {
  TestRig rig;
  const IntegerProblemTable table = Table({{-345, -12}, {2, 2}, {2, 2}}, Operation::kDivide);
  PrintLongDivisionRow(rig.printer, table, BuildIntegerFormats(3, Operation::kDivide), ")", 1);
  const auto lines = PrintedLines(rig.printer_device.bytes());
  ASSERT_EQ(lines.size(), 2u);
  // substr counts from 0, so offset 0 is column 1 here and offset 8 is column 9 in the next check.
  EXPECT_EQ(lines[0].substr(0, 20), " 1.           ______");
  EXPECT_EQ(lines[1].substr(8, 12), "  -12 ) -345");
}

// The answer field depends on the operation: 7 characters from column 7 for sums and differences,
// 11 for products. The largest values fill it, as -9999 - 9999 gives "-19,998" and -9999 x 9999
// gives "-99,980,001".
TEST(IntegerAnswerRow, ShowsTheAnswersOfARowOnOneLine) {
  const struct {
    Operation operation;
    int digits;
    std::initializer_list<std::pair<int, int>> operands;
    std::string line;
  } kCases[] = {
      {Operation::kAdd,
       1,
       {{-7, 3}, {5, -9}, {-2, -2}},
       At({{1, "1."}, {7, "     -4"}, {29, "2."}, {35, "     -4"}, {57, "3."}, {63, "     -4"}})},
      {Operation::kSubtract,
       4,
       {{47, 47}, {-9999, 9999}, {9999, -9999}},
       At({{1, "1."}, {7, "      0"}, {29, "2."}, {35, "-19,998"}, {57, "3."}, {63, " 19,998"}})},
      {Operation::kMultiply,
       4,
       {{-9999, 9999}, {-12, -12}, {9999, 9998}},
       At({{1, "1."},
           {7, "-99,980,001"},
           {29, "2."},
           {35, "        144"},
           {57, "3."},
           {63, " 99,970,002"}})},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    const IntegerProblemTable table = Table(c.operands, c.operation);
    // The checks below read row 1 and expect the cursor on row 2, so the starting position is
    // fixed first.
    rig.screen.MoveCursor(1, 1);
    ShowStackedAnswerRow(rig.screen, kIntegerShape, table,
                         BuildIntegerFormats(c.digits, c.operation), 1);
    EXPECT_EQ(rig.screen.RowText(1), Padded(c.line)) << "operation " << c.operation;
    EXPECT_EQ(rig.screen.CursorRow(), 2) << "the line ends after the third answer";
    EXPECT_EQ(rig.screen.CursorColumn(), 1);
  }
}

// Quotients are cut toward zero and the remainder takes the dividend's sign: -17 / 5 gives -3, and
// -17 - (-3 x 5) leaves -2, while 17 / -5 gives -3 with remainder 2.
TEST(IntegerDivisionAnswerRow, ShowsQuotientsWithTheirSignedRemainders) {
  // The answer fields start 28 columns apart, at 6, 34 and 62, but the numbers stand at 1, 27 and
  // 55, so the first gap is two columns narrower. A remainder that is not negative has a blank in
  // the sign's place, and one blank follows its last digit.
  const struct {
    std::initializer_list<std::pair<int, int>> operands;
    std::string line;
  } kCases[] = {
      {{{-17, 5}, {17, 5}, {3, 7}},
       At({{1, "1."},
           {6, "     -3; R =-2 "},
           {27, "2."},
           {34, "      3; R = 2 "},
           {55, "3."},
           {62, "      0; R = 3 "}})},
      {{{17, -5}, {-17, -5}, {-12, 4}},
       At({{1, "1."},
           {6, "     -3; R = 2 "},
           {27, "2."},
           {34, "      3; R =-2 "},
           {55, "3."},
           {62, "     -3; R = 0 "}})},
      // The widest remainder ends in column 79 in the third column.
      {{{9999, -2}, {-9999, 2}, {-9998, 9999}},
       At({{1, "1."},
           {6, " -4,999; R = 1 "},
           {27, "2."},
           {34, " -4,999; R =-1 "},
           {55, "3."},
           {62, "      0; R =-9998 "}})},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    const IntegerProblemTable table = Table(c.operands, Operation::kDivide);
    rig.screen.MoveCursor(1, 1);
    // Four-digit formats serve small operands too, so the quotient field stays 7 wide and ends in
    // column 12, 40 or 68.
    ShowIntegerDivisionAnswerRow(rig.screen, table, BuildIntegerFormats(4, Operation::kDivide), 1);
    EXPECT_EQ(rig.screen.RowText(1), Padded(c.line));
    EXPECT_EQ(rig.screen.CursorRow(), 2);
    EXPECT_EQ(rig.screen.CursorColumn(), 1);
  }
}

TEST(IntegerDivisionAnswerRow, TheWidestRemainderEndsInColumn79) {
  TestRig rig;
  const IntegerProblemTable table = Table({{2, 2}, {2, 2}, {-9998, 9999}}, Operation::kDivide);
  rig.screen.MoveCursor(1, 1);
  ShowIntegerDivisionAnswerRow(rig.screen, table, BuildIntegerFormats(4, Operation::kDivide), 1);
  // The quotient ends in column 68, "; R =" fills 69 to 73, the remainder 74 to 78 and its
  // trailing blank 79, which leaves column 80 unused.
  EXPECT_EQ(rig.screen.RowText(1, 55, 80), "3.           0; R =-9998  ");
  EXPECT_EQ(rig.screen.RowText(1, 74, 78), "-9998");
  EXPECT_EQ(rig.screen.RowText(2), Padded("")) << "nothing wrapped onto the next row";
  // Row 2 shows that the line ended exactly once; a wrap followed by the line end would leave the
  // cursor lower.
  EXPECT_EQ(rig.screen.CursorRow(), 2);
}

}  // namespace
}  // namespace drillsmith
