// SPDX-License-Identifier: MIT
// Scenario tests of the decimal job: the real job flow on a scripted
// keyboard and the virtual clock, read back from the printed bytes and the
// screen model. The answer keys are checked against answers computed here
// from the printed operands with exact whole-number arithmetic.
#include "kinds/decimal/decimal_job.h"

#include <gtest/gtest.h>

#include <regex>

#include "kinds/decimal/exact_decimals.h"
#include "runtime/random.h"
#include "support/columns.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using decimal_test::ExactQuotientUnits;
using decimal_test::Pow10;
using decimal_test::UnitsText;
using testing::At;
using testing::PrintedLines;
using testing::TestRig;

// The digits of a printed field as a whole number of units (its point,
// commas, spaces and "%" left out).
int64_t FieldUnits(const std::string& field) {
  // Digits are folded in from left to right, so "1,234.50" gives 123450 whatever the padding, and
  // a field without digits gives 0.
  int64_t units = 0;
  for (char c : field) {
    if (c >= '0' && c <= '9') units = 10 * units + (c - '0');
  }
  return units;
}

// At two places 12.50 is held as 1250, which keeps every later check in whole numbers. For a
// division, first is the dividend and second the divisor.
struct Printed {
  int64_t first, second;  // in place units
};

// The operands of every problem of a printed sheet, in problem order.
std::vector<Printed> ReadSheet(const std::vector<std::string>& lines, Operation operation,
                               int places) {
  const int width = 6 + places;  // the operand field "####,." and the places
  std::vector<Printed> problems;
  // The loop stops one line early because each problem row also reads lines[k + 1]. A matched row
  // always yields three problems, so this reader suits only counts that are multiples of three,
  // such as the 18 and 3 used here.
  for (size_t k = 0; k + 1 < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (operation == Operation::kDivide) {
      // A division row is found by its number line, a space and then a digit; both operands stand
      // on the line below. The size test must come first so that line[1] exists.
      if (line.size() < 3 || line[0] != ' ' || !std::isdigit(static_cast<unsigned char>(line[1]))) {
        continue;
      }
      for (int c = 0; c < 3; ++c) {
        // The divisor ends just before offset 13, 41 or 69, followed by " )" and the dividend.
        // With two places the width is 8, so the first problem has its divisor at offsets 5 to 12
        // and its dividend at 15 to 22. The dividend is stored first although it is printed on the
        // right.
        const int divisor_end = 13 + 28 * c;
        const std::string& next = lines[k + 1];
        problems.push_back({FieldUnits(next.substr(divisor_end + 2, width)),
                            FieldUnits(next.substr(divisor_end - width, width))});
        EXPECT_EQ(next.substr(divisor_end, 2), " )");
      }
    } else {
      if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
      for (int c = 0; c < 3; ++c) {
        const int at = 28 * c + 6;  // the operand field from column 7, 35, 63
        problems.push_back(
            {FieldUnits(line.substr(at, width)), FieldUnits(lines[k + 1].substr(at, width))});
      }
    }
  }
  return problems;
}

// The answers of the key on the screen, in problem order, as printed.
std::vector<std::string> ReadKey(const ScreenModel& s, int width) {
  std::vector<std::string> answers;
  for (int r = 1; r <= 24; ++r) {
    const std::string row = s.RowText(r);
    // Rows of the key are told from other screen text by a leading problem number such as "1. " or
    // "12.". Reading rows downwards and three fields across keeps problem order.
    if (!std::regex_match(row.substr(0, 3), std::regex("[0-9][0-9. ][. ]"))) continue;
    for (int c = 0; c < 3; ++c) answers.push_back(row.substr(6 + 28 * c, width));
  }
  return answers;
}

