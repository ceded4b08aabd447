#include "kinds/decimal/decimal_layout.h"

#include <string>

#include "worksheet/page_frame.h"

namespace drillsmith {
namespace {

// First columns of the three problems of a row.
constexpr int kProblemColumns[] = {1, 29, 57};

}  // namespace

void PrintDecimalRow(Printer& printer, const DecimalFormats& formats, std::string_view symbol,
                     int i, const RowValues& firsts, const RowValues& seconds) {
  for (int c = 0; c < 3; ++c) {
    const int at = kProblemColumns[c];
    PrintItems(
        printer,
        {Tab{at}, ProblemLabel(i + c), Tab{at + 6}, FormatField(formats.operand_format, firsts[c])},
        kKeepLine);
  }
  printer.EndLine();
  for (int c = 0; c < 3; ++c) {
    const int at = kProblemColumns[c];
    PrintItems(printer,
               {Tab{at + 5}, symbol, Tab{at + 6}, FormatField(formats.operand_format, seconds[c])},
               kKeepLine);
  }
  printer.EndLine();
  for (int c = 0; c < 3; ++c) {
    PrintItems(printer, {Tab{kProblemColumns[c] + 5}, formats.answer_rule}, kKeepLine);
  }
  printer.EndLine();
}

void PrintDecimalDivisionRow(Printer& printer, const DecimalFormats& formats,
                             std::string_view symbol, int i, const RowValues& dividends,
                             const RowValues& divisors) {
  for (int c = 0; c < 3; ++c) {
    const int at = kProblemColumns[c];
    PrintItems(printer, {Tab{at + 1}, ProblemLabel(i + c), Tab{at + 14}, formats.answer_rule},
               kKeepLine);
  }
  // The line stays open: the divisor's column lies to its left, so moving
  // there starts the next line.
  for (int c = 0; c < 3; ++c) {
    const int divisor_end = kProblemColumns[c] + 12;  // 13, 41, 69
    PrintItems(printer,
               {Tab{divisor_end + 1 - formats.operand_width},
                FormatField(formats.operand_format, divisors[c]), " ", symbol,
                FormatField(formats.operand_format, dividends[c])},
               kKeepLine);
  }
  printer.EndLine();
}

void ShowDecimalAnswerRow(ScreenModel& screen, const DecimalFormats& formats, int i,
                          const RowValues& answers) {
  for (int c = 0; c < 3; ++c) {
    const int at = kProblemColumns[c];
    PrintItems(
        screen,
        {Tab{at}, ProblemLabel(i + c), Tab{at + 6}, FormatField(formats.answer_format, answers[c])},
        kKeepLine);
  }
  screen.EndLine();
}

}  // namespace drillsmith
