// SPDX-License-Identifier: MIT
// The ordering-information screen shown at the end of every run.
#ifndef DRILLSMITH_SCREENS_ORDERING_SCREEN_H_
#define DRILLSMITH_SCREENS_ORDERING_SCREEN_H_

#include "runtime/context.h"

namespace drillsmith {

// Draws the screen and waits ten seconds, or less if a key goes down.
void ShowOrderingScreen(Context& ctx);

}  // namespace drillsmith

#endif  // DRILLSMITH_SCREENS_ORDERING_SCREEN_H_
