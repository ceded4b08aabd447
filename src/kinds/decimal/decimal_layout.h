// How decimal problems are laid out: three-line rows of three problems on
// the worksheet (add, subtract, multiply), two-line long-division rows, and
// the answer rows on the screen. The values come as Numbers, so the single
// sums and the double products share the rows.
#ifndef DRILLSMITH_KINDS_DECIMAL_DECIMAL_LAYOUT_H_
#define DRILLSMITH_KINDS_DECIMAL_DECIMAL_LAYOUT_H_

#include <array>
#include <string_view>

#include "kinds/decimal/decimal_formats.h"
#include "shell/number_text.h"
#include "shell/printer.h"
#include "shell/screen_model.h"

namespace drillsmith {

// The values of the three problems of a row.
using RowValues = std::array<Number, 3>;

// Problems i, i + 1, i + 2 on three printer lines: number and first
// operand (columns 1 and 7, 29 and 35, 57 and 63), symbol and second
// operand (columns 6 and 7, 34 and 35, 62 and 63), the answer rule from the
// symbol's column to the end of the operand field.
void PrintDecimalRow(Printer& printer, const DecimalFormats& formats, std::string_view symbol,
                     int i, const RowValues& firsts, const RowValues& seconds);

// Problems i to i + 2 in long-division form: the numbers and the bars
// (columns 2 and 15, 30 and 43, 58 and 71) on a line that the next line's
// first column move ends; then divisor, a space, ")" and dividend, the
// divisor ending in column 13 (41, 69).
void PrintDecimalDivisionRow(Printer& printer, const DecimalFormats& formats,
                             std::string_view symbol, int i, const RowValues& dividends,
                             const RowValues& divisors);

// The answers of problems i to i + 2 on one screen line: numbers from
// columns 1, 29 and 57, answers from columns 7, 35 and 63.
void ShowDecimalAnswerRow(ScreenModel& screen, const DecimalFormats& formats, int i,
                          const RowValues& answers);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_DECIMAL_DECIMAL_LAYOUT_H_
