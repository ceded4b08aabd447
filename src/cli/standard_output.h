// SPDX-License-Identifier: MIT
// Standard output, checked: every write to it, and its close, in the way
// a shell user expects of a command whose output goes to a file. A
// listing cut short by a full disk, or lines lost to a closed descriptor,
// end the command with exit status 1 and one line on standard error,
// never with 0.
#ifndef DRILLSMITH_CLI_STANDARD_OUTPUT_H_
#define DRILLSMITH_CLI_STANDARD_OUTPUT_H_

#include <string_view>

namespace drillsmith::cli {

// Writes `text` to standard output past stdio (after flushing what stdio
// holds), all of it or until a write fails; a failure is kept for
// FinishStandardOutput. Returns whether every byte was written.
bool WriteStandardOutput(std::string_view text);

// Flushes and closes standard output. When that, or any write before it,
// failed: says so on standard error ("drillsmith: standard output could
// not be written: REASON") and returns 1 for a `status` of 0, `status`
// itself otherwise; else returns `status`.
int FinishStandardOutput(int status);

}  // namespace drillsmith::cli

#endif  // DRILLSMITH_CLI_STANDARD_OUTPUT_H_
