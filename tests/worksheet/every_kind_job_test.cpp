// SPDX-License-Identifier: MIT
// The job behaviour every kind shares through the skeleton, run on each real
// kind: the operation bar and Menu, the title line of each operation, the
// counts that are refused or leave the job, Esc at the printer prompt, the
// pauses and the last status line of a sheet, and the way in from the main
// menu. Where the skeleton lets a kind differ, the kind's value is in the
// table below; each kind's own rules are tested in tests/kinds/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_flow.h"
#include "kinds/kinds.h"
#include "screens/main_menu.h"
#include "support/all_kinds.h"
#include "support/columns.h"
#include "support/fakes.h"
#include "support/screen_letters.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::ColourRow;
using testing::KindUnderTest;
using testing::Padded;
using testing::Paint;
using testing::PrintedLines;
using testing::ScriptExhausted;
using testing::TestRig;

// What a kind shows where the skeleton leaves it a value of its own.
struct KindFacts {
  std::string_view name;  // as in AllKinds()
  const char* menu_key;
  std::string bar;      // row 1 while the operation is chosen
  int bar_last_column;  // of the kind's name, black on white from column 64
  std::string noun;     // of the title lines, e.g. "Whole Numbers"
  int first_question_row;
  std::string first_question;               // from column 5
  std::vector<std::string> answers;         // of the parameter screen, up to the count
  int count_row;                            // of the count entry, field in columns 44 to 47
  std::string addition_title;               // line 3 of an addition sheet's first page
  std::vector<double> pauses_of_twelve[4];  // by operation, for 12 problems
};

const KindFacts kFacts[] = {
    {"whole",
     "1",
     "   1. Add   2. Subtract   3. Multiply   4. Divide   5. Menu     WHOLE NUMBERS   ",
     78,
     "Whole Numbers",
     5,
     "Digits of the first number: (2 - 4)",
     {"2", "1"},
     10,
     "ARITHMETIC - WHOLE NUMBER ADDITION",
     // Division has no pause by count after the key.
     {{9, 12, 4}, {9, 12, 4}, {9, 12, 4}, {9, 12}}},
    {"integer",
     "2",
     "   1. Add   2. Subtract   3. Multiply   4. Divide   5. Menu     INTEGERS        ",
     73,
     "Integers",
     5,
     "Digits of the first number: (1 - 4)",
     {"2", "1"},
     10,
     "ARITHMETIC - ADDITION OF INTEGERS",
     {{9, 12, 4}, {9, 12, 4}, {9, 12, 4}, {9, 12, 4}}},
    {"decimal",
     "3",
     "   1. Add   2. Subtract   3. Multiply   4. Divide   5. Menu     DECIMALS        ",
     73,
     "Decimals",
     4,
     "Decimal places ? (1 - 3)",
     {"1\r", "2", "1"},
     11,
     "ARITHMETIC - ADDITION OF DECIMALS",
     // Division pauses 12 seconds before the printing pause.
     {{9, 12, 4}, {9, 12, 4}, {9, 12, 4}, {12, 9, 12, 4}}},
    {"fraction",
     "4",
     "   1. Add   2. Subtract   3. Multiply   4. Divide   5. Menu     FRACTIONS       ",
     74,
     "Fractions",
     5,
     "Enter maximum denominator (10 - 50)",
     {"20\r", "15\r"},
     10,
     "ARITHMETIC - ADDITION OF FRACTIONS",
     {{9, 12, 4}, {9, 12, 4}, {9, 12, 4}, {9, 12, 4}}},
};

constexpr const char* kOperationWords[] = {"Add", "Subtract", "Multiply", "Divide"};

class EveryKindJob : public ::testing::TestWithParam<KindUnderTest> {
 protected:
  void SetUp() override {
    for (const KindFacts& f : kFacts) {
      if (f.name == GetParam().slug) facts_ = &f;
    }
    ASSERT_NE(facts_, nullptr) << "no facts for the kind " << GetParam().slug;
  }

  // Runs one job of the kind, as the menu does, on a fresh kind object.
  void Run(TestRig& rig) {
    const auto kind = GetParam().make();
    RunWorksheetJob(rig.ctx, *kind);
  }
  // Runs the job until it waits for a key the script does not send.
  void RunUntilScriptEnds(TestRig& rig) { EXPECT_THROW(Run(rig), ScriptExhausted); }

