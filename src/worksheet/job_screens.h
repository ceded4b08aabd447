// SPDX-License-Identifier: MIT
// The small screens that frame every worksheet job: the operation bar on
// row 1, the red progress box, the printer prompt with the time taken and
// the status lines on row 23. None of them waits for a key.
#ifndef DRILLSMITH_WORKSHEET_JOB_SCREENS_H_
#define DRILLSMITH_WORKSHEET_JOB_SCREENS_H_

#include <cstdint>
#include <string_view>

#include "runtime/context.h"

namespace drillsmith {

enum class StatusMessage { kWorksheet, kAnswerKey, kReturning };

// Row 1: the operations in yellow on red and the kind name in black on white.
void OperationBar(ScreenModel& screen, std::string_view kind_name);

// Rows 14 to 19, columns 20 to 58 in red with a blinking " WORKING... ".
void WorkingBox(ScreenModel& screen);

// The printer prompt over the progress box, with the seconds since
// `start_seconds` (counted across midnight).
void PrinterPrompt(Context& ctx, int32_t start_seconds);

// One of the three 79-character status lines on row 23, from `column`
// (1 for every job but one); the cursor is hidden and ends at row 24,
// column 1.
void StatusLine(ScreenModel& screen, StatusMessage message, int column = 1);

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_JOB_SCREENS_H_
