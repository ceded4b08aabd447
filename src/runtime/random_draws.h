// SPDX-License-Identifier: MIT
// The clock and random-source helpers the draws are made with, and the
// remainder of truncating division.
#ifndef DRILLSMITH_RUNTIME_RANDOM_DRAWS_H_
#define DRILLSMITH_RUNTIME_RANDOM_DRAWS_H_

#include <cstdint>

#include "runtime/context.h"

namespace drillsmith {

// The clock's seconds since midnight, as a single.
float ClockSeconds(Context& ctx);
// The seed of a sheet started now: SeedOfClockReading of the clock's
// reading. The screen job's draws are seeded from it; make and reprint
// take their seeds from the command line and the journal.
uint32_t SeedFromClock(Context& ctx);
float RandomFraction(Context& ctx);
// A whole number from 1 to n.
int16_t RandomWhole(Context& ctx, int16_t n);
// floor(RandomFraction x limit): a whole number from 0 to limit - 1.
int32_t RandomBelow(Context& ctx, double limit);

// Remainder of truncating division; it has the sign of a.
int16_t IntMod(int16_t a, int16_t b);

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_RANDOM_DRAWS_H_
