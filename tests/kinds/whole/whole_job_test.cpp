// SPDX-License-Identifier: MIT
// Scenario tests of the whole-number job: the real job flow on a scripted
// keyboard and the virtual clock, read back from the screen model and the
// printed bytes.
#include "kinds/whole/whole_job.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "runtime/cp437.h"
#include "runtime/number_text.h"
#include "support/columns.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::Codes;
using testing::Colours;
using testing::ColourSet;
using testing::kBlackOnBlack;
using testing::kBlackOnWhite;
using testing::kWhiteOnBlue;
using testing::kYellowOnBlue;
using testing::kYellowOnRed;
using testing::Lower;
using testing::Padded;
using testing::PrintedLines;
using testing::ScriptExhausted;
using testing::TestRig;
using testing::Upper;

// Runs the job until it waits for a key the script does not send.
void RunUntilScriptEnds(Context& ctx) {
  // The job throws ScriptExhausted when it asks for a key beyond the script, and the screen then
  // still shows what stood there at that moment, which is what the callers read. A job that ends
  // by itself fails the expectation, so each script must stop short of a full run.
  EXPECT_THROW(RunWorksheetJob(ctx, *MakeWholeNumberKind()), ScriptExhausted);
}


// The two samples are random, so they are read back and checked by pattern first, then set into
// the expected rows. All other text on rows 1 to 13 is compared exactly.
TEST(WholeJobScreen, ParameterScreenAfterThreeTwoAndTwelve) {
  TestRig rig;
  rig.keys.Type("1").Type("3").Type("2").Type("12\r");
  RunUntilScriptEnds(rig.ctx);  // at the printer prompt
  const ScreenModel& s = rig.screen;

  // The samples: a three-digit and a two-digit number ending in column 67.
  const std::string first_sample = s.RowText(5, 64, 67);
  // One column fewer than on row 5, since this number has two digits. The blank in front is part
  // of the pattern, so a digit too many would fail the match.
  const std::string second_sample = s.RowText(7, 65, 67);
  ASSERT_TRUE(std::regex_match(first_sample, std::regex(" [1-9][0-9][0-9]"))) << first_sample;
  ASSERT_TRUE(std::regex_match(second_sample, std::regex(" [1-9][0-9]"))) << second_sample;

  // Twenty blanks stand for columns 55 to 74 of an empty box row. In the text they look like the
  // blanks around them, so the colour checks further down are what show the box.
  const std::string box(20, ' ');
  const std::vector<std::string> expected = {
      Padded("      1. Add Whole Numbers"),
      Padded(""),
      Padded(""),
      At({{4, Upper(47)}}) + "    " + box + "      ",
      At({{5, "Digits of the first number: (2 - 4) "}, {45, " 3 "}}) + "       " +
          At({{10, first_sample}}) + "        ",
      Padded(At({{5, ""}, {55, At({{6, "+"}})}})),
      At({{5, "Digits of the second number: (1 - 3)"}, {45, " 2 "}}) + "       " +
          At({{11, second_sample}}) + "        ",
      At({{4, Lower(47)}}) + "    " + "      ________      " + "      ",
      Padded("    Problems you want?"),
      Padded(At({{8, "(Multiples of 3 up to 99)"}, {44, " 12 "}, {60, " (1 -  12 )"}})),
      At({{4, Lower(47)}}) + "    " + box + "      ",
      At({{14, "0 TO EXIT"}}) + std::string(33, ' ') + Upper(20) + "     ",
      Padded(At({{14, "DEMO PRINTS ANSWERS TO SCREEN"}})),
  };
  // Screen rows count from 1 and the list from 0. Padded fills up the rows whose pieces end before
  // the right edge.
  for (int row = 1; row <= 13; ++row) {
    EXPECT_EQ(Codes(s, row), Padded(expected[row - 1])) << "row " << row;
  }

  EXPECT_EQ(Colours(s, 1, 1, 80), kYellowOnRed);
  EXPECT_EQ(Colours(s, 4, 4, 50), kYellowOnBlue);
  EXPECT_EQ(Colours(s, 5, 5, 40), kWhiteOnBlue);
  EXPECT_EQ(Colours(s, 5, 45, 47), kYellowOnRed);
  EXPECT_EQ(Colours(s, 7, 45, 47), kYellowOnRed);
  EXPECT_EQ(Colours(s, 8, 4, 50), kYellowOnBlue);
  EXPECT_EQ(Colours(s, 10, 44, 47), kYellowOnRed);
  EXPECT_EQ(Colours(s, 11, 4, 50), kYellowOnBlue);
  // The box covers rows 4 to 11. Its shadow is moved one row down and one column right: column 75
  // from row 5 on, and columns 56 to 75 on row 12.
  for (int row = 4; row <= 11; ++row) EXPECT_EQ(Colours(s, row, 55, 74), kBlackOnWhite) << row;
  EXPECT_EQ(Colours(s, 4, 75, 75), (ColourSet{{15, 1}})) << "no shadow beside the box top";
  for (int row = 5; row <= 11; ++row) EXPECT_EQ(Colours(s, row, 75, 75), kBlackOnBlack) << row;
  EXPECT_EQ(Colours(s, 12, 56, 75), (ColourSet{{0, 1}}));
  EXPECT_EQ(Colours(s, 12, 14, 22), kWhiteOnBlue);
  EXPECT_EQ(Colours(s, 13, 14, 42), kWhiteOnBlue);
}