  // Types the operation and the answers of the parameter screen.
  void ChooseAndAnswer(TestRig& rig, Operation operation) {
    rig.keys.Type(std::to_string(OperationKey(operation)));
    for (const std::string& answer : facts_->answers) rig.keys.Type(answer);
  }

  const KindFacts& facts() const { return *facts_; }

 private:
  const KindFacts* facts_ = nullptr;
};

TEST_P(EveryKindJob, TheBarNamesTheKindOtherKeysWaitAndMenuLeaves) {
  TestRig rig;
  rig.keys.Type("7");
  RunUntilScriptEnds(rig);  // 7 is no operation: the bar still waits
  EXPECT_EQ(rig.screen.RowText(1), facts().bar);
  EXPECT_EQ(ColourRow(rig.screen, 1), Paint('r', {{64, facts().bar_last_column, 'k'}}));
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(rig.screen.RowText(row), Padded("")) << row;

  TestRig leave;
  leave.keys.Type("5");
  Run(leave);
  EXPECT_EQ(leave.screen.RowText(1), facts().bar);
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(leave.screen.RowText(row), Padded("")) << row;
  EXPECT_TRUE(leave.printer_device.bytes().empty());
  EXPECT_TRUE(leave.printer_device.jobs().empty());
  EXPECT_EQ(leave.clock.Elapsed(), 0);
  EXPECT_EQ(leave.keys.PendingEvents(), 0u);
}

TEST_P(EveryKindJob, EachOperationHasItsTitleLineThenTheFirstQuestion) {
  for (Operation operation : kOperations) {
    TestRig rig;
    rig.keys.Type(std::to_string(OperationKey(operation)));
    RunUntilScriptEnds(rig);
    const std::string title = "      " + std::to_string(OperationKey(operation)) + ". " +
                              kOperationWords[OperationKey(operation) - 1] + " " + facts().noun;
    EXPECT_EQ(rig.screen.RowText(1), Padded(title));
    EXPECT_EQ(ColourRow(rig.screen, 1), Paint('r')) << title;
    const int last = 5 + static_cast<int>(facts().first_question.size()) - 1;
    EXPECT_EQ(rig.screen.RowText(facts().first_question_row, 5, last), facts().first_question)
        << title;
  }
}

// Only whole multiples of 3 from 3 to 99 are counts: 5.5 would round to 6
// and print a row with a problem never made.
TEST_P(EveryKindJob, RefusedCountsBlankTheFieldAndAreReadAgain) {
  const int row = facts().count_row;
  for (Operation operation : kOperations) {
    for (const char* entry : {"13", "100", "-3", "-1", "4", "4.5", "5.5", "2.6", "0.4"}) {
      TestRig rig;
      ChooseAndAnswer(rig, operation);
      rig.keys.Type(std::string(entry) + "\r");
      RunUntilScriptEnds(rig);
      SCOPED_TRACE(::testing::Message() << "operation " << operation << ", \"" << entry << '"');
      EXPECT_EQ(rig.screen.RowText(row, 44, 47), "    ");
      EXPECT_EQ(ColourRow(rig.screen, row).substr(43, 4), "rrrr");
      EXPECT_EQ(rig.screen.CursorRow(), row);
      EXPECT_EQ(rig.screen.CursorColumn(), 45);
      EXPECT_EQ(rig.screen.At(14, 20).background, 1) << "no problems were made";
      EXPECT_TRUE(rig.printer_device.bytes().empty());
    }
  }
}

// A number beyond what the program holds, even beyond a double, is not a
// count of 0: it is refused like any entry that is not a number.
TEST_P(EveryKindJob, ACountTooLargeToHoldIsAskedForAgain) {
  const int row = facts().count_row;
  for (const char* entry : {"1e39", "1e400", "-1e400"}) {
    TestRig rig;
    ChooseAndAnswer(rig, Operation::kAdd);
    rig.keys.Type(std::string(entry) + "\r");
    RunUntilScriptEnds(rig);  // still reading the count
    SCOPED_TRACE(entry);
    EXPECT_EQ(rig.screen.RowText(row + 1, 1, 15), "Redo from start");
    EXPECT_EQ(rig.screen.CursorRow(), row + 2);
    EXPECT_TRUE(rig.printer_device.jobs().empty());
  }
}

