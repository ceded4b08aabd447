// SPDX-License-Identifier: MIT
// The sizes and print formats of decimal problems.
//
// Every operand of a decimal sheet has the same number of decimal places
// (1 to 3). A pool entry is a whole number of FirstWidth or SecondWidth
// digits; divided by PlaceScale it becomes an operand with those places.
// Sums and differences are shown with the operands' places, products and
// quotients with twice as many.
#ifndef DRILLSMITH_KINDS_DECIMAL_DECIMAL_FORMATS_H_
#define DRILLSMITH_KINDS_DECIMAL_DECIMAL_FORMATS_H_

#include <cstdint>
#include <string>

#include "worksheet/job.h"
#include "worksheet/problem_rows.h"

namespace drillsmith {

// Digits of a raw first and second operand: digits before the point and
// the decimal places.
int FirstWidth(const Job& job);
int SecondWidth(const Job& job);

// 10 to the power `places`, as a whole number.
int64_t PlaceScale(int places);

// The operator in columns 6, 34, 62 and the answer rule from there; in
// the key the numbers in columns 1, 29, 57 and the answers in 7, 35, 63.
inline constexpr StackedShape kDecimalShape{.symbol_offset = 5, .rule_offset = 5};

// The operand field is "####,." and one "#" per place (L positions); the
// answer rule and the division bar are both L + 1 underscores.
// Sums and differences: the answer field is "##" and the operand field.
StackedFormats BuildSumFormats(int places);

// Products and quotients: the answer field has twice the places, with 9
// positions before the point (10 with 3 places).
StackedFormats BuildProductFormats(int places);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_DECIMAL_DECIMAL_FORMATS_H_
