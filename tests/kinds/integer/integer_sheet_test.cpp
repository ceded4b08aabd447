// SPDX-License-Identifier: MIT
// Whole integer sheets made by the kind and printed by the page frame:
// printer bytes compared exactly for pages of known problems (the random
// stream is scripted so that the job's own draws make them), and the
// paging of 99 problems.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "app/main_flow.h"
#include "kinds/integer/integer_job.h"
#include "support/sheet_runs.h"
#include "support/columns.h"
#include "support/fakes.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::Padded;
using testing::PrintedLines;
using testing::TestRig;

struct SheetRig : TestRig {
  SheetRig() { ctx.state.site_banner = "Maplewood School"; }

  // Makes and prints one sheet of the integer kind.
  void Make(Operation operation, int d1, int d2, int count) {
    job.operation = operation;
    job.first_digits = static_cast<int16_t>(d1);
    job.second_digits = static_cast<int16_t>(d2);
    job.problem_count = static_cast<float>(count);
    const auto kind = MakeIntegerKind();
    MakeSheet(ctx, *kind, job);
  }
  // The screen while the answer key shows (the 12-second pause).
  std::vector<std::string> KeyScreen() const { return watcher.pauses.at(1).Rows(); }

  Job job;
};

struct Known {
  int first, second;
};

// The random fractions that make a job draw `problems` as they are, with
// sheet number 417: pool entry k holds the magnitudes of problem k, and
// each operand is one sign draw and one index draw.
std::vector<float> StreamFor(const std::vector<Known>& problems, int d1, int d2) {
  const auto entry = [](int magnitude, int digits) {
    return static_cast<float>((magnitude + 0.5) / std::pow(10.0, digits));
  };
  const auto sign = [](int value) { return value < 0 ? 0.05f : 0.15f; };  // odd or even
  std::vector<float> stream = {0.4175f};
  for (size_t k = 0; k < 100; ++k) {
    const bool used = k < problems.size();
    stream.push_back(used ? entry(std::abs(problems[k].first), d1) : 0.0f);
    stream.push_back(used ? entry(std::abs(problems[k].second), d2) : 0.0f);
  }
  for (size_t k = 0; k < problems.size(); ++k) {
    const float index = (k + 0.5f) / 100.0f;
    stream.insert(stream.end(), {sign(problems[k].first), index, sign(problems[k].second), index});
  }
  return stream;
}

std::vector<std::string> Blank(int n) { return std::vector<std::string>(n, ""); }

void Append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

std::vector<std::string> FirstPageHeader(const std::string& title) {
  std::vector<std::string> lines = {"",
                                    At({{32, "Maplewood School"}}),
                                    At({{40 - static_cast<int>(title.size()) / 2, title}}),
                                    "",
                                    "DATE ___/___/___  PERIOD ____  UNIT_____________  NAME "
                                    "_________________________",
                                    "",
                                    "SHEET #  417 - 1 "};
  Append(lines, Blank(5));
  return lines;
}

std::string Label(int n) { return std::to_string(n) + "."; }

// The lines of an add, subtract or multiply row: numbers with first
// operands, symbols with second operands, answer rules.
std::vector<std::string> Row(int i, std::vector<std::string> firsts,
                             std::vector<std::string> seconds, const std::string& rule) {
  return {At({{1, Label(i)},
              {7, firsts[0]},
              {29, Label(i + 1)},
              {35, firsts[1]},
              {57, Label(i + 2)},
              {63, firsts[2]}}),
          At({{5, "+"}, {7, seconds[0]}, {33, "+"}, {35, seconds[1]}, {61, "+"}, {63, seconds[2]}}),
          At({{1, rule}, {29, rule}, {57, rule}})};
}

// The lines of a division row: numbers and bars; divisors ending in
// columns 13, 41, 69, then " )" and the dividends.
std::vector<std::string> DivisionRow(int i, int w, std::vector<std::string> divisors,
                                     std::vector<std::string> dividends) {
  const std::string bar(w + 1, '_');
  return {
      At({{2, Label(i)}, {15, bar}, {30, Label(i + 1)}, {43, bar}, {58, Label(i + 2)}, {71, bar}}),
      At({{14 - w, divisors[0]},
          {14, " )"},
          {16, dividends[0]},
          {42 - w, divisors[1]},
          {42, " )"},
          {44, dividends[1]},
          {70 - w, divisors[2]},
          {70, " )"},
          {72, dividends[2]}})};
}

