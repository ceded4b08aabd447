// SPDX-License-Identifier: MIT
#include "runtime/random_draws.h"

#include <string>

#include "runtime/fault.h"
#include "runtime/number_text.h"
#include "runtime/sheet_value.h"

namespace drillsmith {

float ClockSeconds(Context& ctx) { return static_cast<float>(ctx.clock.SecondsSinceMidnight()); }

uint32_t SeedFromClock(Context& ctx) { return SeedOfClockReading(ctx.clock.SecondsSinceMidnight()); }

float RandomFraction(Context& ctx) { return ctx.random.Fraction(); }

int32_t RandomBelow(Context& ctx, double limit) {
  // The product is formed in double precision, where it is exact, so the
  // result never reaches `limit`.
  return FloorOf(static_cast<double>(RandomFraction(ctx)) * limit);
}

int16_t RandomWhole(Context& ctx, int16_t n) {
  return static_cast<int16_t>(RoundToWhole(RandomBelow(ctx, n) + 1));
}

int16_t IntMod(int16_t a, int16_t b) {
  if (b == 0) throw RunFault(kDivisionByZero, "remainder of " + std::to_string(a) + " by 0");
  return static_cast<int16_t>(a % b);
}

}  // namespace drillsmith
