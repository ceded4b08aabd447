// SPDX-License-Identifier: MIT
#include "worksheet/problem_rows.h"

#include "runtime/fault.h"
#include "worksheet/page_frame.h"

namespace drillsmith {
namespace {

using RowTexts = std::array<std::string, 3>;

// All three values pass through one format before anything is printed, so the column loops below
// only pick a finished text by c.
RowTexts Texts(std::string_view format, const RowValues& values) {
  return {FormatField(format, values[0]), FormatField(format, values[1]),
          FormatField(format, values[2])};
}

}  // namespace

// Each loop lays one printer line across all three columns: kKeepLine holds the line open from
// problem to problem, and EndLine closes it only after the third.
void PrintStackedValues(Printer& printer, const StackedShape& shape, const StackedFormats& formats,
                        std::string_view symbol, int i, const RowValues& firsts,
                        const RowValues& seconds) {
  const RowTexts first_texts = Texts(formats.operand_format, firsts);
  const RowTexts second_texts = Texts(formats.operand_format, seconds);
  for (int c = 0; c < 3; ++c) {
    const int at = kProblemColumns[c];
    // For c = 1 the problem column is 29, so problem i + 1 gets its number at 29 and its first
    // operand at 35.
    PrintItems(printer, {Tab{at}, ProblemLabel(i + c), Tab{at + 6}, first_texts[c]}, kKeepLine);
  }
  printer.EndLine();
  for (int c = 0; c < 3; ++c) {
    // The second operand repeats the tab and format of the first, which keeps the two fields
    // aligned.
    const int at = kProblemColumns[c];
    PrintItems(printer, {Tab{at + shape.symbol_offset}, symbol, Tab{at + 6}, second_texts[c]},
               kKeepLine);
  }
  printer.EndLine();
  for (int c = 0; c < 3; ++c) {
    PrintItems(printer, {Tab{kProblemColumns[c] + shape.rule_offset}, formats.answer_rule},
               kKeepLine);
  }
  printer.EndLine();
}

void PrintLongDivisionValues(Printer& printer, const StackedFormats& formats,
                             std::string_view bracket, int i, const RowValues& dividends,
                             const RowValues& divisors) {
  const RowTexts dividend_texts = Texts(formats.operand_format, dividends);
  const RowTexts divisor_texts = Texts(formats.operand_format, divisors);
  for (int c = 0; c < 3; ++c) {
    const int at = kProblemColumns[c];
    PrintItems(printer, {Tab{at + 1}, ProblemLabel(i + c), Tab{at + 14}, formats.division_bar},
               kKeepLine);
  }
  printer.EndLine();
  for (int c = 0; c < 3; ++c) {
    const int divisor_end = kProblemColumns[c] + 12;  // 13, 41, 69
    // The tab counts back from the field's end: with operand_width 4 in the first column, the
    // divisor fills 10 to 13, the space is 14 and the bracket starts at 15, where the bar above
    // also starts. An operand_width that differs from the width operand_format produces would
    // shift the bracket away from the bar.
    PrintItems(printer,
               {Tab{divisor_end + 1 - formats.operand_width}, divisor_texts[c], " ", bracket,
                dividend_texts[c]},
               kKeepLine);
  }
  printer.EndLine();
}

void ShowStackedAnswerValues(ScreenModel& screen, const StackedShape& shape,
                             const StackedFormats& formats, int i, const RowValues& answers) {
  const RowTexts answer_texts = Texts(formats.answer_format, answers);
  for (int c = 0; c < 3; ++c) {
    PrintItems(screen,
               {Tab{shape.key_number_columns[c]}, ProblemLabel(i + c),
                Tab{shape.key_answer_columns[c]}, answer_texts[c]},
               kKeepLine);
  }
  screen.EndLine();
}

// The remainder pointer is written for every operation, so it must not be null.
int32_t ExactAnswer(Operation operation, int32_t first, int32_t second, int32_t* remainder) {
  *remainder = 0;
  // On 64 bits, so that no operands can overflow on the way; the results
  // of the jobs' operands (at most 9,999 in magnitude) all fit 32 bits.
  const int64_t a = first;
  const int64_t b = second;
  switch (operation) {
    case Operation::kAdd:
      return static_cast<int32_t>(a + b);
    case Operation::kSubtract:
      return static_cast<int32_t>(a - b);
    case Operation::kMultiply:
      return static_cast<int32_t>(a * b);
    case Operation::kDivide:
      break;
  }
  // Only division gets here. The check must precede the quotient, since integer division by zero
  // is undefined in C++.
  if (b == 0) throw RunFault(kDivisionByZero, "problem " + std::to_string(first) + " divided by 0");
  // For -7 divided by 2 the quotient is -3 and the remainder -7 - (-3 x 2) = -1, so a nonzero
  // remainder takes the sign of the dividend.
  const int64_t quotient = a / b;  // truncates toward zero
  *remainder = static_cast<int32_t>(a - quotient * b);
  return static_cast<int32_t>(quotient);
}

}  // namespace drillsmith
