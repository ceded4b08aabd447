// The printed shapes of a row of three problems that several kinds share.
//
// Problems stand in three columns from 1, 29 and 57. A stacked row is the
// problem number and the first operand, the operator and the second
// operand, and the answer rule; a long-division row is the number and the
// bar, then divisor, bracket and dividend under the bar. An answer row is
// the numbers and the answers on one screen line. The kinds format their
// numbers; where their rows differ (the operator's column, where the rule
// starts, the key's columns) they pass the value.
#ifndef DRILLSMITH_WORKSHEET_PROBLEM_ROWS_H_
#define DRILLSMITH_WORKSHEET_PROBLEM_ROWS_H_

#include <array>
#include <string>
#include <string_view>

#include "shell/printer.h"
#include "shell/screen_model.h"

namespace drillsmith {

// The first columns of the three problems of a row.
inline constexpr std::array<int, 3> kProblemColumns = {1, 29, 57};

// The texts of the three problems of a row, through their formats.
using RowTexts = std::array<std::string, 3>;

// The texts of problems i, i + 1 and i + 2: text(k) for each.
template <typename Text>
RowTexts TextsOf(int i, Text text) {
  return {text(i), text(i + 1), text(i + 2)};
}

// Three printer lines for problems i, i + 1, i + 2, from each problem's
// column c: the number at c and the first operand at c + 6; the operator
// at c + symbol_offset and the second operand at c + 6; the rule at
// c + rule_offset.
void PrintStackedRow(Printer& printer, int i, const RowTexts& firsts, const RowTexts& seconds,
                     std::string_view symbol, int symbol_offset, std::string_view rule,
                     int rule_offset);

// Two printer lines in long-division form: the number at c + 1 and the bar
// at c + 14; then the divisor's field ending in column c + 12, a space, the
// bracket and the dividend, which the bar covers.
void PrintLongDivisionRow(Printer& printer, int i, const RowTexts& dividends,
                          const RowTexts& divisors, int field_width, std::string_view bracket,
                          std::string_view bar);

// One screen line: each problem's number at its number column and its
// answer at its answer column.
void ShowAnswerTexts(ScreenModel& screen, int i, const RowTexts& answers,
                     const std::array<int, 3>& number_columns,
                     const std::array<int, 3>& answer_columns);

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_PROBLEM_ROWS_H_
