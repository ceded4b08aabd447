#include "kinds/whole/whole_layout.h"

#include "shell/routines.h"
#include "worksheet/page_frame.h"
#include "worksheet/problem_rows.h"

namespace drillsmith {

void PrintWholeRow(Printer& printer, const WholeProblemTable& table, const WholeFormats& formats,
                   std::string_view symbol, int i) {
  const auto operand = [&](float v) { return FormatField(formats.operand_format, v); };
  PrintStackedRow(printer, i, TextsOf(i, [&](int k) { return operand(table[k].first); }),
                  TextsOf(i, [&](int k) { return operand(table[k].second); }), symbol,
                  /*symbol_offset=*/5, formats.answer_rule, /*rule_offset=*/0);
}

void ShowWholeAnswerRow(ScreenModel& screen, const WholeProblemTable& table,
                        const WholeFormats& formats, int i) {
  ShowAnswerTexts(
      screen, i,
      TextsOf(i, [&](int k) { return FormatField(formats.answer_format, Number(table[k].answer)); }),
      {1, 28, 56}, {9, 37, 65});
}

void PrintWholeDivisionRow(Printer& printer, const WholeProblemTable& table,
                           const WholeFormats& formats, std::string_view symbol, int i) {
  const auto operand = [&](float v) { return FormatField(formats.operand_format, v); };
  PrintLongDivisionRow(printer, i, TextsOf(i, [&](int k) { return operand(table[k].first); }),
                       TextsOf(i, [&](int k) { return operand(table[k].second); }),
                       formats.operand_width, symbol, formats.division_bar);
}

void ShowWholeDivisionAnswerRow(ScreenModel& screen, const WholeProblemTable& table, int i) {
  for (int k = i; k < i + 3; ++k) {
    const WholeProblem& p = table[k];
    PrintItems(screen,
               {Number(k), ".", p.number_pad, Number(p.answer), "; R =", Number(p.remainder), kZone},
               kKeepLine);
  }
  ScreenPrint(screen, {""}, kEndLine);
}

}  // namespace drillsmith
