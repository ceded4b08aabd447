// SPDX-License-Identifier: MIT
// Golden check of integer jobs: for fixed clocks, every operation's printed
// bytes and its screens at the printer prompt and after the answer key
// stay exactly as recorded in tests/kinds/integer/golden/ (see
// support/golden.h to record them anew).
#include <gtest/gtest.h>

#include "kinds/integer/integer_job.h"
#include "support/golden.h"

namespace drillsmith {
namespace {

using testing::GoldenJob;

// Names: operation, digits of the first and second numbers, count.
const GoldenJob kJobs[] = {
    {"add_1_1_12", {"1", "1", "1", "12\r"}, 8 * 3600.0 + 5.25},
    {"add_4_4_99", {"1", "4", "4", "99\r"}, 8 * 3600.0 + 47.5},
    {"subtract_2_2_99", {"2", "2", "2", "99\r"}, 9 * 3600.0 + 12.0},
    {"subtract_3_1_24", {"2", "3", "1", "24\r"}, 9 * 3600.0 + 33.75},
    {"multiply_4_4_36", {"3", "4", "4", "36\r"}, 10 * 3600.0 + 3.0},
    {"multiply_1_1_3", {"3", "1", "1", "3\r"}, 10 * 3600.0 + 51.5},
    {"multiply_3_2_99", {"3", "3", "2", "99\r"}, 11 * 3600.0 + 0.25},
    {"divide_1_1_15", {"4", "1", "1", "15\r"}, 13 * 3600.0 + 8.5},
    {"divide_4_2_99", {"4", "4", "2", "99\r"}, 14 * 3600.0 + 19.0},
    {"divide_3_3_12", {"4", "3", "3", "12\r"}, 15 * 3600.0 + 2.5},
    // The answer key printed after the worksheet.
    {"subtract_2_1_12_key", {"2", "2", "1", "12\r"}, 16 * 3600.0 + 4.75, true},
    {"divide_3_2_15_key", {"4", "3", "2", "15\r"}, 16 * 3600.0 + 30.0, true},
};

class IntegerGolden : public ::testing::TestWithParam<GoldenJob> {};

TEST_P(IntegerGolden, PrintedBytesAndScreensAsRecorded) {
  testing::CheckGoldenJob(DRILLSMITH_TESTS_DIR "/kinds/integer/golden", MakeIntegerKind,
                          GetParam());
}

INSTANTIATE_TEST_SUITE_P(Jobs, IntegerGolden, ::testing::ValuesIn(kJobs),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace drillsmith
