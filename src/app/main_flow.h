// The run from start to end: the program-wide values, the title screen, the
// main menu (where every worksheet job runs) and the ordering screen.
#ifndef DRILLSMITH_APP_MAIN_FLOW_H_
#define DRILLSMITH_APP_MAIN_FLOW_H_

#include "runtime/context.h"
#include "worksheet/kind_registry.h"

namespace drillsmith {

// Sets the program-wide values to their start values.
void InitProgramState(ProgramState& state);

// Runs the program once, with `kinds` on the main menu. Returns after the ordering screen; a fault
// ends the run by throwing RunFault, the break key by throwing BreakRequested.
void RunProgram(Context& ctx, const KindRegistry& kinds);

}  // namespace drillsmith

#endif  // DRILLSMITH_APP_MAIN_FLOW_H_
