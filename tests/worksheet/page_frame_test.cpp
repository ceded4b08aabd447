#include "worksheet/page_frame.h"

#include <gtest/gtest.h>

#include "kinds/whole/whole_layout.h"
#include "kinds/whole/whole_problems.h"
#include "shell/routines.h"
#include "support/columns.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::PrintedLines;
using testing::TestRig;

constexpr char kTitle[] = "ARITHMETIC - WHOLE NUMBER ADDITION";

// A whole-number addition sheet of `count` known problems, sheet 417.
struct Sheet {
  explicit Sheet(int count, int16_t operation = kAdd) {
    rig.ctx.state.site_banner = "Maplewood School";
    rig.ctx.state.operation = operation;
    job.problem_count = static_cast<float>(count);
    job.sheet_text = " 417";
    job.operation_title = operation == kDivide ? " - WHOLE NUMBER DIVISION" : " - WHOLE NUMBER ADDITION";
    job.worksheet_symbol = operation == kDivide ? ")" : "+";
    table.resize(count + 1);
    table[0].first = 2;
    for (int i = 1; i <= count; ++i) {
      table[i].first = static_cast<float>(10 + i);
      table[i].second = static_cast<float>(1 + i % 9);
      int32_t remainder = 0;
      table[i].answer = WholeAnswer(operation, 10 + i, 1 + i % 9, &remainder);
      table[i].remainder = static_cast<float>(remainder);
      table[i].number_pad = WholeNumberPad(i);
    }
    formats = BuildWholeFormats(2);
  }

  void PrintAdditionSheet() {
    PrintWorksheetAndKey(
        rig.ctx, job, kWorksheetDateLine, PageLayout{},
        [&](int i) { PrintWholeRow(rig.printer, table, formats, "+", i); },
        [&](int i) { ShowWholeAnswerRow(rig.screen, table, formats, i); });
  }

  // The lines one row of problems i to i + 2 prints.
  std::vector<std::string> RowLines(int i) {
    TestRig other;
    PrintWholeRow(other.printer, table, formats, "+", i);
    return PrintedLines(other.printer_device.bytes());
  }

  TestRig rig;
  Job job;
  WholeProblemTable table;
  WholeFormats formats;
};

std::vector<std::string> FirstPageHeader(const std::string& banner_line, const std::string& title) {
  return {"",
          banner_line,
          At({{40 - static_cast<int>(title.size()) / 2, title}}),
          "",
          std::string(kWorksheetDateLine),
          "",
          "SHEET #  417 - 1 ",
          "", "", "", "", ""};
}

void Append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

std::vector<std::string> Blank(int n) { return std::vector<std::string>(n, ""); }

TEST(PageFrame, TwelveProblemsFillOnePageWithOneEject) {
  Sheet sheet(12);
  sheet.PrintAdditionSheet();
  std::vector<std::string> expected =
      FirstPageHeader(At({{32, "Maplewood School"}}), kTitle);
  for (int i = 1; i <= 12; i += 3) {
    Append(expected, sheet.RowLines(i));
    Append(expected, Blank(8));
  }
  expected.push_back("\x0c");
  EXPECT_EQ(PrintedLines(sheet.rig.printer_device.bytes()), expected);
  EXPECT_EQ(expected[2], At({{23, kTitle}}));
}

TEST(PageFrame, FifteenProblemsContinueOnPageTwo) {
  Sheet sheet(15);
  sheet.PrintAdditionSheet();
  std::vector<std::string> expected = FirstPageHeader(At({{32, "Maplewood School"}}), kTitle);
  for (int i = 1; i <= 12; i += 3) {
    Append(expected, sheet.RowLines(i));
    Append(expected, Blank(8));
  }
  expected.push_back("\x0c");
  // The continuation heading: "SHEET # " at the first zone after the title.
  expected.push_back(At({{1, kTitle}, {43, "SHEET #  417 - 2 "}}));
  expected.push_back("");
  expected.push_back(std::string(kWorksheetDateLine));
  Append(expected, Blank(5));
  Append(expected, sheet.RowLines(13));
  Append(expected, Blank(8));
  expected.push_back("\x0c");
  EXPECT_EQ(PrintedLines(sheet.rig.printer_device.bytes()), expected);
}

TEST(PageFrame, TwentyFourProblemsEndWithThePageCheckEjectOnly) {
  Sheet sheet(24);
  sheet.PrintAdditionSheet();
  const auto lines = PrintedLines(sheet.rig.printer_device.bytes());
  std::vector<size_t> ejects;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k] == "\x0c") ejects.push_back(k);
  }
  ASSERT_EQ(ejects.size(), 2u);
  EXPECT_EQ(ejects.back(), lines.size() - 1);
  EXPECT_EQ(lines[ejects[0] + 1], At({{1, kTitle}, {43, "SHEET #  417 - 2 "}}));
  EXPECT_EQ(sheet.job.page_number, 1) << "the answer key resets the page number";
}

