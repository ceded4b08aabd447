// SPDX-License-Identifier: MIT
// Decimal sheets from known problems: the real kind makes them from pools
// and index draws given on a scripted random stream, and the page frame
// prints them. The printed bytes and the answer keys on the screen are
// compared exactly with lines composed here, column by column.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "kinds/decimal/decimal_job.h"
#include "kinds/decimal/exact_decimals.h"
#include "support/sheet_runs.h"
#include "support/columns.h"
#include "support/fakes.h"
#include "worksheet/page_frame.h"

namespace drillsmith {
namespace {

using decimal_test::EntryDraw;
using decimal_test::IndexDraw;
using decimal_test::PoolDraws;
using testing::At;
using testing::PrintedLines;
using testing::TestRig;

constexpr char kBanner[] = "Maplewood School";

// Problem k takes pool entries k; each entry is in place units.
struct KnownProblem {
  int64_t first, second;
};

// A sheet of known problems made and printed by the decimal kind.
struct KnownSheet {
  KnownSheet(Operation operation, int places, int d1, int d2) {
    rig.ctx.state.site_banner = kBanner;
    job.operation = operation;
    job.decimal_places = static_cast<int16_t>(places);
    job.first_digits = static_cast<int16_t>(d1);
    job.second_digits = static_cast<int16_t>(d2);
    job.progress_row = 11;
  }

  // Makes the problems with sheet number 417; `extra` are the draws each
  // problem takes after its two index draws (scaling fractions).
  void Make(const std::vector<KnownProblem>& problems, std::vector<std::vector<float>> extra = {}) {
    job.problem_count = static_cast<float>(problems.size());
    std::vector<int64_t> firsts, seconds;
    for (const KnownProblem& p : problems) {
      firsts.push_back(p.first);
      seconds.push_back(p.second);
    }
    const int w1 = job.first_digits + job.decimal_places;
    const int w2 = job.second_digits + job.decimal_places;
    std::vector<float> draws = PoolDraws(firsts, seconds, w1, w2);
    const float sheet = EntryDraw(417, 3);
    // Sums draw the sheet number after the pools, products before them.
    if (job.operation == Operation::kAdd || job.operation == Operation::kSubtract) {
      draws.push_back(sheet);
    } else {
      draws.insert(draws.begin(), sheet);
    }
    extra.resize(problems.size());
    for (size_t k = 0; k < problems.size(); ++k) {
      draws.push_back(IndexDraw(static_cast<int>(k + 1)));
      draws.push_back(IndexDraw(static_cast<int>(k + 1)));
      draws.insert(draws.end(), extra[k].begin(), extra[k].end());
    }
    rig.random.Feed(draws);
    MakeProblems(rig.ctx, *kind, job);
    EXPECT_EQ(rig.random.fed_left(), 0u) << "every problem took its draws and no others";
  }

  std::vector<std::string> Print() {
    PrintSheet(rig.ctx, *kind, job, kind->Plan(job.operation));
    return PrintedLines(rig.printer_device.bytes());
  }

