// SPDX-License-Identifier: MIT
// The answer key of real fraction jobs on the screen: the worked cases of
// each operation drawn through the job's own draws, row by row; and, over
// many seeds and maxima, every answer shown checked against the exact value
// of the fractions printed on the worksheet.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "kinds/fraction/fraction_job.h"
#include "kinds/fraction/known_draws.h"
#include "support/columns.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using fraction_test::DrawnProblem;
using fraction_test::JobDraws;
using testing::At;
using testing::Padded;
using testing::PrintedLines;
using testing::TestRig;

// The row of the key's sheet line, 0 when it is not on the screen.
int SheetRow(const ScreenModel& s, const std::string& sheet_line) {
  // Rows count from 1, so 0 can stand for "not found". The whole row is compared with the padded
  // line, so other text on the same row means no match; the topmost match wins.
  for (int r = 1; r <= 24; ++r) {
    if (s.RowText(r) == Padded(sheet_line)) return r;
  }
  return 0;
}

// One job of three problems, written as {numerator, denominator} pairs, and the three screen lines
// its key must show for them.
struct KeyCase {
  const char* operation_key;
  const char* title;
  std::vector<DrawnProblem> problems;
  std::vector<std::string> key_rows;  // numerators, bars, denominators
};

TEST(FractionKey, WorkedCasesOfEachOperation) {
  // Each operation gets results that reduce and results that do not. 6/4 + 6/4 = 12/4 must show as
  // 3 over 1, while 49/48 + 49/47 = (49 x 47 + 49 x 48) / (48 x 47) stays 4,655 over 2,256. Equal
  // fractions subtract to 0 over 1, and 1/48 divided by 49/2 is 2/2352, shown as 1 over 1,176.
  const KeyCase kCases[] = {
      {"1",
       "ANSWER KEY - ADDITION OF FRACTIONS",
       {{{1, 2}, {1, 3}}, {{6, 4}, {6, 4}}, {{49, 48}, {49, 47}}},
       {At({{1, "1."}, {6, "    5"}, {30, "2."}, {35, "    3"}, {61, "3."}, {66, "4,655"}}),
        At({{6, "------"}, {35, "------"}, {66, "------"}}),
        At({{6, "    6"}, {35, "    1"}, {66, "2,256"}})}},
      {"2",
       "ANSWER KEY - SUBTRACTION OF FRACTIONS",
       {{{6, 4}, {6, 4}}, {{9, 4}, {3, 2}}, {{49, 2}, {1, 49}}},
       {At({{1, "1."}, {6, "    0"}, {30, "2."}, {35, "    3"}, {61, "3."}, {66, "2,399"}}),
        At({{6, "------"}, {35, "------"}, {66, "------"}}),
        At({{6, "    1"}, {35, "    4"}, {66, "   98"}})}},
      {"3",
       "ANSWER KEY - MULTIPLICATION OF FRACTIONS",
       {{{3, 4}, {2, 3}}, {{6, 4}, {10, 2}}, {{49, 48}, {49, 47}}},
       {At({{1, "1."}, {6, "    1"}, {30, "2."}, {35, "   15"}, {61, "3."}, {66, "2,401"}}),
        At({{6, "------"}, {35, "------"}, {66, "------"}}),
        At({{6, "    2"}, {35, "    2"}, {66, "2,256"}})}},
      {"4",
       "ANSWER KEY - DIVISION OF FRACTIONS",
       {{{3, 4}, {3, 8}}, {{1, 48}, {49, 2}}, {{10, 3}, {5, 10}}},
       {At({{1, "1."}, {6, "    2"}, {30, "2."}, {35, "    1"}, {61, "3."}, {66, "   20"}}),
        At({{6, "------"}, {35, "------"}, {66, "------"}}),
        At({{6, "    1"}, {35, "1,176"}, {66, "    3"}})}},
  };
  for (const KeyCase& c : kCases) {
    TestRig rig;
    // The draws must be fed before the job runs. 417 comes back as the sheet number looked for
    // below.
    rig.random.Feed(JobDraws(417, c.problems));
    // Both maxima are 50 because drawn values stay below their maximum and the cases go up to 49.
    // The last key answers the printer prompt.
    rig.keys.Type(c.operation_key).Type("50\r").Type("50\r").Type("3\r").Type(" ");
    RunWorksheetJob(rig.ctx, *MakeFractionKind());
    SCOPED_TRACE(c.title);
    // A draw left over would mean the job took fewer random numbers than these problems need, so
    // the problems on the screen might not be the intended ones.
    EXPECT_EQ(rig.random.fed_left(), 0u);

    const ScreenModel& s = rig.screen;
    const int sheet = SheetRow(s, "SHEET #  417 - 1 ");
    ASSERT_GT(sheet, 2) << s.ToString();
    // The title is centred on column 40 by its length: the 34 characters of the addition title
    // start at 40 - 17 = 23. An odd length is halved downwards, so 37 characters start at 22.
    EXPECT_EQ(s.RowText(sheet - 2),
              Padded(At({{40 - static_cast<int>(strlen(c.title)) / 2, c.title}})));
    EXPECT_EQ(s.RowText(sheet - 3), Padded(""));
    EXPECT_EQ(s.RowText(sheet + 1), Padded(""));
    for (int line = 0; line < 3; ++line) {
      EXPECT_EQ(s.RowText(sheet + 2 + line), Padded(c.key_rows[line])) << "key line " << line;
      // Column 70 is the last one of the third number field, which fills 66 to 70. The blanks
      // between the answers must be black on white too.
      for (int col = 1; col <= 70; ++col) {
        ASSERT_EQ(s.At(sheet + 2 + line, col).foreground, 0) << line << ", " << col;
        ASSERT_EQ(s.At(sheet + 2 + line, col).background, 7) << line << ", " << col;
      }
    }
    EXPECT_EQ(s.RowText(23), Padded(std::string(26, ' ') + "RETURNING TO MAIN MENU..."));
    // The key is not printed: the printer has the worksheet only, which
    // holds the first fraction 6/4 as drawn where there is one.
    const std::string& bytes = rig.printer_device.bytes();
    EXPECT_EQ(bytes.find("ANSWER KEY"), std::string::npos);
    // Worksheet bars have five dashes, so six in a row could come only from the key.
    EXPECT_EQ(bytes.find("------"), std::string::npos) << "no six-dash bar on paper";
  }
}

