// SPDX-License-Identifier: MIT
// The printed shapes of a row of three problems that several kinds share,
// and the exact answer of whole-number and integer problems.
//
// Problems stand in three columns from 1, 29 and 57. A stacked row is the
// problem number and the first operand, the operator and the second
// operand, and the answer rule; a long-division row is the number and the
// bar, then divisor, bracket and dividend under the bar. An answer row is
// the numbers and the answers on one screen line. A kind gives its formats
// (StackedFormats) and where its rows differ (StackedShape: the operator's
// column, where the rule starts, the key's columns).
#ifndef DRILLSMITH_WORKSHEET_PROBLEM_ROWS_H_
#define DRILLSMITH_WORKSHEET_PROBLEM_ROWS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/number_text.h"
#include "runtime/operation.h"
#include "runtime/printer.h"
#include "runtime/problem_data.h"
#include "runtime/screen_model.h"

namespace drillsmith {

// The first columns of the three problems of a row.
inline constexpr std::array<int, 3> kProblemColumns = {1, 29, 57};

// The print formats of a kind's stacked and long-division problems.
struct StackedFormats {
  std::string operand_format;  // both operands
  int operand_width = 0;       // the positions of the operand field
  std::string answer_format;   // the answer key
  std::string answer_rule;     // the line under the second operand
  std::string division_bar;    // over the dividend of a long division
};

// Where a kind's stacked rows differ, as offsets from a problem's column
// and as the columns of the answer key.
struct StackedShape {
  int symbol_offset = 5;  // the operator
  int rule_offset = 0;    // the first character of the answer rule
  std::array<int, 3> key_number_columns = kProblemColumns;
  std::array<int, 3> key_answer_columns = {7, 35, 63};
};

// The values of the three problems of a row.
using RowValues = std::array<Number, 3>;

// The values of `field` of problems i, i + 1 and i + 2 of a problem table.
template <typename Table, typename Field>
RowValues RowOf(const Table& table, int i, Field field) {
  return {Number(table[i].*field), Number(table[i + 1].*field), Number(table[i + 2].*field)};
}

// Three printer lines for problems i, i + 1, i + 2, from each problem's
// column c: the number at c and the first operand at c + 6; the operator
// at c + symbol_offset and the second operand at c + 6; the rule at
// c + rule_offset.
void PrintStackedValues(Printer& printer, const StackedShape& shape, const StackedFormats& formats,
                        std::string_view symbol, int i, const RowValues& firsts,
                        const RowValues& seconds);

// Two printer lines in long-division form: the number at c + 1 and the bar
// at c + 14; then the divisor's field ending in column c + 12, a space, the
// bracket and the dividend, which the bar covers.
void PrintLongDivisionValues(Printer& printer, const StackedFormats& formats,
                             std::string_view bracket, int i, const RowValues& dividends,
                             const RowValues& divisors);

// One screen line: each problem's number at its key number column and its
// answer, through the answer format, at its key answer column.
void ShowStackedAnswerValues(ScreenModel& screen, const StackedShape& shape,
                             const StackedFormats& formats, int i, const RowValues& answers);

// The same rows from a table of problems with `first`, `second` and
// `answer` (whole numbers and integers).
template <typename Table>
void PrintStackedRow(Printer& printer, const StackedShape& shape, const Table& table,
                     const StackedFormats& formats, std::string_view symbol, int i) {
  using Problem = typename Table::value_type;
  PrintStackedValues(printer, shape, formats, symbol, i, RowOf(table, i, &Problem::first),
                     RowOf(table, i, &Problem::second));
}

template <typename Table>
void PrintLongDivisionRow(Printer& printer, const Table& table, const StackedFormats& formats,
                          std::string_view bracket, int i) {
  using Problem = typename Table::value_type;
  PrintLongDivisionValues(printer, formats, bracket, i, RowOf(table, i, &Problem::first),
                          RowOf(table, i, &Problem::second));
}

template <typename Table>
void ShowStackedAnswerRow(ScreenModel& screen, const StackedShape& shape, const Table& table,
                          const StackedFormats& formats, int i) {
  using Problem = typename Table::value_type;
  ShowStackedAnswerValues(screen, shape, formats, i, RowOf(table, i, &Problem::answer));
}

// A row in the form of its operation: long division for division, else
// stacked.
template <typename Table>
void PrintProblemRow(Printer& printer, Operation operation, const StackedShape& shape,
                     const Table& table, const StackedFormats& formats, std::string_view symbol,
                     int i) {
  if (operation == Operation::kDivide) {
    PrintLongDivisionRow(printer, table, formats, symbol, i);
  } else {
    PrintStackedRow(printer, shape, table, formats, symbol, i);
  }
}

// The answer of first op second on whole numbers and integers, exactly: the
// product is formed on whole numbers, never in single precision. Division
// truncates toward zero; `remainder` gets first - answer x second (0 for
// the other operations).
int32_t ExactAnswer(Operation operation, int32_t first, int32_t second, int32_t* remainder);

// Gives a whole-number or integer problem (first, second, answer and
// remainder, as both kinds keep them) the operands `first` and `second`
// and their exact answer.
template <typename Problem>
void SetWholeOperands(Problem& problem, Operation operation, int64_t first, int64_t second) {
  problem.first = static_cast<float>(first);
  problem.second = static_cast<float>(second);
  int32_t remainder = 0;
  problem.answer =
      ExactAnswer(operation, static_cast<int32_t>(first), static_cast<int32_t>(second), &remainder);
  problem.remainder = static_cast<float>(remainder);
}

// Problems 1 to `count` of such a kind's table as exact values, with the
// remainders of a division.
template <typename Table>
SheetProblems WholeOperandProblems(const Table& table, Operation operation, int count) {
  SheetProblems problems;
  for (int k = 1; k <= count; ++k) {
    const auto& p = table[k];
    ProblemData data{ExactNumber::Whole(static_cast<int64_t>(p.first)),
                     ExactNumber::Whole(static_cast<int64_t>(p.second)),
                     ExactNumber::Whole(p.answer), std::nullopt};
    if (operation == Operation::kDivide) data.remainder = static_cast<int64_t>(p.remainder);
    problems.push_back(data);
  }
  return problems;
}

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_PROBLEM_ROWS_H_
