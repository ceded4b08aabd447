// SPDX-License-Identifier: MIT
// The fraction worksheet job (main-menu choice 4).
#ifndef DRILLSMITH_KINDS_FRACTION_FRACTION_JOB_H_
#define DRILLSMITH_KINDS_FRACTION_FRACTION_JOB_H_

#include <memory>

#include "runtime/context.h"
#include "worksheet/job.h"

namespace drillsmith {

// The fraction kind, for the job skeleton.
std::unique_ptr<WorksheetKind> MakeFractionKind();

// Runs one fraction job; returns to the menu in every case.
void RunFractionJob(Context& ctx);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_FRACTION_FRACTION_JOB_H_
