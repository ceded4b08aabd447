// SPDX-License-Identifier: MIT
// Golden check of fraction jobs: for fixed clocks, every operation's
// printed bytes and its screens at the printer prompt and after the answer
// key stay exactly as recorded in tests/kinds/fraction/golden/ (see
// support/golden.h to record them anew).
#include <gtest/gtest.h>

#include "kinds/fraction/fraction_job.h"
#include "support/golden.h"

namespace drillsmith {
namespace {

using testing::GoldenJob;

// Names: operation, maximum denominator, maximum numerator, count.
const GoldenJob kJobs[] = {
    {"add_10_10_12", {"1", "10\r", "10\r", "12\r"}, 8 * 3600.0 + 13.0},
    {"add_50_50_99", {"1", "50\r", "50\r", "99\r"}, 8 * 3600.0 + 52.75},
    {"subtract_50_10_15", {"2", "50\r", "10\r", "15\r"}, 9 * 3600.0 + 1.5},
    {"subtract_30_25_99", {"2", "30\r", "25\r", "99\r"}, 9 * 3600.0 + 29.25},
    {"multiply_10_10_99", {"3", "10\r", "10\r", "99\r"}, 10 * 3600.0 + 7.0},
    {"multiply_50_37_6", {"3", "50\r", "37\r", "6\r"}, 10 * 3600.0 + 38.5},
    {"divide_50_50_99", {"4", "50\r", "50\r", "99\r"}, 13 * 3600.0 + 15.75},
    {"divide_10_10_3", {"4", "10\r", "10\r", "3\r"}, 14 * 3600.0 + 4.0},
    {"divide_20_15_30", {"4", "20\r", "15\r", "30\r"}, 15 * 3600.0 + 44.5},
    // The answer key printed after the worksheet.
    {"add_10_10_15_key", {"1", "10\r", "10\r", "15\r"}, 16 * 3600.0 + 11.25, true},
    {"divide_50_50_12_key", {"4", "50\r", "50\r", "12\r"}, 16 * 3600.0 + 47.0, true},
};

class FractionGolden : public ::testing::TestWithParam<GoldenJob> {};

TEST_P(FractionGolden, PrintedBytesAndScreensAsRecorded) {
  testing::CheckGoldenJob(DRILLSMITH_TESTS_DIR "/kinds/fraction/golden", MakeFractionKind,
                          GetParam());
}

INSTANTIATE_TEST_SUITE_P(Jobs, FractionGolden, ::testing::ValuesIn(kJobs),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace drillsmith