// An answer row of addition, subtraction or multiplication: numbers in
// columns 1, 29, 57 and the answer fields in 7, 35, 63.
std::string KeyRow(int i, const std::string& a, const std::string& b, const std::string& c) {
  return At({{1, Label(i)}, {7, a}, {29, Label(i + 1)}, {35, b}, {57, Label(i + 2)}, {63, c}});
}

// A division answer row: numbers in columns 1, 27, 55, then from 6, 34, 62
// the quotient field, "; R =" and the remainder item.
std::string DivisionKeyRow(int i, const std::string& a, const std::string& b,
                           const std::string& c) {
  return At({{1, Label(i)}, {6, a}, {27, Label(i + 1)}, {34, b}, {55, Label(i + 2)}, {62, c}});
}

const std::vector<Known> kOneDigitSums = {{-7, 3}, {5, -9}, {-2, -2}, {9, 8},  {-9, -9}, {2, -2},
                                          {7, 4},  {-7, 4}, {3, -6},  {-4, 5}, {6, -3},  {-8, 2}};

TEST(IntegerSheet, AnAdditionPageWithOneDigitNumbers) {
  SheetRig rig;
  rig.random.Feed(StreamFor(kOneDigitSums, 1, 1));
  rig.Make(Operation::kAdd, 1, 1, 12);
  EXPECT_EQ(rig.random.fed_left(), 0u) << "the job drew exactly the scripted problems";

  const std::string rule = "    _____";
  std::vector<std::string> expected = FirstPageHeader("ARITHMETIC - ADDITION OF INTEGERS");
  const std::vector<std::vector<std::string>> rows = {
      Row(1, {" -7", "  5", " -2"}, {"  3", " -9", " -2"}, rule),
      Row(4, {"  9", " -9", "  2"}, {"  8", " -9", " -2"}, rule),
      Row(7, {"  7", " -7", "  3"}, {"  4", "  4", " -6"}, rule),
      Row(10, {" -4", "  6", " -8"}, {"  5", " -3", "  2"}, rule),
  };
  for (const auto& row : rows) {
    Append(expected, row);
    Append(expected, Blank(8));
  }
  expected.push_back("\x0c");
  EXPECT_EQ(PrintedLines(rig.printer_device.bytes()), expected);

  // The key: heading, then one line per row with no empty line between.
  const auto key = rig.KeyScreen();
  EXPECT_EQ(key[15], Padded(At({{24, "ANSWER KEY - ADDITION OF INTEGERS"}})));
  EXPECT_EQ(key[17], Padded("SHEET #  417 - 1 "));
  EXPECT_EQ(key[18], Padded(""));
  const std::vector<std::string> answers = {
      KeyRow(1, "     -4", "     -4", "     -4"),
      KeyRow(4, "     17", "    -18", "      0"),
      KeyRow(7, "     11", "     -3", "     -3"),
      KeyRow(10, "      1", "      3", "     -6"),
  };
  for (int r = 0; r < 4; ++r) EXPECT_EQ(key[19 + r], Padded(answers[r])) << "answer row " << r;
}