// A number in a five-column field ("4,655" too).
int FieldValue(const std::string& line, int column) {
  // Only digits are kept, which drops the padding and the thousands comma: "4,655" gives 4655. A
  // field without a digit makes stoi throw, so a misplaced column does not pass as 0.
  std::string digits;
  for (char ch : line.substr(column - 1, 5)) {
    if (ch >= '0' && ch <= '9') digits += ch;
  }
  return std::stoi(digits);
}

struct Printed {
  int64_t a, b, c, d;  // a/b op c/d as on the worksheet
};

// Takes every row as three full problems, so the job's count must be a multiple of 3. Numerator
// and denominator are read from the same column, two lines apart, with the bar line between them.
std::vector<Printed> ReadWorksheet(const std::vector<std::string>& lines) {
  std::vector<Printed> problems;
  const int kFirst[] = {5, 33, 63};
  const int kSecond[] = {13, 41, 71};
  for (size_t k = 0; k + 2 < lines.size(); ++k) {
    // Only a numerator line has its problem number in column 1; bar and denominator lines begin
    // with blanks and are passed over.
    if (lines[k].empty() || lines[k][0] < '1' || lines[k][0] > '9') continue;
    for (int c = 0; c < 3; ++c) {
      problems.push_back({FieldValue(lines[k], kFirst[c]), FieldValue(lines[k + 2], kFirst[c]),
                          FieldValue(lines[k], kSecond[c]), FieldValue(lines[k + 2], kSecond[c])});
    }
  }
  return problems;
}

