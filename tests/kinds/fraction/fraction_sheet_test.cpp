// SPDX-License-Identifier: MIT
// The printed fraction worksheet of a real job, byte for byte: known
// problems are drawn through the job's own draws (see known_draws.h), and
// the printer's bytes are compared with the whole expected stream: the
// header with its DC2 line, rows of three fractions with seven blank lines,
// fifteen problems to a page, continuation headings and the page ejects.
#include <gtest/gtest.h>

#include <algorithm>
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
using testing::TestRig;

constexpr char kDateLine[] =
    "DATE ___/___/___  PERIOD ____  UNIT______________  NAME _______________________";

// Problem k of the sheets: a first fraction above 1 and a second one of at
// most 1/2, so every difference is positive; some second fractions are
// reducible (5/10 prints 1/2). Problem 1 is 6/4 and 6/4: the first is
// printed as drawn, the second as 3/2.
DrawnProblem Known(int k) {
  if (k == 1) return {{6, 4}, {6, 4}};
  return {{static_cast<int16_t>((k * 7) % 40 + 10), static_cast<int16_t>(k % 8 + 2)},
          {static_cast<int16_t>(k % 5 + 1), static_cast<int16_t>(k % 11 + 10)}};
}

std::vector<DrawnProblem> KnownProblems(int count) {
  std::vector<DrawnProblem> problems;
  for (int k = 1; k <= count; ++k) problems.push_back(Known(k));
  return problems;
}

Fraction Reduced(Fraction f) {
  const int g = std::gcd(f.numerator, f.denominator);
  return {static_cast<int16_t>(f.numerator / g), static_cast<int16_t>(f.denominator / g)};
}

// A number right-aligned in the five columns of a field (all below 1000).
std::string Field(int value) {
  const std::string digits = std::to_string(value);
  return std::string(5 - digits.size(), ' ') + digits;
}

// The three lines of the row of problems i to i + 2: labels from columns
// 1, 29 and 59; fields in columns 5, 13, 33, 41, 63 and 71; bars from 6,
// 14, 34, 42, 64 and 72 with the sign between them.
std::vector<std::string> Row(int i, const std::string& sign) {
  const int kLabel[] = {1, 29, 59};
  const int kFirst[] = {5, 33, 63};
  const int kSecond[] = {13, 41, 71};
  std::string numerators, bars, denominators;
  for (int c = 0; c < 3; ++c) {
    const DrawnProblem p = Known(i + c);
    const Fraction second = Reduced(p.second);
    numerators = At({{1, numerators},
                     {kLabel[c], std::to_string(i + c) + "."},
                     {kFirst[c], Field(p.first.numerator)},
                     {kSecond[c], Field(second.numerator)}});
    bars = At({{1, bars}, {kFirst[c] + 1, "-----" + sign + "-----"}});
    denominators = At({{1, denominators},
                       {kFirst[c], Field(p.first.denominator)},
                       {kSecond[c], Field(second.denominator)}});
  }
  return {numerators, bars, denominators};
}

struct Expected {
  std::string title;
  std::string sign;
};

// The whole printed stream of a sheet of `count` problems, sheet 417.
std::string ExpectedBytes(int count, const Expected& e) {
  std::vector<std::string> lines = {"",
                                    At({{32, "Maplewood School"}}),
                                    At({{40 - static_cast<int>(e.title.size()) / 2, e.title}}),
                                    "",
                                    kDateLine,
                                    "",
                                    "SHEET #  417 - 1 ",
                                    "",
                                    "",
                                    "\x12"};
  int page = 1;
  for (int i = 1; i <= count; i += 3) {
    for (const std::string& line : Row(i, e.sign)) lines.push_back(line);
    lines.insert(lines.end(), 7, "");
    if ((i + 2) % 15 == 0) {
      lines.push_back("\x0c");
      ++page;
      if (i + 2 < count) {
        lines.push_back(At({{1, e.title}, {43, "SHEET #  417 - " + std::to_string(page) + " "}}));
        lines.push_back("");
        lines.push_back(kDateLine);
        lines.insert(lines.end(), 5, "");
      }
    }
  }
  if (count % 15 != 0) lines.push_back("\x0c");
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

struct SheetCase {
  const char* operation_key;
  int count;
  Expected expected;
  int page_ejects;
  std::vector<double> pauses;  // printing, the key, by count
};

void PrintTo(const SheetCase& c, std::ostream* out) {
  *out << c.count << " problems, " << c.expected.title;
}

class FractionSheet : public ::testing::TestWithParam<SheetCase> {};

TEST_P(FractionSheet, PrintsEveryByteAsLaidOut) {
  const SheetCase& c = GetParam();
  TestRig rig;
  rig.ctx.state.site_banner = "Maplewood School";
  rig.random.Feed(JobDraws(417, KnownProblems(c.count)));
  rig.keys.Type(c.operation_key).Type("50\r").Type("50\r").Type(std::to_string(c.count) + "\r");
  rig.keys.Type(" ");
  RunWorksheetJob(rig.ctx, *MakeFractionKind());

  EXPECT_EQ(rig.random.fed_left(), 0u) << "every draw of the job was a known one";
  const std::string& bytes = rig.printer_device.bytes();
  EXPECT_EQ(bytes, ExpectedBytes(c.count, c.expected));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x0c'), c.page_ejects);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x12'), 1);
  ASSERT_EQ(rig.printer_device.jobs().size(), 1u);
  EXPECT_EQ(rig.printer_device.jobs()[0].end, bytes.size());
  EXPECT_EQ(rig.watcher.Lengths(), c.pauses);
}

// 15: one page, one eject, no continuation. 18: page 2 with its heading
// and one row, then the final eject. 30: two full pages, the heading of
// page 2 only, and only the two ejects after rows five and ten.
const SheetCase kSheets[] = {
    {"1", 15, {"ARITHMETIC - ADDITION OF FRACTIONS", " + "}, 1, {12, 12, 6}},
    {"2", 18, {"ARITHMETIC - SUBTRACTION OF FRACTIONS", " - "}, 2, {14, 12, 7}},
    {"3", 30, {"ARITHMETIC - MULTIPLICATION OF FRACTIONS", " x "}, 2, {24, 12, 12}},
    {"4", 33, {"ARITHMETIC - DIVISION OF FRACTIONS", " % "}, 3, {26, 12, 13}},
};

INSTANTIATE_TEST_SUITE_P(Counts, FractionSheet, ::testing::ValuesIn(kSheets),
                         [](const auto& info) { return std::to_string(info.param.count); });

}  // namespace
}  // namespace drillsmith
