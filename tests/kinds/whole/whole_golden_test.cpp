// SPDX-License-Identifier: MIT
// Golden check of whole-number jobs: for fixed clocks, every operation's
// printed bytes and its screens at the printer prompt and after the answer
// key stay exactly as recorded in tests/kinds/whole/golden/ (see
// support/golden.h to record them anew).
#include <gtest/gtest.h>

#include "kinds/whole/whole_job.h"
#include "support/golden.h"

namespace drillsmith {
namespace {

using testing::GoldenJob;

// Names: operation, digits of the first and second numbers, count.
const GoldenJob kJobs[] = {
    {"add_2_1_12", {"1", "2", "1", "12\r"}, 8 * 3600.0 + 17.25},
    {"add_4_4_99", {"1", "4", "4", "99\r"}, 13 * 3600.0 + 1.5},
    {"subtract_3_2_24", {"2", "3", "2", "24\r"}, 9 * 3600.0 + 2.75},
    {"subtract_2_2_99", {"2", "2", "2", "99\r"}, 10 * 3600.0},
    {"multiply_4_3_36", {"3", "4", "3", "36\r"}, 11 * 3600.0 + 0.5},
    {"multiply_2_1_3", {"3", "2", "1", "3\r"}, 12 * 3600.0},
    {"divide_3_1_15", {"4", "3", "1", "15\r"}, 14 * 3600.0 + 3.5},
    {"divide_4_2_99", {"4", "4", "2", "99\r"}, 15 * 3600.0 + 8.0},
    {"divide_2_2_12", {"4", "2", "2", "12\r"}, 16 * 3600.0},
    // The answer key printed after the worksheet.
    {"add_3_2_12_key", {"1", "3", "2", "12\r"}, 9 * 3600.0 + 40.25, true},
    {"divide_3_1_15_key", {"4", "3", "1", "15\r"}, 14 * 3600.0 + 3.5, true},
};

class WholeGolden : public ::testing::TestWithParam<GoldenJob> {};

TEST_P(WholeGolden, PrintedBytesAndScreensAsRecorded) {
  testing::CheckGoldenJob(DRILLSMITH_TESTS_DIR "/kinds/whole/golden", MakeWholeNumberKind,
                          GetParam());
}

INSTANTIATE_TEST_SUITE_P(Jobs, WholeGolden, ::testing::ValuesIn(kJobs),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace drillsmith
