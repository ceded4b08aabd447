/*
 * Turns the three values of a row into text and passes them, with the decimal columns, to the
 * shared row printers. Operands go through operand_format and answers through answer_format, so
 * the formats must be built for the job's places before a row is printed.
 */
#include "kinds/decimal/decimal_layout.h"

#include <string>

#include "worksheet/page_frame.h"
#include "worksheet/problem_rows.h"

namespace drillsmith {
namespace {

RowTexts Texts(std::string_view format, const RowValues& values) {
  return {FormatField(format, values[0]), FormatField(format, values[1]),
          FormatField(format, values[2])};
}

}  // namespace

void PrintDecimalRow(Printer& printer, const DecimalFormats& formats, std::string_view symbol,
                     int i, const RowValues& firsts, const RowValues& seconds) {
  // Both offsets count from a problem's first column: 1 + 5 puts the symbol and the rule in column
  // 6, 29 + 5 in column 34.
  PrintStackedRow(printer, i, Texts(formats.operand_format, firsts),
                  Texts(formats.operand_format, seconds), symbol, /*symbol_offset=*/5,
                  formats.answer_rule, /*rule_offset=*/5);
}

void PrintDecimalDivisionRow(Printer& printer, const DecimalFormats& formats,
                             std::string_view symbol, int i, const RowValues& dividends,
                             const RowValues& divisors) {
  // The sheet leaves the bar line open and lets the divisor's column move
  // start the next line; that sends the same line end.
  PrintLongDivisionRow(printer, i, Texts(formats.operand_format, dividends),
                       Texts(formats.operand_format, divisors), formats.operand_width, symbol,
                       formats.answer_rule);
}

void ShowDecimalAnswerRow(ScreenModel& screen, const DecimalFormats& formats, int i,
                          const RowValues& answers) {
  // Answers start six columns after their problem's first column, which leaves columns 1 to 6 for
  // the number.
  ShowAnswerTexts(screen, i, Texts(formats.answer_format, answers), kProblemColumns,
                  {7, 35, 63});
}

}  // namespace drillsmith
