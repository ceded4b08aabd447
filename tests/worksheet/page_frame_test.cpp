// SPDX-License-Identifier: MIT
// The page frame on a fake kind whose rows are one line each, so the frame
// itself (header, page ejects, continuation headings, pauses, the answer
// key's heading and colours, what follows the key) is what the golden
// lines show, for each value a sheet plan can take.
#include "worksheet/page_frame.h"

#include <gtest/gtest.h>

#include <memory>

#include "kinds/whole/whole_job.h"
#include "support/sheet_runs.h"
#include "support/columns.h"
#include "support/fake_kind.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::FakeKind;
using testing::Padded;
using testing::PrintedLines;
using testing::TestRig;

// Builds each expected printout line by line from small helpers and compares it with what the
// frame sent to a recording printer. A Sheet bundles the rig, the fake kind and the job. Tests
// adjust its plan or state first and then print once, because the golden lines cover everything
// the device received. Later tests look beside the text, at job boundaries, recorded pauses and
// the final screen, where the answer key is left showing.
constexpr char kTitle[] = "ARITHMETIC - FAKE ADDITION";
// The banner's 16 letters start at column 32, which is 40 less half its length. The empty banner
// test relies on the same centring.
const std::string kBannerLine = At({{32, "Maplewood School"}});

// A sheet of `count` problems of the fake kind, sheet 417, ready to print.
struct Sheet {
  // The sheet number is set twice, as a number for the print job's record and as text for the
  // headings. The text's leading blank is why the expected lines have two spaces in "SHEET #
  // 417".
  explicit Sheet(int count) {
    rig.ctx.state.site_banner = "Maplewood School";
    job.operation = Operation::kAdd;
    job.problem_count = static_cast<float>(count);
    job.sheet_number = 417;
    job.sheet_text = " 417";
  }

  // Reads the plan from the kind at the moment of printing, so a test must change kind.plan before
  // this call. The result splits all bytes the device holds.
  std::vector<std::string> Print() {
    PrintSheet(rig.ctx, kind, job, kind.plan);
    return PrintedLines(rig.printer_device.bytes());
  }

  TestRig rig;
  FakeKind kind;
  Job job;
};

// A count of zero gives an empty vector, which is how Rows can set rows directly under each other.
std::vector<std::string> Blank(int n) { return std::vector<std::string>(n, ""); }

// The two vectors must be different objects, since inserting a vector's own range into itself is
// undefined.
void Append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

// The first page's header with `blank_lines` under the sheet line.
std::vector<std::string> FirstPageHeader(int blank_lines = 5,
                                         std::string_view date_line = kWorksheetDateLine) {
  std::vector<std::string> lines = {"",
                                    kBannerLine,
                                    At({{27, kTitle}}),
                                    "",
                                    std::string(date_line),
                                    "",
                                    "SHEET #  417 - 1 "};
  // With the default of five blank lines the header takes 12 lines. Four rows of one line and
  // eight blanks add 36, so a full first page has 48 lines before its eject.
  Append(lines, Blank(blank_lines));
  return lines;
}

std::vector<std::string> ContinuationHeading(int page) {
  // The title is 26 characters long and ends at column 26, so starting the sheet number at column
  // 29 leaves two spaces between them.
  std::vector<std::string> lines = {At({{1, kTitle}, {29, "SHEET #  417 - " + std::to_string(page) + " "}}),
                                    "", std::string(kWorksheetDateLine)};
  // These five blank lines stay the same under a plan with header_blank_lines of 2, which shortens
  // the first page's header alone.
  Append(lines, Blank(5));
  return lines;
}

// Rows first, first + 3, ... up to last, each followed by `blank` lines.
std::vector<std::string> Rows(int first, int last, int blank = 8) {
  std::vector<std::string> lines;
  // A row holds three problems and is labelled by its first, so Rows(1, 10) gives rows 1, 4, 7 and
  // 10, covering problems 1 to 12.
  for (int i = first; i <= last; i += 3) {
    lines.push_back("row " + std::to_string(i));
    Append(lines, Blank(blank));
  }
  return lines;
}

