#include "kinds/integer/integer_layout.h"

#include "shell/routines.h"
#include "worksheet/page_frame.h"
#include "worksheet/problem_rows.h"

namespace drillsmith {
namespace {

// The division answer key: problem numbers and quotients.
constexpr int kDivisionNumberColumns[] = {1, 27, 55};
constexpr int kDivisionAnswerColumns[] = {6, 34, 62};

}  // namespace

void PrintIntegerRow(Printer& printer, const IntegerProblemTable& table,
                     const IntegerFormats& formats, std::string_view symbol, int i) {
  const auto operand = [&](float v) { return FormatField(formats.operand_format, v); };
  PrintStackedRow(printer, i, TextsOf(i, [&](int k) { return operand(table[k].first); }),
                  TextsOf(i, [&](int k) { return operand(table[k].second); }), symbol,
                  /*symbol_offset=*/4, formats.answer_rule, /*rule_offset=*/0);
}

void PrintIntegerDivisionRow(Printer& printer, const IntegerProblemTable& table,
                             const IntegerFormats& formats, std::string_view symbol, int i) {
  const auto operand = [&](float v) { return FormatField(formats.operand_format, v); };
  PrintLongDivisionRow(printer, i, TextsOf(i, [&](int k) { return operand(table[k].first); }),
                       TextsOf(i, [&](int k) { return operand(table[k].second); }),
                       formats.operand_width, symbol, formats.division_bar);
}

void ShowIntegerAnswerRow(ScreenModel& screen, const IntegerProblemTable& table,
                          const IntegerFormats& formats, int i) {
  ShowAnswerTexts(
      screen, i,
      TextsOf(i, [&](int k) { return FormatField(formats.answer_format, Number(table[k].answer)); }),
      kProblemColumns, {7, 35, 63});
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