  TestRig rig;
  std::unique_ptr<WorksheetKind> kind = MakeDecimalKind();
  Job job;
};

std::vector<std::string> Header(const std::string& title, std::string_view date_line,
                                int blank_lines) {
  std::vector<std::string> lines = {"",
                                    At({{40 - 8, kBanner}}),
                                    At({{40 - static_cast<int>(title.size()) / 2, title}}),
                                    "",
                                    std::string(date_line),
                                    "",
                                    "SHEET #  417 - 1 "};
  lines.insert(lines.end(), blank_lines, "");
  return lines;
}

// A value in place units as "%*.*f" would print it: the test's own
// formatting of fields that need no thousands comma.
std::string Fixed(int64_t units, int places, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%*.*f", width, places,
                static_cast<double>(units) / static_cast<double>(decimal_test::Pow10(places)));
  return text;
}

// units / 10^places with a thousands comma, right-aligned in `width`.
std::string Grouped(int64_t units, int places, int width) {
  std::string text = decimal_test::UnitsText(units, places);
  for (size_t at = text.find('.'); at > 3; at -= 3) text.insert(at - 3, ",");
  return std::string(width - text.size(), ' ') + text;
}

TEST(DecimalSheet, AddPageAsPrinted) {
  KnownSheet sheet(Operation::kAdd, 2, 2, 2);
  sheet.Make({{1230, 456},  // 12.30 + 4.56
              {420, 333},   // 4.20 is raised to 10.20
              {1000, 999},  // 10.00 is raised to 11.00
              {9999, 101},
              {2550, 725},
              {5, 250},
              {6789, 678},
              {3000, 150},
              {4545, 555},
              {8888, 888},
              {5001, 499},
              {1357, 4567}},  // 45.67 is not below 13.57: scaled by 0.2
             {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {0.2f}});
  std::vector<std::string> expected =
      Header("ARITHMETIC - ADDITION OF DECIMALS", kDecimalSumDateLine, 3);
  const std::string rule(9, '_');
  const std::vector<std::vector<std::string>> rows = {
      {"1.", "   12.30", "    4.56", "2.", "   10.20", "    3.33", "3.", "   11.00", "    9.99"},
      {"4.", "   99.99", "    1.01", "5.", "   25.50", "    7.25", "6.", "   10.05", "    2.50"},
      {"7.", "   67.89", "    6.78", "8.", "   30.00", "    1.50", "9.", "   45.45", "    5.55"},
      {"10.", "   88.88", "    8.88", "11.", "   50.01", "    4.99", "12.", "   13.57", "    9.13"},
  };
  for (const auto& r : rows) {
    expected.push_back(At({{1, r[0]}, {7, r[1]}, {29, r[3]}, {35, r[4]}, {57, r[6]}, {63, r[7]}}));
    expected.push_back(At({{6, "+"}, {7, r[2]}, {34, "+"}, {35, r[5]}, {62, "+"}, {63, r[8]}}));
    expected.push_back(At({{6, rule}, {34, rule}, {62, rule}}));
    expected.insert(expected.end(), 8, "");
  }
  expected.push_back("\x0c");  // the page
  expected.push_back("\x0c");  // the empty page after the answer key
  EXPECT_EQ(sheet.Print(), expected);

  // The key: the heading and rows at the bottom of the screen, black on white.
  const ScreenModel& s = sheet.rig.screen;
  EXPECT_EQ(s.RowText(12), testing::Padded(At({{24, "ANSWER KEY - ADDITION OF DECIMALS"}})));
  EXPECT_EQ(s.RowText(14), testing::Padded("SHEET #  417 - 1 "));
  EXPECT_EQ(s.RowText(16), testing::Padded(At({{1, "1."},
                                               {7, "     16.86"},
                                               {29, "2."},
                                               {35, "     13.53"},
                                               {57, "3."},
                                               {63, "     20.99"}})));
  EXPECT_EQ(s.RowText(22), testing::Padded(At({{1, "10."},
                                               {7, "     97.76"},
                                               {29, "11."},
                                               {35, "     55.00"},
                                               {57, "12."},
                                               {63, "     22.70"}})));
  EXPECT_EQ(s.At(16, 7).foreground, 0);
  EXPECT_EQ(s.At(16, 7).background, 7);
  EXPECT_FALSE(s.At(16, 7).blink);
  EXPECT_EQ(sheet.rig.watcher.Lengths(), (std::vector<double>{9, 12, 4}));
}

TEST(DecimalSheet, MultiplyPageAsPrinted) {
  KnownSheet sheet(Operation::kMultiply, 1, 4, 4);
  sheet.Make({{3456, 11},      // 345.6 x 1.1 = 380.16000000000008, cleaned
              {34, 20},        // 3.4 is raised to 4.5
              {99999, 12345},  // 9,999.9 x 1,234.5 is wider than the answer field
              {100, 0},        // 10.0 is raised to 11.1; 0.0 becomes 1.1
              {12500, 80000},
              {12345, 81000},
              {125, 125},
              {1000, 5},
              {24680, 33},
              {755, 202},
              {9999, 9999},
              {500, 44}});
  std::vector<std::string> expected =
      Header("ARITHMETIC - MULTIPLICATION OF DECIMALS", kDecimalProductDateLine, 5);
  const std::string rule(8, '_');
  const std::vector<std::vector<std::string>> rows = {
      {"1.", "  345.6", "    1.1", "2.", "    4.5", "    2.0", "3.", "9,999.9", "1,234.5"},
      {"4.", "   11.1", "    1.1", "5.", "1,250.0", "8,000.0", "6.", "1,234.5", "8,100.0"},
      {"7.", "   12.5", "   12.5", "8.", "  100.0", "    0.5", "9.", "2,468.0", "    3.3"},
      {"10.", "   75.5", "   20.2", "11.", "  999.9", "  999.9", "12.", "   50.0", "    4.4"},
  };
  for (const auto& r : rows) {
    expected.push_back(At({{1, r[0]}, {7, r[1]}, {29, r[3]}, {35, r[4]}, {57, r[6]}, {63, r[7]}}));
    expected.push_back(At({{6, "x"}, {7, r[2]}, {34, "x"}, {35, r[5]}, {62, "x"}, {63, r[8]}}));
    expected.push_back(At({{6, rule}, {34, rule}, {62, rule}}));
    expected.insert(expected.end(), 8, "");
  }
  expected.push_back("\x0c");  // the page; nothing follows the answer key
  EXPECT_EQ(sheet.Print(), expected);

  const ScreenModel& s = sheet.rig.screen;
  EXPECT_EQ(s.RowText(12), testing::Padded(At({{21, "ANSWER KEY - MULTIPLICATION OF DECIMALS"}})));
  EXPECT_EQ(s.RowText(14), testing::Padded("SHEET # 417 - 1 ")) << "no space after \"#\"";
  EXPECT_EQ(s.RowText(16), testing::Padded(At({{1, "1."},
                                               {7, "      380.16"},
                                               {29, "2."},
                                               {35, "        9.00"},
                                               {57, "3."},
                                               {63, "%12,344,876.55"}})));
  EXPECT_EQ(s.RowText(18), testing::Padded(At({{1, "4."},
                                               {7, "       12.21"},
                                               {29, "5."},
                                               {35, "%10,000,000.00"},
                                               {57, "6."},
                                               {63, "9,999,450.00"}})));
  EXPECT_EQ(s.RowText(22), testing::Padded(At({{1, "10."},
                                               {7, "    1,525.10"},
                                               {29, "11."},
                                               {35, "  999,800.01"},
                                               {57, "12."},
                                               {63, "      220.00"}})));
  EXPECT_EQ(s.At(16, 7).foreground, 0);
  EXPECT_EQ(s.At(16, 7).background, 7);
  EXPECT_EQ(sheet.rig.watcher.Lengths(), (std::vector<double>{9, 12, 4}));
}

TEST(DecimalSheet, DivisionRowsWithOnePlace) {
  KnownSheet sheet(Operation::kDivide, 1, 3, 3);
  sheet.Make({{3456, 125},    // 345.6 / 12.5 = 27.648
              {200, 30},      // 20.0 / 3.0 = 6.666...
              {125, 1000}});  // 12.5 / 100.0 = 0.125, the half up
  std::vector<std::string> expected =
      Header("ARITHMETIC - DIVISION OF DECIMALS", kDecimalProductDateLine, 5);
  const std::string bar(8, '_');
  expected.push_back(At({{2, "1."}, {15, bar}, {30, "2."}, {43, bar}, {58, "3."}, {71, bar}}));
  expected.push_back(At({{7, "   12.5"},
                         {14, " )"},
                         {16, "  345.6"},
                         {35, "    3.0"},
                         {42, " )"},
                         {44, "   20.0"},
                         {63, "  100.0"},
                         {70, " )"},
                         {72, "   12.5"}}));
  EXPECT_EQ(sheet.Print(), expected);
  const ScreenModel& s = sheet.rig.screen;
  EXPECT_EQ(s.RowText(22), testing::Padded(At({{1, "1."},
                                               {7, "       27.65"},
                                               {29, "2."},
                                               {35, "        6.67"},
                                               {57, "3."},
                                               {63, "        0.13"}})));
  EXPECT_EQ(s.RowText(20), testing::Padded("SHEET # 417 - 1 "));
  EXPECT_EQ(sheet.rig.watcher.Lengths(), (std::vector<double>{12, 2, 12, 1}));
}

// 99 divisions with 3 places: dividends k + 100.5 and divisors cycling
// through 0.5, 0.25, 2, 4, 0.125 and 8, whose quotients are exact.
TEST(DecimalSheet, NinetyNineDivisionsAsPrinted) {
  KnownSheet sheet(Operation::kDivide, 3, 3, 3);
  const int64_t kDivisors[] = {500, 250, 2000, 4000, 125, 8000};
  std::vector<KnownProblem> problems;
  for (int k = 1; k <= 99; ++k) problems.push_back({(k + 100) * 1000 + 500, kDivisors[k % 6]});
  sheet.Make(problems);

  std::vector<std::string> expected =
      Header("ARITHMETIC - DIVISION OF DECIMALS", kDecimalProductDateLine, 5);
  const std::string bar(10, '_');
  for (int i = 1; i <= 99; i += 3) {
    const auto label = [](int k) { return std::to_string(k) + "."; };
    // The bar of the third problem and its dividend end in column 80.
    expected.push_back(At(
        {{2, label(i)}, {15, bar}, {30, label(i + 1)}, {43, bar}, {58, label(i + 2)}, {71, bar}}));
    std::string line;
    for (int c = 0; c < 3; ++c) {
      const KnownProblem& p = problems[i + c - 1];
      line = At({{1, line}, {5 + 28 * c, Fixed(p.second, 3, 9) + " )" + Fixed(p.first, 3, 9)}});
    }
    expected.push_back(line);
  }
  // No blank lines, no page break, nothing after the key.
  const std::vector<std::string> printed = sheet.Print();
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(printed[13].size(), 80u);
  EXPECT_EQ(printed[14].size(), 80u);

  // The key keeps the blinking bright white on green of its status line.
  const ScreenModel& s = sheet.rig.screen;
  const auto answer = [&](int k) {
    return Grouped(problems[k - 1].first * 1000000 / problems[k - 1].second, 6, 17);
  };
  EXPECT_EQ(s.RowText(22), testing::Padded(At({{1, "97."},
                                               {7, answer(97)},
                                               {29, "98."},
                                               {35, answer(98)},
                                               {57, "99."},
                                               {63, answer(99)}})));
  EXPECT_EQ(s.RowText(20), testing::Padded(At({{1, "94."},
                                               {7, answer(94)},
                                               {29, "95."},
                                               {35, answer(95)},
                                               {57, "96."},
                                               {63, answer(96)}})));
  EXPECT_EQ(s.RowText(21), testing::Padded(""));
  for (int c : {1, 7, 40, 79}) {
    EXPECT_EQ(s.At(22, c).foreground, 15) << c;
    EXPECT_EQ(s.At(22, c).background, 2) << c;
    EXPECT_TRUE(s.At(22, c).blink) << c;
  }
  // Two pauses after the worksheet; the key's 12 seconds and the pause by count.
  EXPECT_EQ(sheet.rig.watcher.Lengths(), (std::vector<double>{12, 79, 12, 41}));
}

}  // namespace
}  // namespace drillsmith
