// The whole-number worksheet job (main-menu choice 1).
#ifndef DRILLSMITH_KINDS_WHOLE_WHOLE_JOB_H_
#define DRILLSMITH_KINDS_WHOLE_WHOLE_JOB_H_

#include "shell/context.h"

namespace drillsmith {

// Runs one whole-number job; returns to the menu in every case.
void RunWholeNumberJob(Context& ctx);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_WHOLE_WHOLE_JOB_H_