// Twelve problems exactly fill the default page. The end of the page and the end of the sheet fall
// together here, and the test fails if each sends its own eject.
TEST(PageFrame, TwelveProblemsFillOnePageWithOneEject) {
  Sheet sheet(12);
  std::vector<std::string> expected = FirstPageHeader();
  Append(expected, Rows(1, 10));
  expected.push_back("\x0c");
  EXPECT_EQ(sheet.Print(), expected);
}

TEST(PageFrame, FifteenProblemsContinueOnPageTwo) {
  Sheet sheet(15);
  std::vector<std::string> expected = FirstPageHeader();
  Append(expected, Rows(1, 10));
  expected.push_back("\x0c");
  Append(expected, ContinuationHeading(2));
  // Problems 13 to 15 make a single row, and the sheet then closes with an eject although the page
  // is not full.
  Append(expected, Rows(13, 13));
  expected.push_back("\x0c");
  EXPECT_EQ(sheet.Print(), expected);
}

TEST(PageFrame, TwentyFourProblemsEndWithThePageCheckEjectOnly) {
  Sheet sheet(24);
  std::vector<std::string> expected = FirstPageHeader();
  Append(expected, Rows(1, 10));
  expected.push_back("\x0c");
  Append(expected, ContinuationHeading(2));
  // The row labelled 22 holds problems 22 to 24, so the second page is full as well. After its one
  // eject there must be neither a heading for page 3 nor a second eject.
  Append(expected, Rows(13, 22));
  expected.push_back("\x0c");
  EXPECT_EQ(sheet.Print(), expected);
  // The sheet ended on page 3; the key's heading counts from page 1 again.
  bool key_heading = false;
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    // The rfind call with position 0 matches only at the start of a row. The space after the 1
    // keeps a page such as 12 from passing as page 1.
    key_heading = key_heading || sheet.rig.screen.RowText(r).rfind("SHEET #  417 - 1 ", 0) == 0;
  }
  EXPECT_TRUE(key_heading) << "the answer key's heading shows page 1";
}

TEST(PageFrame, FifteenToAPageWithTheNarrowerMargin) {
  // 15 problems fill a page; 18 continue on page 2; 30 give two ejects only.
  for (int count : {15, 18, 30}) {
    Sheet sheet(count);
    // Fields not named here keep the plan's defaults. Designated initializers must follow the
    // order in which the struct declares its fields.
    sheet.kind.plan = SheetPlan{.header_blank_lines = 2, .dc2_before_rows = true,
                                .problems_per_page = 15, .blank_lines_after_row = 7,
                                .continuation_margin = 2};
    std::vector<std::string> expected = FirstPageHeader(2);
    // The DC2 byte stands on a line of its own, after the header's blank lines and before the
    // first row.
    expected.push_back("\x12");
    Append(expected, Rows(1, 13, 7));
    expected.push_back("\x0c");
    if (count > 15) {
      Append(expected, ContinuationHeading(2));
      // The last row starts two problems before the end: 18 gives row 16 alone, and 30 gives rows
      // 16 to 28, a second full page.
      Append(expected, Rows(16, count - 2, 7));
      expected.push_back("\x0c");
    }
    EXPECT_EQ(sheet.Print(), expected) << count;
  }
}

// Ninety-nine problems give 33 rows in one run. Not even a closing eject follows the last of them.
TEST(PageFrame, AnUnpagedSheetHasNoEjectsAndNoBlankLines) {
  Sheet sheet(99);
  sheet.kind.plan = SheetPlan{.paged = false, .blank_lines_after_row = 0};
  std::vector<std::string> expected = FirstPageHeader();
  Append(expected, Rows(1, 97, 0));
  EXPECT_EQ(sheet.Print(), expected);
}

