// SPDX-License-Identifier: MIT
// Golden check of decimal jobs: for fixed clocks, every operation's printed
// bytes and its screens at the printer prompt and after the answer key
// stay exactly as recorded in tests/kinds/decimal/golden/ (see
// support/golden.h to record them anew).
#include <gtest/gtest.h>

#include "kinds/decimal/decimal_job.h"
#include "support/golden.h"

namespace drillsmith {
namespace {

using testing::GoldenJob;

// Names: operation, decimal places, digits before the point of the first
// and second numbers, count.
const GoldenJob kJobs[] = {
    {"add_p1_2_1_12", {"1", "1\r", "2", "1", "12\r"}, 8 * 3600.0 + 9.5},
    {"add_p3_3_3_99", {"1", "3\r", "3", "3", "99\r"}, 8 * 3600.0 + 41.0},
    {"subtract_p2_4_4_99", {"2", "2\r", "4", "4", "99\r"}, 9 * 3600.0 + 6.25},
    {"subtract_p3_2_1_24", {"2", "3\r", "2", "1", "24\r"}, 9 * 3600.0 + 58.0},
    {"multiply_p1_4_4_36", {"3", "1\r", "4", "4", "36\r"}, 10 * 3600.0 + 17.5},
    {"multiply_p3_3_3_99", {"3", "3\r", "3", "3", "99\r"}, 10 * 3600.0 + 44.75},
    {"multiply_p2_2_1_3", {"3", "2\r", "2", "1", "3\r"}, 11 * 3600.0 + 2.0},
    {"divide_p1_4_1_15", {"4", "1\r", "4", "1", "15\r"}, 13 * 3600.0 + 21.25},
    {"divide_p3_3_3_99", {"4", "3\r", "3", "3", "99\r"}, 14 * 3600.0 + 0.5},
    {"divide_p2_2_2_12", {"4", "2\r", "2", "2", "12\r"}, 15 * 3600.0 + 36.0},
    // The answer key printed after the worksheet.
    {"add_p2_3_2_12_key", {"1", "2\r", "3", "2", "12\r"}, 16 * 3600.0 + 8.0, true},
    {"multiply_p2_3_2_12_key", {"3", "2\r", "3", "2", "12\r"}, 16 * 3600.0 + 26.5, true},
    {"divide_p2_3_2_6_key", {"4", "2\r", "3", "2", "6\r"}, 16 * 3600.0 + 52.25, true},
};

class DecimalGolden : public ::testing::TestWithParam<GoldenJob> {};

TEST_P(DecimalGolden, PrintedBytesAndScreensAsRecorded) {
  testing::CheckGoldenJob(DRILLSMITH_TESTS_DIR "/kinds/decimal/golden", MakeDecimalKind,
                          GetParam());
}

INSTANTIATE_TEST_SUITE_P(Jobs, DecimalGolden, ::testing::ValuesIn(kJobs),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace drillsmith