TEST(IntegerSheet, AnAdditionPageWithFourDigitNumbers) {
  const std::vector<Known> problems = {{-4521, 9999},  {9999, -9999}, {-12, 7},      {1000, -999},
                                       {-1000, 4},     {8765, -4321}, {-2, 2},       {2, 2},
                                       {-9999, -9999}, {305, -50},    {-6000, 6000}, {42, -3}};
  SheetRig rig;
  rig.random.Feed(StreamFor(problems, 4, 4));
  rig.Make(Operation::kAdd, 4, 4, 12);
  EXPECT_EQ(rig.random.fed_left(), 0u);

  const std::string rule = "    ________";
  std::vector<std::string> expected = FirstPageHeader("ARITHMETIC - ADDITION OF INTEGERS");
  const std::vector<std::vector<std::string>> rows = {
      Row(1, {"-4,521", " 9,999", "   -12"}, {" 9,999", "-9,999", "     7"}, rule),
      Row(4, {" 1,000", "-1,000", " 8,765"}, {"  -999", "     4", "-4,321"}, rule),
      Row(7, {"    -2", "     2", "-9,999"}, {"     2", "     2", "-9,999"}, rule),
      Row(10, {"   305", "-6,000", "    42"}, {"   -50", " 6,000", "    -3"}, rule),
  };
  for (const auto& row : rows) {
    Append(expected, row);
    Append(expected, Blank(8));
  }
  expected.push_back("\x0c");
  EXPECT_EQ(PrintedLines(rig.printer_device.bytes()), expected);

  const auto key = rig.KeyScreen();
  const std::vector<std::string> answers = {
      KeyRow(1, "  5,478", "      0", "     -5"),
      KeyRow(4, "      1", "   -996", "  4,444"),
      KeyRow(7, "      0", "      4", "-19,998"),
      KeyRow(10, "    255", "      0", "     39"),
  };
  for (int r = 0; r < 4; ++r) EXPECT_EQ(key[19 + r], Padded(answers[r])) << "answer row " << r;
}

// Division: the DC2 line before the first row, two-line rows with ten
// blank lines, and in the key an empty line after each row.
TEST(IntegerSheet, ADivisionPageWithOneDigitNumbers) {
  const std::vector<Known> problems = {{-7, 3}, {9, -2}, {-9, -4}, {8, 2},   {-8, 9}, {3, 7},
                                       {5, -5}, {-5, 3}, {6, 4},   {-6, -6}, {2, 9},  {-3, 2}};
  SheetRig rig;
  rig.random.Feed(StreamFor(problems, 1, 1));
  rig.Make(Operation::kDivide, 1, 1, 12);
  EXPECT_EQ(rig.random.fed_left(), 0u);

  std::vector<std::string> expected = FirstPageHeader("ARITHMETIC - DIVISION OF INTEGERS");
  expected.push_back("\x12");
  const std::vector<std::vector<std::string>> rows = {
      DivisionRow(1, 3, {"  3", " -2", " -4"}, {" -7", "  9", " -9"}),
      DivisionRow(4, 3, {"  2", "  9", "  7"}, {"  8", " -8", "  3"}),
      DivisionRow(7, 3, {" -5", "  3", "  4"}, {"  5", " -5", "  6"}),
      DivisionRow(10, 3, {" -6", "  9", "  2"}, {" -6", "  2", " -3"}),
  };
  for (const auto& row : rows) {
    Append(expected, row);
    Append(expected, Blank(10));
  }
  expected.push_back("\x0c");
  EXPECT_EQ(PrintedLines(rig.printer_device.bytes()), expected);

  const auto key = rig.KeyScreen();
  EXPECT_EQ(key[11], Padded(At({{24, "ANSWER KEY - DIVISION OF INTEGERS"}})));
  EXPECT_EQ(key[13], Padded("SHEET #  417 - 1 "));
  const std::vector<std::string> answers = {
      DivisionKeyRow(1, "     -2; R =-1 ", "     -4; R = 1 ", "      2; R =-1 "),
      DivisionKeyRow(4, "      4; R = 0 ", "      0; R =-8 ", "      0; R = 3 "),
      DivisionKeyRow(7, "     -1; R = 0 ", "     -1; R =-2 ", "      1; R = 2 "),
      DivisionKeyRow(10, "      1; R = 0 ", "      0; R = 2 ", "     -1; R =-1 "),
  };
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(key[15 + 2 * r], Padded(answers[r])) << "answer row " << r;
    EXPECT_EQ(key[16 + 2 * r], Padded("")) << "after answer row " << r;
  }
}

