// SPDX-License-Identifier: MIT
#include "runtime/sheet_value.h"

#include <bit>

namespace drillsmith {

// Derives a sheet's seed from the clock, steps it for further copies and writes the parameters as
// text. Bit patterns of non-negative singles rise with their values, so one comparison with
// kSeedCount bounds them.
static_assert(kSeedCount == std::bit_cast<uint32_t>(86400.0f),
              "the seeds are the bit patterns of the readings below 86400");

uint32_t SeedOfClockReading(double seconds_since_midnight) {
  const uint32_t pattern = std::bit_cast<uint32_t>(static_cast<float>(seconds_since_midnight));
  return pattern < kSeedCount ? pattern : 0;
}

uint32_t CopySeed(uint32_t seed, int index) {
  // The last seed, 1202241535, with index 1 wraps to 0.
  return static_cast<uint32_t>((static_cast<uint64_t>(seed) + static_cast<uint64_t>(index)) %
                               kSeedCount);
}

std::string ParametersText(const SheetParameters& p) {
  // A positive max_denominator alone selects the "max" form.
  if (p.max_denominator > 0) {
    return "max " + std::to_string(p.max_denominator) + "/" + std::to_string(p.max_numerator);
  }
  return (p.places > 0 ? "places " + std::to_string(p.places) + " " : std::string()) + "digits " +
         std::to_string(p.first_digits) + " " + std::to_string(p.second_digits);
}

}  // namespace drillsmith
