// The integer worksheet job (main-menu choice 2): signed operands, exact
// answers, truncating division with signed remainders.
#ifndef DRILLSMITH_KINDS_INTEGER_INTEGER_JOB_H_
#define DRILLSMITH_KINDS_INTEGER_INTEGER_JOB_H_

#include <memory>

#include "shell/context.h"
#include "worksheet/job.h"

namespace drillsmith {

// The integer kind, for the job skeleton.
std::unique_ptr<WorksheetKind> MakeIntegerKind();

// Runs one integer job; returns to the menu in every case.
void RunIntegerJob(Context& ctx);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_INTEGER_INTEGER_JOB_H_
