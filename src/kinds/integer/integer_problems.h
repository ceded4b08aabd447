// SPDX-License-Identifier: MIT
// Integer problems: how each problem's two signed numbers are drawn from the
// operand pools, the exact answers (division truncated toward zero with a
// remainder of the dividend's sign), and the print formats.
#ifndef DRILLSMITH_KINDS_INTEGER_INTEGER_PROBLEMS_H_
#define DRILLSMITH_KINDS_INTEGER_INTEGER_PROBLEMS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/context.h"
#include "worksheet/job.h"
#include "worksheet/problem_rows.h"

namespace drillsmith {

struct IntegerProblem {
  float first = 0;   // signed; the dividend in division
  float second = 0;  // signed; the divisor in division
  int32_t answer = 0;
  float remainder = 0;  // division only: zero or of the dividend's sign
};

// Rows 0 to the count. Row 0 stays 0: it is only the previous problem of
// problem 1.
using IntegerProblemTable = std::vector<IntegerProblem>;

// Makes problem i from the job's pools. Each operand is drawn as: a sign
// from RandomWhole(10) (+ when even, - when odd), then a pool entry at
// RandomWhole(100) as its magnitude; both are drawn again until the
// magnitude is at least 2 and, for the first operand, the signed value
// differs from the previous problem's first operand (7 may follow -7).
//
// A pool can serve as long as one of its entries 1 to 100 is 2 or more:
// then some sign and index always pass, and the draw goes on by the rule
// alone, so a seed always gives the same sheet. A pool holding nothing but
// 0 and 1 can never serve; it is filled anew with whole numbers from 2 to
// the largest of its digit count (see RefillUnservableIntegerPool) and the
// draw then goes on by the same rule.
void MakeIntegerProblem(Context& ctx, Job& job, IntegerProblemTable& table, int i);

// Whether a draw from `pool` can ever stop: some entry 1 to 100 is at least 2.
bool IntegerPoolCanServe(const OperandPool& pool);

// Fills a pool that cannot serve: for k = 1 to 100, entry k =
// 2 + floor(RandomFraction x (10^digits - 2)), a whole number from 2 to
// 10^digits - 1. A pool that can serve is left as it is.
void RefillUnservableIntegerPool(Context& ctx, OperandPool& pool, int digits);

// The formats for a first-number digit count of 1 to 4 and an operation:
// the operand field has room for a minus sign and the largest magnitude
// (w positions), the answer field follows the operation, the rule is four
// spaces and w + 2 underscores, the division bar w + 1 underscores.
StackedFormats BuildIntegerFormats(int first_digits, Operation operation);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_INTEGER_INTEGER_PROBLEMS_H_
