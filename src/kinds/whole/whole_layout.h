// How whole-number problems are laid out: three-line rows of three problems
// on the worksheet, answer rows on the screen, and the long-division block.
#ifndef DRILLSMITH_KINDS_WHOLE_WHOLE_LAYOUT_H_
#define DRILLSMITH_KINDS_WHOLE_WHOLE_LAYOUT_H_

#include <string_view>

#include "kinds/whole/whole_problems.h"
#include "shell/printer.h"
#include "shell/screen_model.h"

namespace drillsmith {

// Problems i, i + 1, i + 2 on three printer lines: number and first
// operand, symbol and second operand, answer rule.
void PrintWholeRow(Printer& printer, const WholeProblemTable& table, const WholeFormats& formats,
                   std::string_view symbol, int i);

// The answers of problems i to i + 2 on one screen line.
void ShowWholeAnswerRow(ScreenModel& screen, const WholeProblemTable& table,
                        const WholeFormats& formats, int i);

// Problems i to i + 2 in long-division form on two printer lines: number
// and bar, then divisor, ")" and dividend under the bar.
void PrintWholeDivisionRow(Printer& printer, const WholeProblemTable& table,
                           const WholeFormats& formats, std::string_view symbol, int i);

// Division answers of problems i to i + 2 with their remainders, laid out
// in print zones, then an empty line.
void ShowWholeDivisionAnswerRow(ScreenModel& screen, const WholeProblemTable& table, int i);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_WHOLE_WHOLE_LAYOUT_H_