// Each pattern describes all five columns from 63 to 67, and regex_match must use up the whole
// text. So the blanks in front, the digit count and a first digit other than 0 are checked
// together: a three-digit sample is two blanks and three digits.
TEST(WholeJobScreen, SamplesHaveExactlyTheChosenDigits) {
  const struct {
    int first, second;
    const char* first_pattern;
    const char* second_pattern;
  } kCases[] = {
      {2, 1, "   [1-9][0-9]", "    [1-9]"},
      {3, 2, "  [1-9][0-9]{2}", "   [1-9][0-9]"},
      {4, 4, " [1-9][0-9]{3}", " [1-9][0-9]{3}"},
  };
  for (const auto& c : kCases) {
    // The runs set the clock from 0 to 59 * 1.37 = 80.83 seconds ahead.
    for (int run = 0; run < 60; ++run) {
      TestRig rig;
      rig.clock.Advance(run * 1.37);  // another clock, another seed
      // No count is typed, as both samples are already on the screen when the job asks for it.
      rig.keys.Type("2").Type(std::to_string(c.first)).Type(std::to_string(c.second));
      RunUntilScriptEnds(rig.ctx);  // at the count entry
      // The samples end in column 67.
      EXPECT_TRUE(std::regex_match(rig.screen.RowText(5, 63, 67), std::regex(c.first_pattern)))
          << rig.screen.RowText(5, 55, 74);
      EXPECT_TRUE(std::regex_match(rig.screen.RowText(7, 63, 67), std::regex(c.second_pattern)))
          << rig.screen.RowText(7, 55, 74);
    }
  }
}

TEST(WholeJobScreen, AnEntryThatIsNotANumberIsAskedForAgain) {
  TestRig rig;
  rig.keys.Type("1").Type("3").Type("2").Type("12abc\r");
  RunUntilScriptEnds(rig.ctx);
  // The count stands on row 10, so the message comes on the row below it and the new entry starts
  // at the left edge of row 12.
  EXPECT_EQ(rig.screen.RowText(11, 1, 15), "Redo from start");
  EXPECT_EQ(rig.screen.CursorRow(), 12);
  EXPECT_EQ(rig.screen.CursorColumn(), 1);
}

TEST(WholeJobScreen, DigitPromptsTakeOnlyTheirKeys) {
  TestRig rig;
  // 1 and 5 are outside 2 to 4; then 4 is taken; 5 is refused for the
  // second number, 4 is taken.
  rig.keys.Type("1").Type("1").Type("5").Type("x").Type("4").Type("5").Type("4");
  RunUntilScriptEnds(rig.ctx);
  EXPECT_EQ(rig.screen.RowText(5, 45, 47), " 4 ");
  // The upper limit in this prompt is the first digit count: 4 here, while a first count of 3
  // shows (1 - 3).
  EXPECT_EQ(rig.screen.RowText(7, 5, 40), "Digits of the second number: (1 - 4)");
  EXPECT_EQ(rig.screen.RowText(7, 45, 47), " 4 ");
}

// The printed operands of a worksheet of additions, subtractions or
// multiplications, read back from the printer's lines.
struct PrintedProblem {
  int number;
  long first, second;
};

// Keeps the digits alone, so the padding blanks and the thousands comma drop out: "1,234" gives
// 1234. A field without a digit makes std::stol throw, which fails the test.
long ParseField(const std::string& field) {
  std::string digits;
  for (char c : field) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return std::stol(digits);
}

// Finds the problem rows by a digit in column 1 and takes the second operands from the line below.
// It reads three problems from each such line, so the count must be a multiple of 3. The width is
// that of the operand field, which depends on the first digit count.
std::vector<PrintedProblem> ReadWorksheet(const std::vector<std::string>& lines, int width) {
  std::vector<PrintedProblem> problems;
  // Stops one line before the last, because lines[k + 1] is read too.
  for (size_t k = 0; k + 1 < lines.size(); ++k) {
    const std::string& line = lines[k];
    // The cast is needed because std::isdigit is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    if (line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
    for (int c = 0; c < 3; ++c) {
      // Gives the columns 1, 29 and 57, counted from 1. The string index is one less, so at + 5 is
      // the operand's column 7, 35 or 63. The number is cut as three characters, and std::stoi
      // stops at its point.
      const int at = 1 + 28 * c;
      PrintedProblem p;
      p.number = std::stoi(line.substr(at - 1, 3));
      p.first = ParseField(line.substr(at + 5, width));
      p.second = ParseField(lines[k + 1].substr(at + 5, width));
      problems.push_back(p);
    }
  }
  return problems;
}

