// SPDX-License-Identifier: MIT
// How integer problems are laid out: the stacked rows' shape and the
// division answer key on the screen, with "; R =" and the signed remainder.
// The rows themselves are the shared stacked and long-division rows.
#ifndef DRILLSMITH_KINDS_INTEGER_INTEGER_LAYOUT_H_
#define DRILLSMITH_KINDS_INTEGER_INTEGER_LAYOUT_H_

#include "kinds/integer/integer_problems.h"
#include "runtime/screen_model.h"
#include "worksheet/problem_rows.h"

namespace drillsmith {

// The operator in columns 5, 33, 61 (one to the left of the whole numbers'
// for the operands' minus signs); the rule from the problem's column; in
// the key the numbers in columns 1, 29, 57 and the answers in 7, 35, 63.
inline constexpr StackedShape kIntegerShape{.symbol_offset = 4, .rule_offset = 0};

// Division answers of problems i to i + 2 on one screen line: numbers in
// columns 1, 27, 55, quotients in 6, 34, 62, each followed by "; R =" and
// the remainder as a number item.
void ShowIntegerDivisionAnswerRow(ScreenModel& screen, const IntegerProblemTable& table,
                                  const StackedFormats& formats, int i);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_INTEGER_INTEGER_LAYOUT_H_
