// A decimal job inside a complete run (title screen, menu choice 3, job,
// Quit), and a decimal sheet made without the screen's questions, as the
// command line makes it.
#include <gtest/gtest.h>

#include "app/main_flow.h"
#include "kinds/kinds.h"
#include "kinds/decimal/decimal_job.h"
#include "support/columns.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::PrintedLines;
using testing::TestRig;

TEST(DecimalJobInARun, MenuChoiceThreeRunsTheDecimalJob) {
  TestRig rig;
  rig.files.Put("CDE.DAT", "SCHOOL01Maplewood School\nNorth District\n");
  rig.keys.Type("\r").Type("3").Type("1").Type("1\r").Type("2").Type("1").Type("3\r").Type(" ");
  rig.keys.Type("5");
  RunProgram(rig.ctx, ShippedKinds());

  EXPECT_EQ(rig.keys.PendingEvents(), 0u);
  // Menu highlight 3, printing 2, key 12, count pause 1, Quit highlight 3,
  // ordering screen 10.
  EXPECT_DOUBLE_EQ(rig.clock.Elapsed(), 3 + 2 + 12 + 1 + 3 + 10);
  const auto lines = PrintedLines(rig.printer_device.bytes());
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[1], At({{32, "Maplewood School"}}));
  EXPECT_EQ(lines[2], At({{24, "ARITHMETIC - ADDITION OF DECIMALS"}}));
  // The page of the worksheet, then the empty page after the answer key.
  EXPECT_EQ(lines[lines.size() - 2], "\x0c");
  EXPECT_EQ(lines.back(), "\x0c");
}

TEST(DecimalSheetWithoutQuestions, TakesItsParametersFromTheJob) {
  TestRig rig;
  rig.ctx.state.site_banner = "Maplewood School";
  const auto kind = MakeDecimalKind();
  Job job;
  job.operation = Operation::kDivide;
  job.decimal_places = 2;
  job.first_digits = 3;
  job.second_digits = 2;
  job.problem_count = 6;
  MakeSheet(rig.ctx, *kind, job);
  const auto lines = PrintedLines(rig.printer_device.bytes());
  ASSERT_EQ(lines.size(), 7u + 5 + 4);
  EXPECT_EQ(lines[2], At({{24, "ARITHMETIC - DIVISION OF DECIMALS"}}));
  EXPECT_EQ(lines[4], kDecimalProductDateLine);
  EXPECT_EQ(lines[12].substr(0, 3), " 1.");
  EXPECT_EQ(lines[14].substr(0, 3), " 4.");
  EXPECT_EQ(lines[13].substr(13, 2), " )") << lines[13];
}

}  // namespace
}  // namespace drillsmith
