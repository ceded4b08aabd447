// SPDX-License-Identifier: MIT
// A decimal sheet made without the screen's questions, as the command line
// makes it.
#include <gtest/gtest.h>

#include "kinds/decimal/decimal_job.h"
#include "support/sheet_runs.h"
#include "support/columns.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::PrintedLines;
using testing::TestRig;

// Fills a Job in code, sends no keys, and checks the resulting division sheet by the lines that
// reach the printer.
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
  // Seven heading lines, five blank ones, then two rows of three problems at two lines each, so
  // the rows start at indexes 12 and 14.
  ASSERT_EQ(lines.size(), 7u + 5 + 4);
  EXPECT_EQ(lines[2], At({{24, "ARITHMETIC - DIVISION OF DECIMALS"}}));
  EXPECT_EQ(lines[4], kDecimalProductDateLine);
  EXPECT_EQ(lines[12].substr(0, 3), " 1.");
  EXPECT_EQ(lines[14].substr(0, 3), " 4.");
  // Offset 13 is column 14, just after the divisor field.
  EXPECT_EQ(lines[13].substr(13, 2), " )") << lines[13];
}

}  // namespace
}  // namespace drillsmith