TEST(WholeJobFlow, TwelveAdditionsPrintOnePageAndShowTheirAnswers) {
  TestRig rig;
  rig.ctx.state.site_banner = "Maplewood School";
  // The last key, a blank, answers the printer prompt, so this job runs to its end instead of
  // running out of keys.
  rig.keys.Type("1").Type("3").Type("2").Type("12\r").Type(" ");
  RunWorksheetJob(rig.ctx, *MakeWholeNumberKind());

  const auto lines = PrintedLines(rig.printer_device.bytes());
  // The sum is 57: 12 fixed lines, 11 for each of the four rows of three problems, and a last line
  // that holds the form feed.
  ASSERT_EQ(lines.size(), 12u + 4 * 11 + 1);
  EXPECT_EQ(lines[1], At({{32, "Maplewood School"}}));
  EXPECT_EQ(lines[2], At({{23, "ARITHMETIC - WHOLE NUMBER ADDITION"}}));
  // The group takes in the blank before the number, so the captured text can be put back unchanged
  // when the screen is searched for the same heading.
  const std::regex sheet_line("SHEET # ( [0-9]{1,3}) - 1 ");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[6], m, sheet_line)) << lines[6];
  const std::string sheet_text = m[1];
  EXPECT_EQ(lines.back(), "\x0c");

  const auto problems = ReadWorksheet(lines, 5);
  ASSERT_EQ(problems.size(), 12u);
  for (size_t k = 0; k < problems.size(); ++k) {
    EXPECT_EQ(problems[k].number, static_cast<int>(k) + 1);
    // Three digits set an upper limit, not a length: a first number may be as small as 2. It can't
    // be 1, as the second number must be at least 1 and still smaller.
    EXPECT_GE(problems[k].first, 2);
    EXPECT_LE(problems[k].first, 999);
    EXPECT_GE(problems[k].second, 1);
    EXPECT_LT(problems[k].second, problems[k].first);
  }

  // The answer key on the screen: the same sheet number, page 1, and the
  // sums of the printed numbers in the answer columns.
  const ScreenModel& s = rig.screen;
  // The heading's row is searched for rather than assumed, and 0 means not found. The assertion
  // after the loop must stop the test then, since the later rows are counted from this one.
  int sheet_row = 0;
  for (int r = 1; r <= 24; ++r) {
    if (s.RowText(r) == Padded("SHEET # " + sheet_text + " - 1 ")) sheet_row = r;
  }
  ASSERT_GT(sheet_row, 0) << s.ToString();
  EXPECT_EQ(s.RowText(sheet_row - 2), Padded(At({{23, "ANSWER KEY - WHOLE NUMBER ADDITION"}})));
  for (int row = 0; row < 4; ++row) {
    std::string expected;
    for (int c = 0; c < 3; ++c) {
      const PrintedProblem& p = problems[row * 3 + c];
      const int kNumberColumns[] = {1, 28, 56};
      const int kAnswerColumns[] = {9, 37, 65};
      // Each pass puts the text so far at column 1 and adds one problem behind it. The screen's
      // columns differ from the printed sheet's: the numbers stand at 1, 28 and 56. Answer rows
      // are two apart, so row 2 and c = 1 give problem 8 on sheet_row + 6.
      expected = At({{1, expected},
                     {kNumberColumns[c], std::to_string(p.number) + "."},
                     {kAnswerColumns[c],
                      FormatField("#,###,###", Number(static_cast<int>(p.first + p.second)))}});
    }
    EXPECT_EQ(s.RowText(sheet_row + 2 + row * 2), Padded(expected)) << "answer row " << row;
  }
}

TEST(WholeJobFlow, DivisionFeedsTheEscColonPage) {
  TestRig rig;
  rig.keys.Type("4").Type("2").Type("1").Type("12\r").Type(" ");
  RunWorksheetJob(rig.ctx, *MakeWholeNumberKind());
  const std::string& bytes = rig.printer_device.bytes();
  // With fewer than 7 bytes the subtraction below would wrap round and substr would throw.
  ASSERT_GE(bytes.size(), 7u);
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "\x1b:\r\n\x0c\r\n");
}

// One rig serves all three calls, so clock, random numbers and program state carry on from one job
// to the next, as they do within a run.
TEST(WholeJobFlow, EachJobStartsWithANewSheetNumber) {
  TestRig rig;
  rig.keys.Type("1").Type("2").Type("1").Type("3\r").Type(" ");
  RunWorksheetJob(rig.ctx, *MakeWholeNumberKind());
  const std::string first_sheet = PrintedLines(rig.printer_device.bytes())[6];

  // This key alone must bring the second call to its end; a job that wanted more would throw
  // ScriptExhausted.
  rig.keys.Type("5");
  RunWorksheetJob(rig.ctx, *MakeWholeNumberKind());

  // Marks where the third call's output begins, so that index 6 is its sheet line again. Both
  // lines are for page 1, which leaves the sheet number as the difference.
  const size_t printed = rig.printer_device.bytes().size();
  rig.keys.Type("1").Type("2").Type("1").Type("3\r").Type(" ");
  RunWorksheetJob(rig.ctx, *MakeWholeNumberKind());
  const std::string second_sheet = PrintedLines(rig.printer_device.bytes().substr(printed))[6];
  EXPECT_NE(first_sheet, second_sheet);
}

}  // namespace
}  // namespace drillsmith
