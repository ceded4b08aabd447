// The decimal worksheet job (main-menu choice 3).
//
// One kind with two halves: Add and Subtract work in single precision on
// the operation bar's screen; Multiply and Divide clear the screen for
// their own title line and work in double precision with their own
// problems, formats and (for Divide) a long-division sheet without page
// breaks. Both halves ask the decimal parameter screen: decimal places,
// the digits of each number, the count.
#ifndef DRILLSMITH_KINDS_DECIMAL_DECIMAL_JOB_H_
#define DRILLSMITH_KINDS_DECIMAL_DECIMAL_JOB_H_

#include <memory>
#include <string_view>

#include "shell/context.h"
#include "worksheet/job.h"

namespace drillsmith {

// The date lines of decimal sheets (79 characters each): Add and Subtract,
// then Multiply and Divide, which has one space less before "UNIT" and one
// underscore more after "NAME".
inline constexpr std::string_view kDecimalSumDateLine =
    "DATE ___/___/___ PERIOD ____  UNIT______________  NAME ________________________";
inline constexpr std::string_view kDecimalProductDateLine =
    "DATE ___/___/___ PERIOD ____ UNIT______________  NAME _________________________";

// The decimal kind, for the job skeleton.
std::unique_ptr<WorksheetKind> MakeDecimalKind();

// Runs one decimal job; returns to the menu in every case.
void RunDecimalJob(Context& ctx);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_DECIMAL_DECIMAL_JOB_H_
