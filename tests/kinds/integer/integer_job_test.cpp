// SPDX-License-Identifier: MIT
// Scenario tests of the integer job: the real job flow on a scripted
// keyboard and the virtual clock, read back from the screen model and the
// printed bytes.
#include "kinds/integer/integer_job.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>

#include "support/columns.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::Codes;
using testing::Colours;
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
  // The scripted keyboard throws ScriptExhausted when the job asks for a key beyond the script,
  // and that exception is expected here. A job that runs to its end without asking fails the
  // check. The caller then reads the screen as the job left it.
  EXPECT_THROW(RunWorksheetJob(ctx, *MakeIntegerKind()), ScriptExhausted);
}

// One-digit numbers: the first prompt offers 1 to 4 and takes 1; the
// second then reads «(1 - 1)» and takes only the key 1.
TEST(IntegerJobScreen, ParameterScreenWithOneDigitNumbers) {
  TestRig rig;
  // By position: 1 picks addition; 0 and 5 lie outside 1 to 4 and are passed over before 1 is
  // taken; 2 and x are passed over before the second 1; 12 is the count. No SPACE BAR follows, so
  // the job stops at the printer prompt.
  rig.keys.Type("1").Type("0").Type("5").Type("1").Type("2").Type("x").Type("1").Type("12\r");
  RunUntilScriptEnds(rig.ctx);  // at the printer prompt
  const ScreenModel& s = rig.screen;

  // The sample digits vary, so they are read from the screen, checked by pattern and then placed
  // in the expected rows. Column 12 of the box is screen column 66, as the box starts at column
  // 55.
  const std::string first_sample = s.RowText(5, 66, 67);
  const std::string second_sample = s.RowText(7, 66, 67);
  ASSERT_TRUE(std::regex_match(first_sample, std::regex(" [1-9]"))) << first_sample;
  ASSERT_TRUE(std::regex_match(second_sample, std::regex(" [1-9]"))) << second_sample;

  const std::string box(20, ' ');
  const std::vector<std::string> expected = {
      Padded("      1. Add Integers"),
      Padded(""),
      Padded(""),
      At({{4, Upper(47)}}) + "    " + box + "      ",
      At({{5, "Digits of the first number: (1 - 4) "}, {45, " 1 "}}) + "       " +
          At({{12, first_sample}}) + "        ",
      Padded(At({{60, "+"}})),
      At({{5, "Digits of the second number: (1 - 1)"}, {45, " 1 "}}) + "       " +
          At({{12, second_sample}}) + "        ",
      At({{4, Lower(47)}}) + "    " + "      ________      " + "      ",
      Padded("    Problems you want?"),
      Padded(At({{8, "(Multiples of 3 up to 99)"}, {44, " 12 "}, {60, " (1 -  12 )"}})),
      At({{4, Lower(47)}}) + "    " + box + "      ",
      At({{14, "0 TO EXIT"}}) + std::string(33, ' ') + Upper(20) + "     ",
      Padded(At({{14, "DEMO PRINTS ANSWERS TO SCREEN"}})),
  };
  for (int row = 1; row <= 13; ++row) {
    EXPECT_EQ(Codes(s, row), Padded(expected[row - 1])) << "row " << row;
  }
  EXPECT_EQ(Colours(s, 1, 1, 80), kYellowOnRed);
  EXPECT_EQ(Colours(s, 4, 4, 50), kYellowOnBlue);
  EXPECT_EQ(Colours(s, 5, 5, 40), kWhiteOnBlue);
  EXPECT_EQ(Colours(s, 5, 45, 47), kYellowOnRed);
  EXPECT_EQ(Colours(s, 7, 45, 47), kYellowOnRed);
  for (int row = 4; row <= 11; ++row) EXPECT_EQ(Colours(s, row, 55, 74), kBlackOnWhite) << row;
  // The printer prompt is up: the problems were made.
  EXPECT_EQ(s.RowText(16, 28, 49), " then press SPACE BAR ");
}

