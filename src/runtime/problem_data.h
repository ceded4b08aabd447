// SPDX-License-Identifier: MIT
// A sheet's problems as exact values, for the layouts other than the line
// printer's.
//
// The classic page prints its problems through the line printer's fields
// (a number too wide for its field gets a "%" in front, a product is
// rounded to its places); the values here are the very numbers those
// fields show, exact: whole numbers and integers as they are, decimals as
// whole numbers of units of their last place, fractions as numerator and
// denominator. So every layout made from them shows the same problems and
// the same answers as the classic page and its key.
#ifndef DRILLSMITH_RUNTIME_PROBLEM_DATA_H_
#define DRILLSMITH_RUNTIME_PROBLEM_DATA_H_

#include <cstdint>
#include <optional>
#include <vector>

namespace drillsmith {

// One number of a problem: units / 10^places for a whole number, integer
// or decimal (places 0 for the first two), numerator / denominator for a
// fraction (as drawn, not necessarily in lowest terms).
struct ExactNumber {
  int64_t units = 0;
  int places = 0;
  int64_t denominator = 1;
  bool is_fraction = false;

  static ExactNumber Whole(int64_t value) { return {value, 0, 1, false}; }
  static ExactNumber Decimal(int64_t units, int places) { return {units, places, 1, false}; }
  static ExactNumber Fraction(int64_t numerator, int64_t denominator) {
    return {numerator, 0, denominator, true};
  }

  bool operator==(const ExactNumber&) const = default;
};

// A problem: first op second, and the answer its key shows. Whole-number
// and integer division have a remainder (of the dividend's sign); every
// other problem has none.
struct ProblemData {
  ExactNumber first;
  ExactNumber second;
  ExactNumber answer;
  std::optional<int64_t> remainder;

  bool operator==(const ProblemData&) const = default;
};

// Problems 1 to the count, in order (index 0 is problem 1).
using SheetProblems = std::vector<ProblemData>;

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_PROBLEM_DATA_H_
