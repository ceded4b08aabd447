// SPDX-License-Identifier: MIT
// How whole-number problems are laid out: the stacked rows' shape and the
// division answer key on the screen. The rows themselves are the shared
// stacked and long-division rows.
#ifndef DRILLSMITH_KINDS_WHOLE_WHOLE_LAYOUT_H_
#define DRILLSMITH_KINDS_WHOLE_WHOLE_LAYOUT_H_

#include "kinds/whole/whole_problems.h"
#include "runtime/screen_model.h"
#include "worksheet/problem_rows.h"

namespace drillsmith {

// The operator in columns 6, 34, 62; the rule from the problem's column;
// in the key the numbers in columns 1, 28, 56 and the answers in 9, 37, 65.
inline constexpr StackedShape kWholeShape{.symbol_offset = 5,
                                          .rule_offset = 0,
                                          .key_number_columns = {1, 28, 56},
                                          .key_answer_columns = {9, 37, 65}};

// Division answers of problems i to i + 2 on one screen line, by print
// zones: "k.", the pad, the quotient, "; R =" and the remainder.
void ShowWholeDivisionAnswerRow(ScreenModel& screen, const WholeProblemTable& table, int i);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_WHOLE_WHOLE_LAYOUT_H_
