// SPDX-License-Identifier: MIT
// Decimal addition and subtraction problems, in single precision.
//
// A first operand is a pool entry divided by the place scale, raised by
// whole units until it is above 10. A second operand is drawn until it is
// above 1 and then scaled down by random fractions until it is below the
// first; it keeps all the digits the scaling gives and is rounded only when
// printed, so no difference is negative. The answer key shows the sum or
// difference of the operands as the sheet prints them, so the key always
// agrees with the sheet.
#ifndef DRILLSMITH_KINDS_DECIMAL_DECIMAL_SUMS_H_
#define DRILLSMITH_KINDS_DECIMAL_DECIMAL_SUMS_H_

#include <cstdint>
#include <vector>

#include "runtime/context.h"
#include "worksheet/job.h"

namespace drillsmith {

struct DecimalSum {
  float first = 0;
  float second = 0;
  float answer = 0;  // first + second or first - second, from the stored values
  // The answer the key shows: the printed first operand plus or minus the
  // printed second one. It is the answer rounded to the places, except
  // where rounding the answer alone would tip the other way (0.2 % of
  // problems: 874.4 + 534.2499 = 1,408.6499, whose single text 1408.650
  // would round to 1,408.7).
  double key = 0;
};

// Rows 0 to the count; row 0 is never used.
using DecimalSumTable = std::vector<DecimalSum>;

// The first operand that a pool entry gives: entry / scale, raised by 1
// while it is 10 or less (4.2 becomes 10.2, 10.0 becomes 11.0).
float RaisedSumFirst(float entry, float place_scale);

// Makes problem i from the job's pools. While the second pool holds an
// entry above 1 (scaled), the draws are those of the rule alone, so a seed
// always gives the same sheet; a second pool without one is filled anew
// until it has one (it cannot serve, and drawing from it would never end).
void MakeDecimalSum(Context& ctx, Job& job, DecimalSumTable& table, int i);

// first + second (Add) or first - second (Subtract), in single precision.
float DecimalSumAnswer(Operation operation, float first, float second);

// An operand as the sheet prints it with `places` decimals, in place units
// (4.56 with 2 places is 456).
int64_t PrintedUnits(float operand, int places);

// The key of first op second: the printed operands' sum or difference.
double DecimalSumKey(Operation operation, float first, float second, int places);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_DECIMAL_DECIMAL_SUMS_H_
