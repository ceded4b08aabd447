// SPDX-License-Identifier: MIT
// The decimal kind of worksheet (main-menu choice 3).
#ifndef DRILLSMITH_KINDS_DECIMAL_DECIMAL_JOB_H_
#define DRILLSMITH_KINDS_DECIMAL_DECIMAL_JOB_H_

#include <memory>
#include <string_view>

#include "worksheet/job.h"

namespace drillsmith {

// The date lines of decimal sheets (79 characters each): Add and Subtract,
// then Multiply and Divide, which has one space less before "UNIT" and one
// underscore more after "NAME".
inline constexpr std::string_view kDecimalSumDateLine =
    "DATE ___/___/___ PERIOD ____  UNIT______________  NAME ________________________";
inline constexpr std::string_view kDecimalProductDateLine =
    "DATE ___/___/___ PERIOD ____ UNIT______________  NAME _________________________";

std::unique_ptr<WorksheetKind> MakeDecimalKind();

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_DECIMAL_DECIMAL_JOB_H_
