// SPDX-License-Identifier: MIT
// Decimal multiplication and division problems, in double precision.
//
// The operands are what the sheet shows: a pool entry divided by the place
// scale, a first operand of 10 or less raised by 1.1 once, a second operand
// of 0 made 1.1. Each is kept both as a double and as a whole number of
// place units (12.5 with 1 place is 125), on which every comparison and the
// rounding of quotients is exact. A product is the double product, cleaned
// of its floating-point tail by rounding it to twice the places; a quotient
// is rounded half up to twice the places on the decimal values themselves
// (4.1 / 4.0 = 1.025 gives 1.03).
#ifndef DRILLSMITH_KINDS_DECIMAL_DECIMAL_PRODUCTS_H_
#define DRILLSMITH_KINDS_DECIMAL_DECIMAL_PRODUCTS_H_

#include <cstdint>
#include <vector>

#include "runtime/context.h"
#include "worksheet/job.h"

namespace drillsmith {

struct DecimalProduct {
  double first = 0;   // the multiplicand, or the dividend
  double second = 0;  // the multiplier, or the divisor; never 0
  double answer = 0;  // the product, or the rounded quotient
  // The operands in place units: first = first_units / 10^places.
  int64_t first_units = 0;
  int64_t second_units = 0;
};

// Rows 0 to the count; row 0 holds 2 and 2, the values problem 1 must not
// repeat.
using DecimalProductTable = std::vector<DecimalProduct>;

// The operands in place units that pool entries give: a first operand of
// 10 or less gains 1.1 (3.45 becomes 4.55, 10.00 becomes 11.10, 10.01
// stays), a second operand of 0 becomes 1.1.
int64_t FirstUnits(float entry, int places);
int64_t SecondUnits(float entry, int places);

// The cleaning step: the double nearest to `value` rounded to `places`
// decimals. A double product of two operands lies far closer to the exact
// product than half a unit of its last place, so this gives the double
// nearest the exact product (345.6 x 1.1 = 380.16000000000008 gives 380.16).
double CleanAnswer(double value, int places);

// The quotient first / second in units of 10^-(2 x places), rounded half up
// exactly: floor(first / second x 10^(2 x places) + 1/2) on whole numbers.
int64_t RoundedQuotientUnits(int64_t first_units, int64_t second_units, int places);

// The cleaned answer of first op second for operation 3 or 4.
double DecimalProductAnswer(Operation operation, int64_t first_units, int64_t second_units,
                            int places);

// Whether an answer is one a sheet takes: its double text is at most 16
// characters long (a leading space and 15 more).
bool IsShortAnswer(double answer);

// Makes problem i from the job's pools. The first operand is drawn again
// while it equals the previous problem's; the second (with the answer)
// while it equals the previous problem's second or the answer is not
// short. While the pools can serve these rules (decided from their
// entries), the draws are those of the rules alone, so a seed always gives
// the same sheet. When the second pool holds no partner for the first
// operand drawn, first operands are drawn again among those that have one;
// when no first operand can serve, the pools are filled anew.
void MakeDecimalProduct(Context& ctx, Job& job, DecimalProductTable& table, int i);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_DECIMAL_DECIMAL_PRODUCTS_H_