TEST(PageFrame, WhatFollowsTheAnswerKey) {
  const struct {
    AfterKey after;
    std::vector<std::string> tail;
  } kCases[] = {
      {AfterKey::kNothing, {"row 1", "", "", "", "", "", "", "", "", "\x0c"}},
      {AfterKey::kPageEject, {"", "", "", "", "", "", "", "", "\x0c", "\x0c"}},
      {AfterKey::kEscColonAndEject, {"", "", "", "", "", "", "", "\x0c", "\x1b:", "\x0c"}},
  };
  for (const auto& c : kCases) {
    Sheet sheet(3);
    sheet.kind.plan.after_key = c.after;
    const auto lines = sheet.Print();
    ASSERT_GE(lines.size(), c.tail.size());
    // Only the last ten lines are compared. The size check above must come first, or the iterator
    // would be moved back past the beginning.
    EXPECT_EQ(std::vector<std::string>(lines.end() - c.tail.size(), lines.end()), c.tail)
        << static_cast<int>(c.after);
    // The sheet is complete with its closing eject, before what follows
    // the key: a run ended during the key's pauses leaves it whole.
    const auto& mark = sheet.rig.printer_device.jobs().at(0);
    // The completion mark is an optional byte offset, so the test has to stop here if it was never
    // set, before the next line reads it.
    ASSERT_TRUE(mark.complete);
    const std::string sent = sheet.rig.printer_device.bytes().substr(0, *mark.complete);
    EXPECT_EQ(sent.substr(sent.size() - 3), "\x0c\r\n") << static_cast<int>(c.after);
    // Counting the lines up to the mark shows what came later: nothing, one eject, or the ESC ":"
    // line and its eject.
    EXPECT_EQ(PrintedLines(sent).size(), lines.size() - (c.after == AfterKey::kNothing     ? 0
                                                         : c.after == AfterKey::kPageEject ? 1
                                                                                           : 2));
  }
}

TEST(PageFrame, EmptyBannerGivesThirtyNineSpaces) {
  Sheet sheet(3);
  sheet.rig.ctx.state.site_banner.clear();
  // Index 1 is the banner's line. A text of no length is centred at column 40, which leaves the 39
  // spaces before it.
  EXPECT_EQ(sheet.Print()[1], std::string(39, ' '));
}

TEST(PageFrame, TheJobIsOnePrintJobWithItsNameAndTitle) {
  Sheet sheet(12);
  // This plan sends bytes even after the key has been shown, so the job's end offset is tested
  // against the latest output a sheet can have.
  sheet.kind.plan.after_key = AfterKey::kEscColonAndEject;
  sheet.Print();
  const auto& jobs = sheet.rig.printer_device.jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].begin, 0u);
  EXPECT_EQ(jobs[0].end, sheet.rig.printer_device.bytes().size()) << "ends after the last eject";
  EXPECT_EQ(jobs[0].job.sheet_number, 417);
  EXPECT_EQ(jobs[0].job.spec.kind, "fake");
  EXPECT_EQ(jobs[0].job.spec.operation, Operation::kAdd);
  EXPECT_EQ(jobs[0].job.sheet_title, kTitle);
  EXPECT_EQ(jobs[0].job.description, "fake-number addition");
  EXPECT_EQ(jobs[0].job.spec.count, 12);
}

TEST(PageFrame, Pauses) {
  // The first pause grows with the problem count and fits four fifths of it with the fraction
  // dropped: 12 gives 9.6, so 9, and 99 gives 79.2, so 79. The 12 after it does not vary. The last
  // pause also grows with the count, and key_count_pause removes it. A pause_before_printing_pause
  // is put ahead of all the others.
  const struct {
    int count;
    SheetPlan plan;
    std::vector<double> pauses;
  } kCases[] = {
      {3, {}, {2, 12, 1}},
      {12, {}, {9, 12, 4}},
      {15, {}, {12, 12, 6}},
      {24, {}, {19, 12, 9}},
      {99, {}, {79, 12, 41}},
      {12, {.key_count_pause = false}, {9, 12}},
      {99, {.pause_before_printing_pause = 12}, {12, 79, 12, 41}},
  };
  for (const auto& c : kCases) {
    Sheet sheet(c.count);
    // The plan goes straight to PrintSheet, while the kind's own plan member keeps its defaults.
    PrintSheet(sheet.rig.ctx, sheet.kind, sheet.job, c.plan);
    EXPECT_EQ(sheet.rig.watcher.Lengths(), c.pauses) << c.count;
  }
}

