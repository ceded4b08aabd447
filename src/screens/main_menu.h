// SPDX-License-Identifier: MIT
// The main menu: the hub of the run that starts one worksheet job per choice.
#ifndef DRILLSMITH_SCREENS_MAIN_MENU_H_
#define DRILLSMITH_SCREENS_MAIN_MENU_H_

#include "runtime/context.h"
#include "worksheet/kind_registry.h"

namespace drillsmith {

// Draws the menu of `kinds` and Quit, runs the chosen kinds' jobs and
// returns when Quit is chosen.
void RunMainMenu(Context& ctx, const KindRegistry& kinds);

}  // namespace drillsmith

#endif  // DRILLSMITH_SCREENS_MAIN_MENU_H_
