// SPDX-License-Identifier: MIT
// The run from start to end: the program-wide values, the title screen, the
// main menu (where every worksheet job runs) and the ordering screen.
#ifndef DRILLSMITH_APP_MAIN_FLOW_H_
#define DRILLSMITH_APP_MAIN_FLOW_H_

#include "config/site_file.h"
#include "runtime/context.h"
#include "worksheet/kind_registry.h"

namespace drillsmith {

// Sets the program-wide values to their start values.
void InitProgramState(ProgramState& state);

// Runs the program once, with `kinds` on the main menu and the site file's
// fields `site` (read before the screen was taken) on the title screen.
// Returns after the ordering screen; a fault ends the run by throwing
// RunFault, the break key by throwing BreakRequested.
void RunProgram(Context& ctx, const KindRegistry& kinds, const SiteFields& site);

// The same, the site file read first through ctx.files.
void RunProgram(Context& ctx, const KindRegistry& kinds);

}  // namespace drillsmith

#endif  // DRILLSMITH_APP_MAIN_FLOW_H_
