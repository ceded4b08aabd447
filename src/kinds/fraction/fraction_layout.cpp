// SPDX-License-Identifier: MIT
#include "kinds/fraction/fraction_layout.h"

#include "runtime/number_text.h"
#include "worksheet/page_frame.h"

namespace drillsmith {
namespace {

std::string Field(int16_t value) { return FormatField(kFractionField, Number(value)); }

// Where the second and third problems of a worksheet row start (label and
// bar lines), where their denominator lines start, and the column of each
// problem's second fraction.
constexpr int kProblemColumns[] = {1, 29, 59};
constexpr int kDenominatorColumns[] = {0, 28, 58};  // the first is set by the problem number
constexpr int kSecondFractionColumns[] = {13, 41, 71};
// The three answers of a key row.
constexpr int kAnswerColumns[] = {1, 30, 61};

}  // namespace

std::string FractionBar(float max_denominator) {
  return std::string(NumberText(max_denominator).size() + 2, '-');
}

std::string FractionNumberBlank(int problem) {
  return std::string(NumberText(problem).size() + 1, ' ');
}

void PrintFractionRow(Printer& printer, const FractionProblemTable& table, std::string_view bar,
                      std::string_view sign, int i) {
  for (int c = 0; c < 3; ++c) {
    const FractionProblem& p = table[i + c];
    PrintItems(
        printer,
        {Tab{kProblemColumns[c]}, ProblemLabel(i + c), p.number_pad, Field(p.first.numerator),
         Tab{kSecondFractionColumns[c]}, Field(p.second.numerator)},
        kKeepLine);
  }
  printer.EndLine();

  for (int c = 0; c < 3; ++c) {
    PrintItems(printer,
               {Tab{kProblemColumns[c]}, FractionNumberBlank(i + c), table[i + c].number_pad, bar,
                sign, bar},
               kKeepLine);
  }
  printer.EndLine();

  // The first problem's denominator line starts at column 2 for problems 1
  // to 9 and carries no pad: its blank alone brings the field under the
  // numerator's. The others start one column before their label.
  PrintItems(printer,
             {Tab{i < 10 ? 2 : 1}, FractionNumberBlank(i), Field(table[i].first.denominator),
              Tab{kSecondFractionColumns[0]}, Field(table[i].second.denominator)},
             kKeepLine);
  for (int c = 1; c < 3; ++c) {
    const FractionProblem& p = table[i + c];
    PrintItems(
        printer,
        {Tab{kDenominatorColumns[c]}, FractionNumberBlank(i + c), p.number_pad,
         Field(p.first.denominator), Tab{kSecondFractionColumns[c]}, Field(p.second.denominator)},
        kKeepLine);
  }
  printer.EndLine();
}

void ShowFractionAnswerRow(ScreenModel& screen, const FractionProblemTable& table,
                           std::string_view bar, int i) {
  for (int c = 0; c < 3; ++c) {
    const FractionProblem& p = table[i + c];
    PrintItems(screen,
               {Tab{kAnswerColumns[c]}, ProblemLabel(i + c) + " ", p.number_pad,
                Field(p.answer.numerator)},
               kKeepLine);
  }
  screen.EndLine();
  for (int c = 0; c < 3; ++c) {
    PrintItems(screen,
               {Tab{kAnswerColumns[c]}, FractionNumberBlank(i + c), table[i + c].number_pad, bar},
               kKeepLine);
  }
  screen.EndLine();
  for (int c = 0; c < 3; ++c) {
    const FractionProblem& p = table[i + c];
    PrintItems(screen,
               {Tab{kAnswerColumns[c]}, FractionNumberBlank(i + c), p.number_pad,
                Field(p.answer.denominator)},
               kKeepLine);
  }
  screen.EndLine();
}

}  // namespace drillsmith
