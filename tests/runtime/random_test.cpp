// SPDX-License-Identifier: MIT
#include "runtime/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace drillsmith {
namespace {

// Checks the seeded generator by the fractions it draws: a seed fixes the sequence, neighbouring
// seeds part, and values keep to a grid from 0 up to 1 and spread evenly. Draws builds a fresh
// generator on each call, so two results share no state and compare as whole vectors.
std::vector<float> Draws(uint32_t seed, int n) {
  SeededRandom random(seed);
  std::vector<float> values;
  for (int i = 0; i < n; ++i) values.push_back(random.Fraction());
  return values;
}

TEST(SeededRandomTest, SameSeedSameSequence) {
  EXPECT_EQ(Draws(7, 50), Draws(7, 50));
  SeededRandom random(7);
  random.Fraction();
  random.Seed(7);
  EXPECT_EQ(random.Fraction(), Draws(7, 1).front()) << "reseeding starts the sequence again";
}

TEST(SeededRandomTest, NeighbouringSeedsGiveOtherSequences) {
  for (const uint32_t seed : {0u, 1u, 1000u, 0x46E10000u, 0xFFFFFFFFu}) {
    // For 0xFFFFFFFF, seed + 1 wraps to 0.
    EXPECT_NE(Draws(seed, 10), Draws(seed + 1, 10)) << "seed " << seed;
  }
}

// Every value is k / 2^24 for a whole k below 2^24: exact in single
// precision, at least 0, and at most 1 - 2^-24, so 1.0 cannot come out.
TEST(SeededRandomTest, ValuesLieOnTheSingleGridBelowOne) {
  for (uint32_t seed = 0; seed < 2000; ++seed) {
    // The product wraps modulo 2^32; as the factor is odd, the 2000 seeds stay distinct.
    SeededRandom random(seed * 2654435761u);
    for (int i = 0; i < 50; ++i) {
      const float value = random.Fraction();
      ASSERT_GE(value, 0.0f) << "seed " << seed;
      ASSERT_LT(value, 1.0f) << "seed " << seed;
      const double steps = static_cast<double>(value) * 16777216.0;
      ASSERT_EQ(steps, std::floor(steps)) << "seed " << seed;
    }
  }
}

TEST(SeededRandomTest, IsRoughlyUniform) {
  SeededRandom random(12345);
  constexpr int kDraws = 100000;
  std::array<int, 10> buckets{};
  double sum = 0;
  for (int i = 0; i < kDraws; ++i) {
    const float value = random.Fraction();
    sum += value;
    // Even 1 - 2^-24 times 10 rounds to a single just under 10, so the index stops at 9.
    ++buckets[static_cast<int>(value * 10)];
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
  for (int b = 0; b < 10; ++b) EXPECT_NEAR(buckets[b], kDraws / 10, kDraws / 100) << "bucket " << b;
}

}  // namespace
}  // namespace drillsmith
