// SPDX-License-Identifier: MIT
// The program's pseudo-random generator: small, fast and repeatable for a
// given seed (splitmix64 steps), giving singles uniform in [0, 1).
#ifndef DRILLSMITH_RUNTIME_RANDOM_H_
#define DRILLSMITH_RUNTIME_RANDOM_H_

#include <cstdint>

#include "runtime/services.h"

namespace drillsmith {

class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(uint32_t seed = 0) { Seed(seed); }

  void Seed(uint32_t seed) override;
  // 24 random bits scaled by 2^-24: every value is exact in single
  // precision and the largest is 1 - 2^-24, so 1.0 never comes out.
  float Fraction() override;

 private:
  uint64_t state_ = 0;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_RANDOM_H_
