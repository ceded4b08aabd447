// SPDX-License-Identifier: MIT
#include "runtime/random.h"

namespace drillsmith {

// Seeding replaces the whole state, so the same seed gives the same sequence however many
// fractions were drawn before it.
void SeededRandom::Seed(uint32_t seed) { state_ = 0x9E3779B97F4A7C15ULL ^ seed; }

float SeededRandom::Fraction() {
  state_ += 0x9E3779B97F4A7C15ULL;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

}  // namespace drillsmith
