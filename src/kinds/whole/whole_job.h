// The whole-number worksheet job (main-menu choice 1).
#ifndef DRILLSMITH_KINDS_WHOLE_WHOLE_JOB_H_
#define DRILLSMITH_KINDS_WHOLE_WHOLE_JOB_H_

#include <memory>

#include "shell/context.h"
#include "worksheet/job.h"

namespace drillsmith {

// The whole-number kind, for the job skeleton.
std::unique_ptr<WorksheetKind> MakeWholeNumberKind();

// Runs one whole-number job; returns to the menu in every case.
void RunWholeNumberJob(Context& ctx);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_WHOLE_WHOLE_JOB_H_
