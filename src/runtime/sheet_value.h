// SPDX-License-Identifier: MIT
// A sheet as a value: what it is made from.
//
// A worksheet's problems, its printer stream and its answer key follow from
// its kind, its operation, the parameters its kind asks for, its problem
// count, the seed of its draws and the rules its numbers keep, and from
// nothing else (the site banner
// aside, which heads its first page). The screens, make, the sheet journal
// and reprint all hold a sheet as this one value and make it through one
// function; nothing rebuilds it from display names or command-line words.
#ifndef DRILLSMITH_RUNTIME_SHEET_VALUE_H_
#define DRILLSMITH_RUNTIME_SHEET_VALUE_H_

#include <cstdint>
#include <string>

#include "runtime/operation.h"
#include "runtime/sheet_rules.h"

namespace drillsmith {

// The parameters a kind asks for; those it does not use are 0.
struct SheetParameters {
  int first_digits = 0;
  int second_digits = 0;
  int places = 0;
  int max_denominator = 0;
  int max_numerator = 0;

  bool operator==(const SheetParameters&) const = default;
};

struct SheetSpec {
  std::string kind;  // a registered kind's slug: "whole", "integer", "decimal", "fraction"
  Operation operation = Operation::kAdd;
  SheetParameters parameters;
  int count = 12;     // problems: a multiple of 3 from 3 to 99
  uint32_t seed = 0;  // of the sheet's draws, below kSeedCount
  SheetRules rules;   // none: the numbers are drawn as the kind always drew them

  bool operator==(const SheetSpec&) const = default;
};

// The seeds a sheet is drawn from: 0 to kSeedCount - 1, the bit patterns of
// the clock readings 0 <= s < 86400 as singles, so that every seed names a
// sheet of its own and every seed the clock gives is one make and reprint
// take.
inline constexpr uint32_t kSeedCount = 1202241536;

// The seed a job started at `seconds_since_midnight` draws its sheet from:
// the bit pattern of the reading as a single. A reading so close to
// midnight that it rounds up to 86400 as a single is the next day's
// midnight, seed 0.
uint32_t SeedOfClockReading(double seconds_since_midnight);

// The seed a set started from `seed` tries as its `index`-th (0 for the
// first): consecutive values, wrapping within the seeds.
uint32_t CopySeed(uint32_t seed, int index);

// The parameters as the journal and its listing show them: "digits 3 2",
// "places 2 digits 3 2", "max 20/15".
std::string ParametersText(const SheetParameters& parameters);

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_SHEET_VALUE_H_