// The script stops before a count is typed, so the title, symbol and second prompt are read while
// the parameter screen is still being filled in.
TEST(IntegerJobScreen, EachOperationHasItsTitleLineAndSampleSymbol) {
  const struct {
    const char* key;
    const char* title;
    char symbol;
  } kCases[] = {
      {"1", "      1. Add Integers", '+'},
      {"2", "      2. Subtract Integers", '-'},
      {"3", "      3. Multiply Integers", 'x'},
      {"4", "      4. Divide Integers", '\xf6'},  // the division sign
  };
  for (const auto& c : kCases) {
    TestRig rig;
    rig.keys.Type(c.key).Type("3").Type("2");
    RunUntilScriptEnds(rig.ctx);  // at the count entry
    EXPECT_EQ(rig.screen.RowText(1), Padded(c.title));
    EXPECT_EQ(Colours(rig.screen, 1, 1, 80), kYellowOnRed);
    // Where char is signed, '\xf6' is negative (-10); the cast turns it back into code 246 before
    // the comparison.
    EXPECT_EQ(rig.screen.At(6, 60).code, static_cast<uint8_t>(c.symbol)) << c.title;
    // The upper limit follows the first answer: 3 digits were chosen, so the second prompt offers
    // 1 to 3.
    EXPECT_EQ(rig.screen.RowText(7, 5, 40), "Digits of the second number: (1 - 3)");
  }
}

// Nothing reaches the printer after the last page eject of a sheet.
TEST(IntegerJobFlow, TwelveProblemsEndOnTheirPageEject) {
  for (const char* operation : {"1", "2", "3", "4"}) {
    TestRig rig;
    rig.keys.Type(operation).Type("2").Type("1").Type("12\r").Type(" ");
    RunWorksheetJob(rig.ctx, *MakeIntegerKind());
    const std::string& bytes = rig.printer_device.bytes();
    // With fewer than three bytes the unsigned subtraction below would wrap round and substr would
    // throw, so the test stops here first.
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "\x0c\r\n") << "operation " << operation;
  }
}

// Drops padding and thousands commas before converting, so " -1,234" gives -1234. The field must
// hold a digit, as std::stol throws on an empty string.
long Signed(const std::string& field) {
  std::string digits;
  for (char c : field) {
    if (c == '-' || (c >= '0' && c <= '9')) digits += c;
  }
  return std::stol(digits);
}

// For a division, first is the dividend and second the divisor, though the divisor is printed to
// the left.
struct PrintedProblem {
  int number;
  long first, second;
};

// The problems of a worksheet read back from its lines: w is the operand
// field's width.
std::vector<PrintedProblem> ReadWorksheet(const std::vector<std::string>& lines, bool division,
                                          int w) {
  std::vector<PrintedProblem> problems;
  const std::regex row_start(division ? " [0-9]+\\. .*" : "[0-9]+\\. .*");
  // A problem's operands reach into line k + 1, so the last line can't start a row. Writing k + 1
  // < size() also holds for an empty list, where size() - 1 would wrap round.
  for (size_t k = 0; k + 1 < lines.size(); ++k) {
    if (!std::regex_match(lines[k], row_start)) continue;
    for (int c = 0; c < 3; ++c) {
      const size_t at = 28 * c;  // index of column 1, 29, 57
      PrintedProblem p;
      // std::atoi skips leading blanks and stops at the full stop, so "12. " gives 12.
      p.number = std::atoi(lines[k].c_str() + at + (division ? 1 : 0));
      if (division) {
        // The divisor field ends at offset 12 whatever its width, and the dividend starts at
        // offset 15. With w = 5 they take offsets 8 to 12 and 15 to 19.
        p.second = Signed(lines[k + 1].substr(at + 13 - w, w));
        p.first = Signed(lines[k + 1].substr(at + 15, w));
      } else {
        p.first = Signed(lines[k].substr(at + 6, w));
        p.second = Signed(lines[k + 1].substr(at + 6, w));
      }
      problems.push_back(p);
    }
  }
  return problems;
}

