// SPDX-License-Identifier: MIT
#include "kinds/integer/integer_layout.h"

#include "worksheet/page_frame.h"

namespace drillsmith {
namespace {

// The division answer key: problem numbers and quotients.
constexpr int kDivisionNumberColumns[] = {1, 27, 55};
constexpr int kDivisionAnswerColumns[] = {6, 34, 62};

}  // namespace

void ShowIntegerDivisionAnswerRow(ScreenModel& screen, const IntegerProblemTable& table,
                                  const StackedFormats& formats, int i) {
  for (int c = 0; c < 3; ++c) {
    // Reads rows i, i + 1 and i + 2 without a bounds check, so the table must reach the end of the
    // row of three.
    const IntegerProblem& p = table[i + c];
    PrintItems(screen,
               {Tab{kDivisionNumberColumns[c]}, ProblemLabel(i + c), Tab{kDivisionAnswerColumns[c]},
                FormatField(formats.answer_format, Number(p.answer)), "; R =", Number(p.remainder)},
               kKeepLine);
  }
  // Each problem is printed with kKeepLine so that all three share a line; only this call ends it.
  screen.EndLine();
}

}  // namespace drillsmith
