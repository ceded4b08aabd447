// SPDX-License-Identifier: MIT
// Whether the terminal the program was started in can show the screen,
// decided before anything is written to it.
//
// The screen needs a terminal type (TERM), a terminfo entry describing it
// and, in that entry, cursor addressing (the "cup" capability): without it
// the 80x25 screen cannot be placed. A terminal that lacks any of these is
// refused with a message saying what it lacks, and the terminal is left
// untouched.
#ifndef DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_CHECKS_H_
#define DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_CHECKS_H_

#include <string>

namespace drillsmith::terminal {

// What terminfo says of the terminal type `term` (null when TERM is not
// in the environment).
struct TerminalDescription {
  const char* term = nullptr;
  bool has_entry = false;            // terminfo has an entry for it
  bool can_address_cursor = false;   // the entry has cursor addressing
};

// The terminal the program runs in: TERM from the environment and, when
// set, its terminfo entry read for the terminal on standard output.
// Writes nothing to the terminal.
TerminalDescription DescribeTerminal();

// Why the screen cannot be shown on that terminal, or "" when it can:
// «TERM is not set ...», «TERM=vt52x has no terminfo entry ...»,
// «TERM=dumb cannot place the cursor ...». The type is shown with its
// control characters as "?".
std::string TerminalRefusal(const TerminalDescription& terminal);

}  // namespace drillsmith::terminal

#endif  // DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_CHECKS_H_