// The key's text of an answer in `answer_places` decimals, right-aligned
// in `width` with thousands commas: made here from whole numbers.
std::string KeyText(int64_t units, int answer_places, int width) {
  std::string text = UnitsText(units, answer_places);
  // Commas go in from the point leftwards, so earlier insertions never shift the positions still
  // to come: 1234567.89 becomes 1234,567.89 and then 1,234,567.89. The test at > 3 also keeps the
  // unsigned subtraction from wrapping and stops a comma from leading the text.
  for (size_t at = text.find('.'); at > 3; at -= 3) text.insert(at - 3, ",");
  // An answer too wide for its field is shown whole behind "%", without padding. Returning here
  // also keeps width - text.size() below from wrapping round.
  if (static_cast<int>(text.size()) > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}

struct JobCase {
  Operation operation;
  int places, d1, d2;
};

TEST(DecimalJobFlow, EveryKeyAgreesWithItsPrintedSheet) {
  const JobCase kCases[] = {
      {Operation::kAdd, 1, 4, 4},      {Operation::kAdd, 2, 2, 1},
      {Operation::kAdd, 3, 3, 3},      {Operation::kSubtract, 1, 3, 2},
      {Operation::kSubtract, 2, 4, 4}, {Operation::kSubtract, 3, 2, 2},
      {Operation::kMultiply, 1, 4, 4}, {Operation::kMultiply, 2, 3, 2},
      {Operation::kMultiply, 3, 3, 3}, {Operation::kDivide, 1, 4, 1},
      {Operation::kDivide, 2, 2, 2},   {Operation::kDivide, 3, 3, 3},
  };
  for (const JobCase& c : kCases) {
    for (int clock = 0; clock < 4; ++clock) {
      SCOPED_TRACE(::testing::Message()
                   << "op " << c.operation << ", " << c.places << " places, digits " << c.d1 << "/"
                   << c.d2 << ", clock " << clock);
      TestRig rig;
      // Each round starts the job at another time, for example 9.6 further on for clock 2 with
      // three places.
      rig.clock.Advance(clock * 3.3 + c.places);
      rig.keys.Type(std::to_string(OperationKey(c.operation)))
          .Type(std::to_string(c.places) + "\r");
      rig.keys.Type(std::to_string(c.d1)).Type(std::to_string(c.d2)).Type("18\r").Type(" ");
      RunWorksheetJob(rig.ctx, *MakeDecimalKind());

      const auto lines = PrintedLines(rig.printer_device.bytes());
      const auto problems = ReadSheet(lines, c.operation, c.places);
      ASSERT_EQ(problems.size(), 18u);
      const bool product = c.operation == Operation::kMultiply || c.operation == Operation::kDivide;
      const int answer_places = product ? 2 * c.places : c.places;
      // Products and quotients carry twice the operands' places, in fields 12, 14 and 17 wide for
      // 1, 2 and 3 places; sums and differences use 9, 10 and 11.
      const int width = product ? (c.places == 3 ? 17 : 12 + 2 * (c.places - 1)) : 9 + c.places - 1;
      // One character beyond the field is read too, so text running past the field's end is
      // noticed.
      const auto key = ReadKey(rig.screen, width + 1);
      ASSERT_EQ(key.size(), 18u) << rig.screen.ToString();
      for (size_t k = 0; k < problems.size(); ++k) {
        const int64_t a = problems[k].first, b = problems[k].second;
        int64_t units = 0;
        switch (c.operation) {
          case Operation::kAdd:
            units = a + b;
            break;
          case Operation::kSubtract:
            units = a - b;
            break;
          case Operation::kMultiply:
            // Multiplying place units doubles the places: 12.50 x 1.25 is 1250 x 125 = 156250,
            // read with four places as 15.6250.
            units = a * b;
            break;
          default:
            units = ExactQuotientUnits(a, b, c.places);
        }
        std::string expected = KeyText(units, answer_places, width);
        // A fitting answer gains one blank here, while an overflowing one is cut to what ReadKey
        // took: "%12,344,876.55" in a field of 12 is compared by its first 13 characters.
        expected.resize(width + 1, ' ');
        ASSERT_EQ(key[k], expected) << "problem " << k + 1 << ": " << UnitsText(a, c.places)
                                    << " and " << UnitsText(b, c.places);
        // For sums the first operand must exceed 10, which is 1000 units at two places. The factor
        // 0 lowers the bound for products to plain positive.
        ASSERT_GT(a, 10 * Pow10(c.places) * (product ? 0 : 1)) << "problem " << k + 1;
        if (product) {
          ASSERT_GT(b, 0) << "problem " << k + 1;
        } else {
          ASSERT_LE(b, a) << "problem " << k + 1;
        }
      }
    }
  }
}

// The sheet number is the first draw after the seed for products and the
// draw after the 200 pool entries for sums.
TEST(DecimalJobFlow, SheetNumberIsDrawnAfterThePoolsForSumsOnly) {
  for (Operation operation :
       {Operation::kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide}) {
    TestRig rig;
    rig.keys.Type(std::to_string(OperationKey(operation)))
        .Type("2\r")
        .Type("3")
        .Type("2")
        .Type("3\r")
        .Type(" ");
    RunWorksheetJob(rig.ctx, *MakeDecimalKind());
    // A second generator with the job's last seed repeats its draws, so the expected sheet number
    // comes from counting draws alone.
    SeededRandom replay(rig.random.seeds().back());
    // The comparison relies on add and subtract standing before multiply and divide in the enum.
    const int position = operation <= Operation::kSubtract ? 201 : 1;
    float draw = 0;
    for (int k = 0; k < position; ++k) draw = replay.Fraction();
    const int sheet = static_cast<int>(std::floor(static_cast<double>(draw) * 1000));
    const auto lines = PrintedLines(rig.printer_device.bytes());
    EXPECT_EQ(lines[6], "SHEET # " + NumberText(sheet) + " - 1 ") << "op " << operation;
  }
}

TEST(DecimalJobFlow, HeadersDateLinesAndPageEnds) {
  const struct {
    Operation operation;
    const char* title;
    std::string_view date_line;
    int blank_lines;
    const char* last;  // what ends the printed bytes (divisions: no page break)
  } kCases[] = {
      {Operation::kAdd, "ARITHMETIC - ADDITION OF DECIMALS", kDecimalSumDateLine, 3,
       "\x0c\r\n\x0c\r\n"},
      {Operation::kSubtract, "ARITHMETIC - SUBTRACTION OF DECIMALS", kDecimalSumDateLine, 3,
       "\x0c\r\n\x0c\r\n"},
      {Operation::kMultiply, "ARITHMETIC - MULTIPLICATION OF DECIMALS", kDecimalProductDateLine, 5,
       "\r\n\r\n\x0c\r\n"},
      {Operation::kDivide, "ARITHMETIC - DIVISION OF DECIMALS", kDecimalProductDateLine, 5, ""},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    rig.ctx.state.site_banner = "Maplewood School";
    rig.keys.Type(std::to_string(OperationKey(c.operation)))
        .Type("3\r")
        .Type("2")
        .Type("1")
        .Type("3\r");
    rig.keys.Type(" ");
    RunWorksheetJob(rig.ctx, *MakeDecimalKind());
    const auto lines = PrintedLines(rig.printer_device.bytes());
    SCOPED_TRACE(c.title);
    // This must stop the test before lines[7 + c.blank_lines] is indexed on a sheet that is too
    // short.
    ASSERT_GT(lines.size(), 7u + c.blank_lines);
    EXPECT_EQ(lines[1], At({{32, "Maplewood School"}}));
    // Titles are centred on column 40: the 33 characters of the addition title give 40 - 16 = 24.
    EXPECT_EQ(lines[2], At({{40 - static_cast<int>(std::string(c.title).size()) / 2, c.title}}));
    EXPECT_EQ(lines[4], c.date_line);
    EXPECT_TRUE(std::regex_match(lines[6], std::regex("SHEET # ( [0-9]{1,3}) - 1 ")));
    for (int k = 7; k < 7 + c.blank_lines; ++k) EXPECT_EQ(lines[k], "") << k;
    // Together with the loop above, this fixes the number of blank lines exactly, since one more
    // would make this line empty.
    EXPECT_NE(lines[7 + c.blank_lines], "");
    const std::string& bytes = rig.printer_device.bytes();
    if (c.operation != Operation::kDivide) {
      EXPECT_EQ(bytes.substr(bytes.size() - std::string(c.last).size()), c.last);
    } else {
      EXPECT_EQ(bytes.find('\x0c'), std::string::npos) << "no page break";
      // Seven heading lines, five blank ones, then the number line and operand line of the single
      // row of three problems.
      EXPECT_EQ(lines.size(), 7u + 5 + 2);
    }
  }
  EXPECT_EQ(kDecimalSumDateLine.size(), 79u);
  EXPECT_EQ(kDecimalProductDateLine.size(), 79u);
}

// The worksheet status line at column 2 for sums, 1 for products: seen on
// a printer that fails at once, which ends the run with the line shown.
TEST(DecimalJobFlow, WorksheetStatusLineColumn) {
  for (Operation operation : {Operation::kAdd, Operation::kMultiply}) {
    TestRig rig;
    rig.printer_device.FailAfterWrites(0, "Device fault");
    rig.keys.Type(std::to_string(OperationKey(operation)))
        .Type("1\r")
        .Type("2")
        .Type("1")
        .Type("3\r")
        .Type(" ");
    // The printer fault leaves the job as an exception, and the rig's screen keeps what was shown
    // at that moment.
    EXPECT_ANY_THROW(RunWorksheetJob(rig.ctx, *MakeDecimalKind()));
    const ScreenModel& s = rig.screen;
    const int column = operation == Operation::kAdd ? 2 : 1;
    EXPECT_EQ(s.RowText(23, column, column + 29), "     Printing out worksheet...");
    EXPECT_EQ(s.At(23, column).background, 5);
    EXPECT_TRUE(s.At(23, column).blink);
    // The coloured band is 79 columns wide, 2 to 80 for sums and 1 to 79 for products, so the one
    // column left over must keep background 1.
    EXPECT_EQ(s.At(23, column + 78).background, 5);
    const int outside = operation == Operation::kAdd ? 1 : 80;
    EXPECT_EQ(s.At(23, outside).background, 1) << "op " << operation;
  }
}

TEST(DecimalJobFlow, OnlyWholeCountsAreTaken) {
  TestRig rig;
  // The counts 4.5 and 5.5 must be refused and asked for again before 3 is accepted. ReadSheet
  // returns 3 only if exactly one row was printed.
  rig.keys.Type("1").Type("1\r").Type("2").Type("1").Type("4.5\r").Type("5.5\r").Type("3\r");
  rig.keys.Type(" ");
  RunWorksheetJob(rig.ctx, *MakeDecimalKind());
  EXPECT_EQ(ReadSheet(PrintedLines(rig.printer_device.bytes()), Operation::kAdd, 1).size(), 3u);
}

TEST(DecimalKindPlan, MultiplyAndDivideDrawTheBoxBeforeTheClock) {
  const auto kind = MakeDecimalKind();
  for (Operation operation :
       {Operation::kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide}) {
    // No job runs here; the flags are read straight from the kind, and both must be set for
    // multiply and divide and clear for the sums.
    const bool product = operation >= Operation::kMultiply;
    EXPECT_EQ(kind->Plan(operation).working_box_before_clock, product) << operation;
    EXPECT_EQ(kind->Labels(operation).clears_screen, product) << operation;
  }
}

}  // namespace
}  // namespace drillsmith