TEST(PageFrame, EmptyBannerGivesThirtyNineSpaces) {
  Sheet sheet(3);
  sheet.rig.ctx.state.site_banner.clear();
  sheet.PrintAdditionSheet();
  EXPECT_EQ(PrintedLines(sheet.rig.printer_device.bytes())[1], std::string(39, ' '));
}

TEST(PageFrame, PausesAfterTheWorksheetAndTheAnswerKey) {
  const struct {
    int count;
    double seconds;  // floor(count x 0.8) + 12 + floor(count / 2.4)
  } kCases[] = {{3, 2 + 12 + 1}, {12, 9 + 12 + 4}, {15, 12 + 12 + 6}, {24, 19 + 12 + 9},
                {99, 79 + 12 + 41}};
  for (const auto& c : kCases) {
    Sheet sheet(c.count);
    sheet.PrintAdditionSheet();
    EXPECT_DOUBLE_EQ(sheet.rig.clock.Elapsed(), c.seconds) << c.count;
  }
}

TEST(PageFrame, AnswerKeyScrollsOntoTheScreenInBlackOnWhite) {
  Sheet sheet(3);
  sheet.PrintAdditionSheet();
  ScreenModel& s = sheet.rig.screen;
  // From the bottom: the returning status line on row 23 of the final
  // screen, above it the scrolled key: heading, sheet line, the answer row.
  EXPECT_EQ(s.RowText(23).substr(0, 51), std::string(26, ' ') + "RETURNING TO MAIN MENU...");
  const std::string key_title = "ANSWER KEY - WHOLE NUMBER ADDITION";
  int title_row = 0;
  for (int r = 1; r <= 24; ++r) {
    if (s.RowText(r) == testing::Padded(At({{23, key_title}}))) title_row = r;
  }
  ASSERT_GT(title_row, 0) << s.ToString();
  EXPECT_EQ(s.RowText(title_row + 2), testing::Padded("SHEET #  417 - 1 "));
  EXPECT_EQ(s.RowText(title_row + 4),
            testing::Padded(At({{1, "1."}, {9, "    13"}, {28, "2."}, {37, "    15"}, {56, "3."},
                                {65, "    17"}})));
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(s.At(title_row + 4, c).foreground, 0);
    EXPECT_EQ(s.At(title_row + 4, c).background, 7);
  }
}

TEST(DivisionSheet, PrintsTheLongDivisionBlockAndEndsWithTheEscColonPage) {
  Sheet sheet(12, kDivide);
  BeginWorksheet(sheet.rig.ctx, sheet.job, kWorksheetDateLine);
  PrinterBlankLines(sheet.rig.printer, 5);
  PrintWholeDivisionSheet(sheet.rig.ctx, sheet.job, sheet.table, sheet.formats);
  const auto lines = PrintedLines(sheet.rig.printer_device.bytes());
  std::vector<std::string> expected =
      FirstPageHeader(At({{32, "Maplewood School"}}), "ARITHMETIC - WHOLE NUMBER DIVISION");
  expected.push_back("\x12");
  for (int i = 1; i <= 12; i += 3) {
    std::string top, bottom;
    for (int c = 0; c < 3; ++c) {
      const int k = i + c;
      top = At({{1, top}, {2 + 28 * c, std::to_string(k) + "."}, {15 + 28 * c, "____"}});
      bottom = At({{1, bottom},
                   {11 + 28 * c, FormatField("###", sheet.table[k].second) + " )" +
                                     FormatField("###", sheet.table[k].first)}});
    }
    expected.push_back(top);
    expected.push_back(bottom);
    Append(expected, Blank(10));
  }
  expected.push_back("\x0c");
  expected.push_back("\x1b:");
  expected.push_back("\x0c");
  EXPECT_EQ(lines, expected);
  // Numbers on both sides of 9/10 keep the bar and bracket columns.
  EXPECT_EQ(expected[12 + 1 + 24], At({{2, "7."}, {15, "____"}, {30, "8."}, {43, "____"}, {58, "9."}, {71, "____"}}));
  EXPECT_EQ(expected[12 + 1 + 36], At({{2, "10."}, {15, "____"}, {30, "11."}, {43, "____"}, {58, "12."}, {71, "____"}}));
  // 12 x 0.8 seconds while printing, 12 on the key, no pause by count.
  EXPECT_DOUBLE_EQ(sheet.rig.clock.Elapsed(), 9 + 12);
}

}  // namespace
}  // namespace drillsmith