TEST(IntegerSheet, ADivisionPageWithFourDigitNumbers) {
  const std::vector<Known> problems = {{17, 5},     {-17, 5},      {17, -5},     {-17, -5},
                                       {3, 7},      {-9998, 9999}, {9999, -2},   {-4521, 12},
                                       {1234, -56}, {-8, 3},       {7777, 7777}, {-100, -7}};
  SheetRig rig;
  rig.random.Feed(StreamFor(problems, 4, 4));
  rig.Make(Operation::kDivide, 4, 4, 12);
  EXPECT_EQ(rig.random.fed_left(), 0u);

  std::vector<std::string> expected = FirstPageHeader("ARITHMETIC - DIVISION OF INTEGERS");
  expected.push_back("\x12");
  const std::vector<std::vector<std::string>> rows = {
      DivisionRow(1, 6, {"     5", "     5", "    -5"}, {"    17", "   -17", "    17"}),
      DivisionRow(4, 6, {"    -5", "     7", " 9,999"}, {"   -17", "     3", "-9,998"}),
      DivisionRow(7, 6, {"    -2", "    12", "   -56"}, {" 9,999", "-4,521", " 1,234"}),
      DivisionRow(10, 6, {"     3", " 7,777", "    -7"}, {"    -8", " 7,777", "  -100"}),
  };
  for (const auto& row : rows) {
    Append(expected, row);
    Append(expected, Blank(10));
  }
  expected.push_back("\x0c");
  EXPECT_EQ(PrintedLines(rig.printer_device.bytes()), expected);

  const auto key = rig.KeyScreen();
  const std::vector<std::string> answers = {
      DivisionKeyRow(1, "      3; R = 2 ", "     -3; R =-2 ", "     -3; R = 2 "),
      DivisionKeyRow(4, "      3; R =-2 ", "      0; R = 3 ", "      0; R =-9998 "),
      DivisionKeyRow(7, " -4,999; R = 1 ", "   -376; R =-9 ", "    -22; R = 2 "),
      DivisionKeyRow(10, "     -2; R =-2 ", "      1; R = 0 ", "     14; R =-2 "),
  };
  for (int r = 0; r < 4; ++r) EXPECT_EQ(key[15 + 2 * r], Padded(answers[r])) << "answer row " << r;
  // The widest remainder ends in column 79 of the key.
  EXPECT_EQ(key[17].substr(73, 7), "-9998  ");
}

// 99 problems: eight full pages and one row on the ninth, each later page
// under its continuation heading, then the closing eject and nothing more.
TEST(IntegerSheet, NinetyNineProblemsMakeNinePages) {
  const struct {
    Operation operation;
    const char* title;
    const char* row_start;  // how a line with problem numbers begins
  } kCases[] = {
      {Operation::kAdd, "ARITHMETIC - ADDITION OF INTEGERS", "[0-9]+\\. "},
      {Operation::kSubtract, "ARITHMETIC - SUBTRACTION OF INTEGERS", "[0-9]+\\. "},
      {Operation::kMultiply, "ARITHMETIC - MULTIPLICATION OF INTEGERS", "[0-9]+\\. "},
      {Operation::kDivide, "ARITHMETIC - DIVISION OF INTEGERS", " [0-9]+\\. "},
  };
  for (const auto& c : kCases) {
    SheetRig rig;
    rig.random.Seed(31 + OperationKey(c.operation));
    rig.Make(c.operation, 3, 2, 99);
    SCOPED_TRACE(c.title);
    const auto lines = PrintedLines(rig.printer_device.bytes());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "\x0c") << "nothing follows the closing eject";
    // The pages, split at the ejects.
    std::vector<std::vector<std::string>> pages(1);
    for (const std::string& line : lines) {
      if (line == "\x0c") {
        pages.emplace_back();
      } else {
        pages.back().push_back(line);
      }
    }
    ASSERT_EQ(pages.size(), 10u) << "nine ejects";
    EXPECT_TRUE(pages[9].empty());
    const std::regex row_start(std::string(c.row_start) + ".*");
    for (int p = 0; p < 9; ++p) {
      int rows = 0;
      for (const std::string& line : pages[p]) rows += std::regex_match(line, row_start);
      EXPECT_EQ(rows, p < 8 ? 4 : 1) << "page " << p + 1;
      if (p > 0) {
        ASSERT_GE(pages[p].size(), 8u);
        EXPECT_EQ(pages[p][0].substr(0, std::string(c.title).size()), c.title);
        EXPECT_NE(
            pages[p][0].find("SHEET # " + rig.job.sheet_text + " - " + std::to_string(p + 1) + " "),
            std::string::npos)
            << pages[p][0];
      }
    }
    EXPECT_EQ(rig.watcher.Lengths(), (std::vector<double>{79, 12, 41}));
  }
}

}  // namespace
}  // namespace drillsmith
