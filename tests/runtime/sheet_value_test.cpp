// SPDX-License-Identifier: MIT
// The seeds of sheets: the one formula that turns a clock reading into a
// seed, and the seeds a set tries after its first.
#include "runtime/sheet_value.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace drillsmith {
namespace {

TEST(CopySeed, CountsOnFromTheFirstSeedAndWrapsWithinTheSeeds) {
  const struct {
    uint32_t seed;
    int index;
    uint32_t tried;
  } kCases[] = {
      {5, 0, 5},
      {5, 2, 7},
      {kSeedCount - 1, 0, kSeedCount - 1},  // the highest seed makes its own sheet
      {kSeedCount - 2, 1, kSeedCount - 1},
      {kSeedCount - 1, 1, 0},  // and the next copy's wraps to the lowest
      {kSeedCount - 1, 2, 1},
      {kSeedCount - 3, 999, 996},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CopySeed(c.seed, c.index), c.tried) << c.seed << " + " << c.index;
  }
}

TEST(SeedOfClockReading, IsTheReadingsBitPatternAndAlwaysASeed) {
  EXPECT_EQ(SeedOfClockReading(0), 0u);
  EXPECT_EQ(SeedOfClockReading(28800.25), std::bit_cast<uint32_t>(28800.25f));
  EXPECT_EQ(SeedOfClockReading(std::nextafter(86400.0f, 0.0f)), kSeedCount - 1);
  EXPECT_EQ(SeedOfClockReading(86399.998), 0u) << "rounds up to midnight as a single";
  for (double s = 86399.9; s < 86400; s += 0.0001) ASSERT_LT(SeedOfClockReading(s), kSeedCount);
}

TEST(ParametersText, NamesWhatTheKindAsked) {
  EXPECT_EQ(ParametersText({3, 2, 0, 0, 0}), "digits 3 2");
  EXPECT_EQ(ParametersText({3, 2, 2, 0, 0}), "places 2 digits 3 2");
  EXPECT_EQ(ParametersText({0, 0, 0, 20, 15}), "max 20/15");
}

}  // namespace
}  // namespace drillsmith
