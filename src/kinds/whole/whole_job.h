// SPDX-License-Identifier: MIT
// The whole-number kind of worksheet (main-menu choice 1).
#ifndef DRILLSMITH_KINDS_WHOLE_WHOLE_JOB_H_
#define DRILLSMITH_KINDS_WHOLE_WHOLE_JOB_H_

#include <memory>

#include "worksheet/job.h"

namespace drillsmith {

std::unique_ptr<WorksheetKind> MakeWholeNumberKind();

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_WHOLE_WHOLE_JOB_H_