TEST_P(EveryKindJob, ZeroOrAnEmptyCountLeavesWithoutPrinting) {
  for (Operation operation : kOperations) {
    for (const char* entry : {"0", "", "  "}) {
      TestRig rig;
      ChooseAndAnswer(rig, operation);
      rig.keys.Type(std::string(entry) + "\r");
      Run(rig);
      SCOPED_TRACE(::testing::Message() << "operation " << operation << ", \"" << entry << '"');
      EXPECT_TRUE(rig.printer_device.bytes().empty());
      EXPECT_TRUE(rig.printer_device.jobs().empty());
      EXPECT_EQ(rig.screen.At(14, 20).background, 1) << "no working box";
      EXPECT_EQ(rig.keys.PendingEvents(), 0u);
    }
  }
}

TEST_P(EveryKindJob, EscAtThePrinterPromptLeavesWithoutPrinting) {
  for (Operation operation : kOperations) {
    TestRig rig;
    ChooseAndAnswer(rig, operation);
    rig.keys.Type("9\r").Type("x").Type("\x1b");
    Run(rig);
    SCOPED_TRACE(::testing::Message() << "operation " << operation);
    EXPECT_TRUE(rig.printer_device.bytes().empty());
    EXPECT_TRUE(rig.printer_device.jobs().empty());
    EXPECT_EQ(rig.screen.RowText(15, 23, 55), " Make sure your printer is on... ");
    EXPECT_EQ(rig.screen.ToString().find("ANSWER KEY"), std::string::npos);
    EXPECT_EQ(rig.keys.PendingEvents(), 0u);
  }
}

// floor(12 x 0.8) = 9 while printing, 12 on the key, floor(12 / 2.4) = 4
// (the single-precision 2.4 is slightly above 2.4), unless the kind's sheet
// says otherwise; then the last status line, and one print job.
TEST_P(EveryKindJob, TwelveProblemsPauseAsTheirSheetSaysThenReturn) {
  for (Operation operation : kOperations) {
    TestRig rig;
    ChooseAndAnswer(rig, operation);
    rig.keys.Type("12\r").Type(" ");
    Run(rig);
    SCOPED_TRACE(::testing::Message() << "operation " << operation);
    EXPECT_EQ(rig.watcher.Lengths(), facts().pauses_of_twelve[OperationKey(operation) - 1]);
    EXPECT_EQ(rig.screen.RowText(23), Padded(std::string(26, ' ') + "RETURNING TO MAIN MENU..."));
    ASSERT_EQ(rig.printer_device.jobs().size(), 1u);
    EXPECT_EQ(rig.printer_device.jobs()[0].begin, 0u);
    EXPECT_EQ(rig.printer_device.jobs()[0].end, rig.printer_device.bytes().size());
    EXPECT_EQ(rig.keys.PendingEvents(), 0u);
  }
}

TEST_P(EveryKindJob, TheMenuChoiceStartsTheKindsJob) {
  TestRig rig;
  rig.keys.Type(facts().menu_key).Type("2");
  EXPECT_THROW(RunMainMenu(rig.ctx, ShippedKinds()), ScriptExhausted);  // at the first question
  EXPECT_EQ(rig.screen.RowText(1), Padded("      2. Subtract " + facts().noun));
  const int last = 5 + static_cast<int>(facts().first_question.size()) - 1;
  EXPECT_EQ(rig.screen.RowText(facts().first_question_row, 5, last), facts().first_question);
}

TEST_P(EveryKindJob, AWholeRunPrintsTheKindsSheetUnderTheBanner) {
  TestRig rig;
  rig.files.Put("CDE.DAT", "SCHOOL01Maplewood School\nNorth District\n");
  rig.keys.Type("\r").Type(facts().menu_key);
  ChooseAndAnswer(rig, Operation::kAdd);
  rig.keys.Type("3\r").Type(" ").Type("5");
  RunProgram(rig.ctx, ShippedKinds());

  EXPECT_EQ(rig.keys.PendingEvents(), 0u);
  // Menu highlight 3, printing 2, key 12, count pause 1, Quit highlight 3,
  // ordering screen 10.
  EXPECT_DOUBLE_EQ(rig.clock.Elapsed(), 3 + 2 + 12 + 1 + 3 + 10);
  const auto lines = PrintedLines(rig.printer_device.bytes());
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[1], At({{32, "Maplewood School"}}));
  const std::string& title = facts().addition_title;
  EXPECT_EQ(lines[2], At({{40 - static_cast<int>(title.size()) / 2, title}}));
  EXPECT_NE(rig.screen.ToString().find("Additional copies of DRILLSMITH may be ordered from:"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKindJob, ::testing::ValuesIn(testing::AllKinds()),
                         [](const auto& info) { return info.param.slug; });

}  // namespace
}  // namespace drillsmith