TEST(FractionKey, AnswersAreTheExactValuesOfThePrintedFractionsInLowestTerms) {
  // Pairs of maximum denominator and maximum numerator, in the order the job asks for them.
  const std::pair<int, int> kMaxima[] = {{10, 10}, {50, 50}, {50, 10}, {29, 23}};
  for (int op = 1; op <= 4; ++op) {
    for (const auto& [max_d, max_n] : kMaxima) {
      for (int run = 0; run < 12; ++run) {
        TestRig rig;
        rig.clock.Advance(run * 3.7 + op);  // another clock, another seed
        rig.keys.Type(std::to_string(op))
            .Type(std::to_string(max_d) + "\r")
            .Type(std::to_string(max_n) + "\r")
            .Type("9\r")
            .Type(" ");
        RunWorksheetJob(rig.ctx, *MakeFractionKind());
        SCOPED_TRACE(::testing::Message() << "operation " << op << ", maxima " << max_d << "/"
                                          << max_n << ", run " << run);
        const std::vector<Printed> printed =
            ReadWorksheet(PrintedLines(rig.printer_device.bytes()));
        ASSERT_EQ(printed.size(), 9u);
        const ScreenModel& s = rig.screen;
        // The sheet number is not known here, so the row is found by its prefix alone.
        int sheet = 0;
        for (int r = 1; r <= 24; ++r) {
          if (s.RowText(r).substr(0, 8) == "SHEET # ") sheet = r;
        }
        ASSERT_GT(sheet, 0) << s.ToString();
        for (int k = 0; k < 9; ++k) {
          const Printed& p = printed[k];
          ASSERT_GE(p.a, 1);
          ASSERT_LT(p.a, max_n);
          // The first fraction is printed as drawn, so its denominator is at least 2. The second
          // is printed reduced and may end up over 1, as 6/3 becomes 2/1, hence the lower bound of
          // 1 for p.d.
          ASSERT_GE(p.b, 2);
          ASSERT_LT(p.b, max_d);
          ASSERT_NE(p.a, p.b);
          ASSERT_GE(p.c, 1);
          ASSERT_LT(p.c, max_n);
          ASSERT_GE(p.d, 1);
          ASSERT_LT(p.d, max_d);
          ASSERT_EQ(std::gcd(p.c, p.d), 1) << "the second fraction is printed reduced";
          // Each row of three problems takes four screen rows, three of them text. Problem 8 (k =
          // 7) has its numerator at sheet + 10, column 35.
          const int key_row = sheet + 2 + (k / 3) * 4;
          const int kAnswer[] = {6, 35, 66};
          const int64_t n = FieldValue(s.RowText(key_row), kAnswer[k % 3]);
          const int64_t m = FieldValue(s.RowText(key_row + 2), kAnswer[k % 3]);
          // The seventh character must be blank, which catches a bar that is too long.
          ASSERT_EQ(s.RowText(key_row + 1).substr(kAnswer[k % 3] - 1, 7), "------ ");
          ASSERT_GE(m, 1);
          // gcd(0, m) is m, so a zero answer passes only as 0 over 1.
          ASSERT_EQ(std::gcd(n, m), 1) << "lowest terms";
          // The exact result is left unreduced, so it does not depend on the job's own reduction.
          int64_t exact_n = 0, exact_m = 0;
          switch (op) {
            case 1:
              exact_n = p.a * p.d + p.c * p.b, exact_m = p.b * p.d;
              break;
            case 2:
              exact_n = p.a * p.d - p.c * p.b, exact_m = p.b * p.d;
              break;
            case 3:
              exact_n = p.a * p.c, exact_m = p.b * p.d;
              break;
            default:
              exact_n = p.a * p.d, exact_m = p.b * p.c;
          }
          // FieldValue drops a minus sign, so the sign has to be checked on the exact value.
          ASSERT_GE(exact_n, 0) << "a negative difference";
          // Cross-multiplying compares the two fractions without rounding: 6/4 x 5/1 = 30/4
          // against a shown 15/2 gives 15 x 4 = 30 x 2. The ranges checked above keep exact_m from
          // being 0.
          ASSERT_EQ(n * exact_m, exact_n * m) << "problem " << k + 1;
        }
      }
    }
  }
}

}  // namespace
}  // namespace drillsmith
