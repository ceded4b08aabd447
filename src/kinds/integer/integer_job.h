// SPDX-License-Identifier: MIT
// The integer kind of worksheet (main-menu choice 2).
#ifndef DRILLSMITH_KINDS_INTEGER_INTEGER_JOB_H_
#define DRILLSMITH_KINDS_INTEGER_INTEGER_JOB_H_

#include <memory>

#include "worksheet/job.h"

namespace drillsmith {

std::unique_ptr<WorksheetKind> MakeIntegerKind();

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_INTEGER_INTEGER_JOB_H_
