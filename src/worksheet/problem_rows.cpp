#include "worksheet/problem_rows.h"

#include "worksheet/page_frame.h"

namespace drillsmith {

void PrintStackedRow(Printer& printer, int i, const RowTexts& firsts, const RowTexts& seconds,
                     std::string_view symbol, int symbol_offset, std::string_view rule,
                     int rule_offset) {
  for (int c = 0; c < 3; ++c) {
    const int at = kProblemColumns[c];
    PrintItems(printer, {Tab{at}, ProblemLabel(i + c), Tab{at + 6}, firsts[c]}, kKeepLine);
  }
  printer.EndLine();
  for (int c = 0; c < 3; ++c) {
    const int at = kProblemColumns[c];
    PrintItems(printer, {Tab{at + symbol_offset}, symbol, Tab{at + 6}, seconds[c]}, kKeepLine);
  }
  printer.EndLine();
  for (int c = 0; c < 3; ++c) {
    PrintItems(printer, {Tab{kProblemColumns[c] + rule_offset}, rule}, kKeepLine);
  }
  printer.EndLine();
}

void PrintLongDivisionRow(Printer& printer, int i, const RowTexts& dividends,
                          const RowTexts& divisors, int field_width, std::string_view bracket,
                          std::string_view bar) {
  for (int c = 0; c < 3; ++c) {
    const int at = kProblemColumns[c];
    PrintItems(printer, {Tab{at + 1}, ProblemLabel(i + c), Tab{at + 14}, bar}, kKeepLine);
  }
  printer.EndLine();
  for (int c = 0; c < 3; ++c) {
    const int divisor_end = kProblemColumns[c] + 12;  // 13, 41, 69
    PrintItems(printer,
               {Tab{divisor_end + 1 - field_width}, divisors[c], " ", bracket, dividends[c]},
               kKeepLine);
  }
  printer.EndLine();
}

void ShowAnswerTexts(ScreenModel& screen, int i, const RowTexts& answers,
                     const std::array<int, 3>& number_columns,
                     const std::array<int, 3>& answer_columns) {
  for (int c = 0; c < 3; ++c) {
    PrintItems(screen,
               {Tab{number_columns[c]}, ProblemLabel(i + c), Tab{answer_columns[c]}, answers[c]},
               kKeepLine);
  }
  screen.EndLine();
}

}  // namespace drillsmith