// A whole job of each operation: the answers the key shows are those of
// the printed operands, worked out here on their own.
TEST(IntegerJobFlow, TheKeyAnswersThePrintedProblems) {
  const struct {
    const char* operation;
    const char* digits;
    int count;
    int width;  // of the operand field
  } kCases[] = {{"1", "11", 12, 3}, {"2", "22", 12, 3}, {"3", "43", 15, 6}, {"4", "32", 15, 5}};
  for (const auto& c : kCases) {
    TestRig rig;
    // Each operation runs from a different clock reading: 61.5, 123, 184.5 and 246.
    rig.clock.Advance(std::atoi(c.operation) * 61.5);
    const std::string digits = c.digits;
    rig.keys.Type(c.operation).Type(digits.substr(0, 1)).Type(digits.substr(1, 1));
    rig.keys.Type(std::to_string(c.count) + "\r").Type(" ");
    RunWorksheetJob(rig.ctx, *MakeIntegerKind());
    SCOPED_TRACE(::testing::Message() << "operation " << c.operation);

    const bool division = std::string(c.operation) == "4";
    const auto lines = PrintedLines(rig.printer_device.bytes());
    std::smatch m;
    // The group keeps the blank before the sheet number, so the same text can be matched exactly
    // in the heading on the screen.
    ASSERT_TRUE(std::regex_match(lines.at(6), m, std::regex("SHEET # ( [0-9]{1,3}) - 1 ")));
    const std::string sheet_text = m[1];
    const auto problems = ReadWorksheet(lines, division, c.width);
    ASSERT_EQ(problems.size(), static_cast<size_t>(c.count));
    // Numbers must run from 1 without gaps, because the checks below find a problem by its
    // position, row * 3 + column.
    for (int k = 0; k < c.count; ++k) ASSERT_EQ(problems[k].number, k + 1);

    const auto key = rig.watcher.pauses.at(1).Rows();  // at the 12 seconds on the key
    // The heading's row is searched for, not assumed; -1 means it was not found and stops the test
    // before it is used as an offset.
    int sheet_row = -1;
    for (int r = 0; r < 25; ++r) {
      if (key[r] == Padded("SHEET # " + sheet_text + " - 1 ")) sheet_row = r;
    }
    ASSERT_GE(sheet_row, 0);
    const int rows = c.count / 3;
    for (int row = 0; row < rows; ++row) {
      // Answers start two rows below the heading. Division uses every other row, so its second row
      // of answers is at sheet_row + 4, against sheet_row + 3 for the others.
      const std::string& line = key[sheet_row + 2 + row * (division ? 2 : 1)];
      if (division) {
        const std::regex item("([0-9]+)\\. +(-?[0-9,]+); R =([ -][0-9]+) ");
        int c3 = 0;
        for (std::sregex_iterator it(line.begin(), line.end(), item), end; it != end; ++it, ++c3) {
          const PrintedProblem& p = problems[row * 3 + c3];
          // The quotient is cut toward zero and the remainder takes the dividend's sign: -17 / 5
          // gives magnitude 3, quotient -3 and remainder -17 + 15 = -2.
          const long magnitude = std::labs(p.first) / std::labs(p.second);
          const long quotient = (p.first < 0) != (p.second < 0) ? -magnitude : magnitude;
          EXPECT_EQ(std::stoi((*it)[1]), p.number);
          EXPECT_EQ(Signed((*it)[2]), quotient) << p.first << " / " << p.second;
          EXPECT_EQ(Signed((*it)[3]), p.first - quotient * p.second);
        }
        // Without this count, a line that the pattern fails to match would pass with nothing
        // compared.
        EXPECT_EQ(c3, 3) << line;
      } else {
        // Products need the wider field: 4 by 3 digits can reach 9,989,001, nine characters before
        // any sign.
        const int answer_width = std::string(c.operation) == "3" ? 11 : 7;
        for (int c3 = 0; c3 < 3; ++c3) {
          const PrintedProblem& p = problems[row * 3 + c3];
          const long expected = c.operation[0] == '1'   ? p.first + p.second
                                : c.operation[0] == '2' ? p.first - p.second
                                                        : p.first * p.second;
          EXPECT_EQ(std::atoi(line.c_str() + 28 * c3), p.number);
          EXPECT_EQ(Signed(line.substr(28 * c3 + 6, answer_width)), expected) << line;
        }
      }
    }
  }
}

}  // namespace
}  // namespace drillsmith