// The rows of the final screen from the answer key's title on.
std::vector<std::string> KeyRows(const ScreenModel& s, int* title_row) {
  *title_row = 0;
  for (int r = 1; r <= 24; ++r) {
    // The search does not stop at a match, so the lowest one on the screen wins. Without a match
    // the title row stays 0 and the returned list is empty.
    if (s.RowText(r).find("ANSWER KEY - FAKE ADDITION") != std::string::npos) *title_row = r;
  }
  std::vector<std::string> rows;
  // Row 24 is left out. The list ends with row 23, where the returning line is expected.
  for (int r = *title_row; *title_row > 0 && r <= 23; ++r) rows.push_back(s.RowText(r));
  return rows;
}

TEST(PageFrame, AnswerKeyInBlackOnWhiteWithABlankLineAfterEachRow) {
  Sheet sheet(6);
  sheet.Print();
  const ScreenModel& s = sheet.rig.screen;
  int title = 0;
  // KeyRows also sets title, so this check has to run before the colour checks that use it. Six
  // problems make two answer rows.
  EXPECT_EQ(KeyRows(s, &title),
            (std::vector<std::string>{Padded(At({{27, "ANSWER KEY - FAKE ADDITION"}})), Padded(""),
                                      Padded("SHEET #  417 - 1 "), Padded(""), Padded("answers 1"),
                                      Padded(""), Padded("answers 4"),
                                      Padded(At({{27, "RETURNING TO MAIN MENU..."}}))}))
      << "the returning line covers the last empty line";
  // Four rows below the title is "answers 1", after a blank row, the sheet number and another
  // blank row. Colour 0 is black and 7 is white.
  EXPECT_EQ(s.At(title + 4, 1).foreground, 0);
  EXPECT_EQ(s.At(title + 4, 1).background, 7);
}

TEST(PageFrame, AnswerKeyInTheStatusColoursWithoutBlankLines) {
  Sheet sheet(9);
  // This label has no space at its end, so with the blank in the sheet text the key shows "SHEET #
  // 417", one space fewer than the default label gives.
  sheet.kind.plan = SheetPlan{.key_in_black_on_white = false, .key_sheet_label = "SHEET #",
                              .key_blank_line_after_row = false};
  sheet.Print();
  const ScreenModel& s = sheet.rig.screen;
  int title = 0;
  // Nine problems make three answer rows, but "answers 7" is missing from the list because the
  // returning line is written over it.
  EXPECT_EQ(KeyRows(s, &title),
            (std::vector<std::string>{Padded(At({{27, "ANSWER KEY - FAKE ADDITION"}})), Padded(""),
                                      Padded("SHEET # 417 - 1 "), Padded(""), Padded("answers 1"),
                                      Padded("answers 4"),
                                      Padded(At({{27, "RETURNING TO MAIN MENU..."}}))}))
      << "the returning line covers the last answer row";
  EXPECT_EQ(s.At(title + 4, 1).foreground, 15) << "bright white";
  EXPECT_TRUE(s.At(title + 4, 1).blink) << "blinking";
  EXPECT_EQ(s.At(title + 4, 1).background, 2) << "on green";
}

// Keeps the screen's row 23 as it was when the printer got its first byte.
class StatusAtFirstByte : public PrinterDevice {
 public:
  explicit StatusAtFirstByte(const ScreenModel& screen) : screen_(screen) {}
  void Write(std::string_view) override {
    // An empty row means that nothing has been kept yet. A screen row is padded with spaces, so
    // once it is stored later writes leave it alone.
    if (row.empty()) row = screen_.RowText(23);
  }
  std::string row;

 private:
  // Held by reference so that the row is read at the time of the write. The screen must therefore
  // outlive this device.
  const ScreenModel& screen_;
};

