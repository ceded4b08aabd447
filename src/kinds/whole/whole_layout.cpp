// SPDX-License-Identifier: MIT
#include "kinds/whole/whole_layout.h"

#include "runtime/screen_routines.h"

namespace drillsmith {

// Keeps the screen line open across three problems and ends it with one empty item, so the table
// must have rows up to i + 2.
void ShowWholeDivisionAnswerRow(ScreenModel& screen, const WholeProblemTable& table, int i) {
  for (int k = i; k < i + 3; ++k) {
    const WholeProblem& p = table[k];
    PrintItems(
        screen,
        {Number(k), ".", p.number_pad, Number(p.answer), "; R =", Number(p.remainder), kZone},
        kKeepLine);
  }
  ScreenPrint(screen, {""}, kEndLine);
}

}  // namespace drillsmith
