// How integer problems are laid out: three-line rows of three problems on
// the worksheet, two-line long-division rows, and the answer rows on the
// screen (for division with "; R =" and the signed remainder).
#ifndef DRILLSMITH_KINDS_INTEGER_INTEGER_LAYOUT_H_
#define DRILLSMITH_KINDS_INTEGER_INTEGER_LAYOUT_H_

#include <string_view>

#include "kinds/integer/integer_problems.h"
#include "shell/printer.h"
#include "shell/screen_model.h"

namespace drillsmith {

// Problems i, i + 1, i + 2 on three printer lines: number (column 1, 29,
// 57) and first operand (7, 35, 63); symbol (5, 33, 61) and second
// operand; the answer rule, whose underscores run from the symbol's column
// to the end of the operand field.
void PrintIntegerRow(Printer& printer, const IntegerProblemTable& table,
                     const IntegerFormats& formats, std::string_view symbol, int i);

// Problems i to i + 2 in long-division form on two printer lines: number
// (column 2, 30, 58) and bar (15, 43, 71); then the divisor ending in
// column 13, 41, 69, a space, ")" and the dividend under the bar.
void PrintIntegerDivisionRow(Printer& printer, const IntegerProblemTable& table,
                             const IntegerFormats& formats, std::string_view symbol, int i);

// The answers of problems i to i + 2 on one screen line: numbers in
// columns 1, 29, 57 and answers in 7, 35, 63.
void ShowIntegerAnswerRow(ScreenModel& screen, const IntegerProblemTable& table,
                          const IntegerFormats& formats, int i);

// Division answers of problems i to i + 2 on one screen line: numbers in
// columns 1, 27, 55, quotients in 6, 34, 62, each followed by "; R =" and
// the remainder as a number item.
void ShowIntegerDivisionAnswerRow(ScreenModel& screen, const IntegerProblemTable& table,
                                  const IntegerFormats& formats, int i);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_INTEGER_INTEGER_LAYOUT_H_