TEST(PageFrame, WorksheetStatusLineColumn) {
  for (int column : {1, 2}) {
    Sheet sheet(3);
    StatusAtFirstByte device(sheet.rig.screen);
    Printer printer(device);
    // The rig's own context prints to the rig's recording device. This one shares the screen,
    // keyboard, clock and the rest, but sends its output to the device that watches the screen.
    Context ctx{sheet.rig.screen, sheet.rig.keyboard, printer, sheet.rig.clock,
                sheet.rig.random, sheet.rig.settings, sheet.rig.files, sheet.rig.ctx.state};
    sheet.kind.plan.worksheet_status_column = column;
    PrintSheet(ctx, sheet.kind, sheet.job, sheet.kind.plan);
    // The text starts five columns right of the plan's value, at column 6 for 1 and column 7 for
    // 2.
    EXPECT_EQ(device.row, Padded(At({{column + 5, "Printing out worksheet..."}}))) << column;
  }
}

// The whole-number division plan: the DC2 line after the header, two-line
// rows with ten blank lines, the closing eject, and the ESC ":" page after
// the key.
TEST(PageFrame, WholeNumberDivisionPlan) {
  Sheet sheet(12);
  // Only the plan comes from the real kind. The rows still come from the fake one, one line each,
  // so the ten blank lines can be counted directly.
  sheet.kind.plan = MakeWholeNumberKind()->Plan(Operation::kDivide);
  std::vector<std::string> expected = FirstPageHeader();
  expected.push_back("\x12");
  Append(expected, Rows(1, 10, 10));
  expected.push_back("\x0c");
  expected.push_back("\x1b:");
  expected.push_back("\x0c");
  EXPECT_EQ(sheet.Print(), expected);
}

// With the answer key on the printer, the key follows everything else of
// the job on a page of its own, line for line as the screen shows it.
TEST(PageFrame, AnswerKeyOnThePrinter) {
  // The sheet line has no trailing space here, unlike the same line on the screen and in the
  // sheet's header.
  const std::vector<std::string> key = {"", At({{27, "ANSWER KEY - FAKE ADDITION"}}), "",
                                        "SHEET #  417 - 1", "", "answers 1", "", "answers 4", "",
                                        "\x0c"};
  const struct {
    const char* name;
    SheetPlan plan;
    std::vector<std::string> before_key;  // the last lines of the sheet before the key
  } kCases[] = {
      {"paged", {}, {"", "\x0c"}},
      {"unpaged: an eject first", {.paged = false, .blank_lines_after_row = 0}, {"row 4", "\x0c"}},
      {"after the ESC \":\" page", {.after_key = AfterKey::kEscColonAndEject}, {"\x0c", "\x1b:", "\x0c"}},
  };
  for (const auto& c : kCases) {
    Sheet sheet(6);
    sheet.kind.plan = c.plan;
    AnswerKeyText printed_key = PrintSheet(sheet.rig.ctx, sheet.kind, sheet.job, c.plan);
    // The key is printed from the text that PrintSheet returned, so the sheet has to be printed
    // first. EndsOnNewPage tells the key job whether the sheet's plan has left the paper at the
    // top of a page.
    PrintKeyJob(sheet.rig.ctx, sheet.kind, sheet.job, {printed_key}, EndsOnNewPage(c.plan));
    const auto lines = PrintedLines(sheet.rig.printer_device.bytes());
    std::vector<std::string> tail = c.before_key;
    Append(tail, key);
    ASSERT_GE(lines.size(), tail.size()) << c.name;
    EXPECT_EQ(std::vector<std::string>(lines.end() - tail.size(), lines.end()), tail) << c.name;
    // The key is a job of its own after the sheet's.
    const auto& jobs = sheet.rig.printer_device.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_FALSE(jobs[0].job.answer_keys);
    // The offsets meet exactly, so no byte falls between the two jobs or belongs to both.
    EXPECT_EQ(jobs[0].end, jobs[1].begin);
    EXPECT_TRUE(jobs[1].job.answer_keys);
    EXPECT_EQ(jobs[1].job.key_sheet_numbers, std::vector<int>{417});
    EXPECT_EQ(jobs[1].job.sheet_title, "ANSWER KEY - FAKE ADDITION");
    EXPECT_EQ(jobs[1].end, sheet.rig.printer_device.bytes().size());
  }
}

}  // namespace
}  // namespace drillsmith
