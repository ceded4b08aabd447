#include "kinds/integer/integer_layout.h"

#include "shell/routines.h"
#include "worksheet/page_frame.h"

namespace drillsmith {
namespace {

// First columns of the three problems of a worksheet row and of an
// add/subtract/multiply answer row.
constexpr int kRowColumns[] = {1, 29, 57};
// The division answer key: problem numbers and quotients.
constexpr int kDivisionNumberColumns[] = {1, 27, 55};
constexpr int kDivisionAnswerColumns[] = {6, 34, 62};

}  // namespace

void PrintIntegerRow(Printer& printer, const IntegerProblemTable& table,
                     const IntegerFormats& formats, std::string_view symbol, int i) {
  for (int c = 0; c < 3; ++c) {
    const int at = kRowColumns[c];
    PrintItems(printer,
               {Tab{at}, ProblemLabel(i + c), Tab{at + 6},
                FormatField(formats.operand_format, table[i + c].first)},
               kKeepLine);
  }
  printer.EndLine();
  for (int c = 0; c < 3; ++c) {
    const int at = kRowColumns[c];
    PrintItems(printer,
               {Tab{at + 4}, symbol, Tab{at + 6},
                FormatField(formats.operand_format, table[i + c].second)},
               kKeepLine);
  }
  printer.EndLine();
  for (int c = 0; c < 3; ++c) {
    PrintItems(printer, {Tab{kRowColumns[c]}, formats.answer_rule}, kKeepLine);
  }
  printer.EndLine();
}

void PrintIntegerDivisionRow(Printer& printer, const IntegerProblemTable& table,
                             const IntegerFormats& formats, std::string_view symbol, int i) {
  for (int c = 0; c < 3; ++c) {
    const int at = kRowColumns[c];
    PrintItems(printer, {Tab{at + 1}, ProblemLabel(i + c), Tab{at + 14}, formats.division_bar},
               kKeepLine);
  }
  printer.EndLine();
  for (int c = 0; c < 3; ++c) {
    const int divisor_end = kRowColumns[c] + 12;  // 13, 41, 69
    PrintItems(printer,
               {Tab{divisor_end + 1 - formats.operand_width},
                FormatField(formats.operand_format, table[i + c].second), " ", symbol,
                FormatField(formats.operand_format, table[i + c].first)},
               kKeepLine);
  }
  printer.EndLine();
}

void ShowIntegerAnswerRow(ScreenModel& screen, const IntegerProblemTable& table,
                          const IntegerFormats& formats, int i) {
  for (int c = 0; c < 3; ++c) {
    const int at = kRowColumns[c];
    PrintItems(screen,
               {Tab{at}, ProblemLabel(i + c), Tab{at + 6},
                FormatField(formats.answer_format, Number(table[i + c].answer))},
               kKeepLine);
  }
  screen.EndLine();
}

void ShowIntegerDivisionAnswerRow(ScreenModel& screen, const IntegerProblemTable& table,
                                  const IntegerFormats& formats, int i) {
  for (int c = 0; c < 3; ++c) {
    const IntegerProblem& p = table[i + c];
    PrintItems(screen,
               {Tab{kDivisionNumberColumns[c]}, ProblemLabel(i + c), Tab{kDivisionAnswerColumns[c]},
                FormatField(formats.answer_format, Number(p.answer)), "; R =", Number(p.remainder)},
               kKeepLine);
  }
  screen.EndLine();
}

}  // namespace drillsmith
