#include "kinds/whole/whole_layout.h"

#include "shell/routines.h"
#include "worksheet/page_frame.h"

namespace drillsmith {
namespace {

// First columns of the three problems of a worksheet row.
constexpr int kWorksheetColumns[] = {1, 29, 57};
// Columns of the answer key: problem numbers and answers.
constexpr int kAnswerNumberColumns[] = {1, 28, 56};
constexpr int kAnswerColumns[] = {9, 37, 65};

}  // namespace

void PrintWholeRow(Printer& printer, const WholeProblemTable& table, const WholeFormats& formats,
                   std::string_view symbol, int i) {
  for (int c = 0; c < 3; ++c) {
    const int at = kWorksheetColumns[c];
    PrintItems(printer,
               {Tab{at}, ProblemLabel(i + c), Tab{at + 6},
                FormatField(formats.operand_format, table[i + c].first)},
               kKeepLine);
  }
  printer.EndLine();
  for (int c = 0; c < 3; ++c) {
    const int at = kWorksheetColumns[c];
    PrintItems(printer,
               {Tab{at + 5}, symbol, Tab{at + 6},
                FormatField(formats.operand_format, table[i + c].second)},
               kKeepLine);
  }
  printer.EndLine();
  for (int c = 0; c < 3; ++c) {
    PrintItems(printer, {Tab{kWorksheetColumns[c]}, formats.answer_rule}, kKeepLine);
  }
  printer.EndLine();
}

void ShowWholeAnswerRow(ScreenModel& screen, const WholeProblemTable& table,
                        const WholeFormats& formats, int i) {
  for (int c = 0; c < 3; ++c) {
    PrintItems(screen,
               {Tab{kAnswerNumberColumns[c]}, ProblemLabel(i + c), Tab{kAnswerColumns[c]},
                FormatField(formats.answer_format, Number(table[i + c].answer))},
               kKeepLine);
  }
  screen.EndLine();
}

void PrintWholeDivisionRow(Printer& printer, const WholeProblemTable& table,
                           const WholeFormats& formats, std::string_view symbol, int i) {
  for (int c = 0; c < 3; ++c) {
    const int at = kWorksheetColumns[c];
    PrintItems(printer, {Tab{at + 1}, ProblemLabel(i + c), Tab{at + 14}, formats.division_bar},
               kKeepLine);
  }
  printer.EndLine();
  for (int c = 0; c < 3; ++c) {
    const int divisor_end = kWorksheetColumns[c] + 12;  // 13, 41, 69
    PrintItems(printer,
               {Tab{divisor_end + 1 - formats.operand_width},
                FormatField(formats.operand_format, table[i + c].second), " ", symbol,
                FormatField(formats.operand_format, table[i + c].first)},
               kKeepLine);
  }
  printer.EndLine();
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
