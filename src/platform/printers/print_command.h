// SPDX-License-Identifier: MIT
// Running the print command: a program and its arguments, exactly as the
// site's settings name them, with a document on its standard input.
//
// The command is started without a shell (the program is looked up on
// PATH, the arguments are passed as they are), with its standard output
// kept for the caller (lp says its request id there) and its standard
// error kept for the fault message, so that nothing it says lands on the
// program's screen. The document goes into a
// pipe in short slices: between them WaitOptions::while_waiting is called,
// so the break key and stop signals work while the command takes its time
// (a break stops the command). The command runs in a process group of its
// own; stopping it (a break, a timeout) ends the whole group, whatever the
// command started included: SIGTERM, then SIGKILL after a grace of two
// seconds at most. Every way the command can fail is a "Device timeout"
// that says which it was:
//   - it cannot be started (not found, not executable);
//   - it exits with a status other than 0, or is ended by a signal (the
//     first line it wrote to standard error is quoted);
//   - it stops taking the document, or does not finish, for
//     WaitOptions::timeout (it is then stopped).
// A command that has taken the whole document has it: HandToPrintCommand
// tells the caller so even when the command is stopped before it exits
// (a break, or it does not finish in time), so that a document the queue
// may hold is never offered again as if it had not been given.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_PRINT_COMMAND_H_
#define DRILLSMITH_PLATFORM_PRINTERS_PRINT_COMMAND_H_

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printers/printed_sheet.h"

namespace drillsmith {

// How much of the command's standard output is kept.
inline constexpr size_t kKeptOutputBytes = 4096;

// Runs `command` (program first) with `input` on its standard input and
// returns once it has taken all of it and exited with status 0, with the
// first kKeptOutputBytes of what it wrote to standard output; throws a
// RunFault otherwise.
std::string RunPrintCommand(const std::vector<std::string>& command, std::string_view input,
                            const WaitOptions& waits);
// The same with the whole of the file open on `input_fd` (read from its
// start; its own offset is left alone) as the input: a large document
// need not be in memory.
std::string RunPrintCommand(const std::vector<std::string>& command, int input_fd,
                            const WaitOptions& waits);

// What became of a command that took the whole document.
struct PrintCommandOutcome {
  // The first kKeptOutputBytes of what it wrote to standard output.
  std::string output;
  // It wrote more than kKeptOutputBytes: the rest is not in `output`.
  bool output_cut = false;
  // Set when it was stopped after it had taken the whole document but
  // before it exited: what stopped it (BreakRequested, or the "Device
  // timeout" of a command that did not finish). Whether it queued the
  // document is not known then, unless its output says so.
  std::exception_ptr stopped;
};

// Runs `command` as RunPrintCommand does, but once the command has taken
// the whole document a break or a timeout that stops it is not thrown: it
// is returned in `stopped`. Throws as RunPrintCommand does otherwise (a
// command that cannot be run, exits with a status other than 0, or is
// stopped before it took the whole document).
PrintCommandOutcome HandToPrintCommand(const std::vector<std::string>& command,
                                       std::string_view input, const WaitOptions& waits);
PrintCommandOutcome HandToPrintCommand(const std::vector<std::string>& command, int input_fd,
                                       const WaitOptions& waits);

// The command as a shell would need it typed: words joined by spaces, a
// word with spaces or other special characters in single quotes.
std::string CommandText(const std::vector<std::string>& command);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_PRINT_COMMAND_H_
