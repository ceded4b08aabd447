// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_checks.h"

// term.h names every terminfo capability as a macro (columns, lines, ...):
// it is included here only, where nothing else can meet those names.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

#include "runtime/outside_text.h"

namespace drillsmith::terminal {

TerminalDescription DescribeTerminal() {
  TerminalDescription description;
  description.term = std::getenv("TERM");
  if (description.term == nullptr || description.term[0] == '\0') return description;
  // With a place for the outcome, setupterm reports a missing entry there
  // instead of printing a message.
  int outcome = 0;
  if (setupterm(description.term, STDOUT_FILENO, &outcome) != OK) return description;
  description.has_entry = true;
  const char* address = tigetstr("cup");
  description.can_address_cursor = address != nullptr &&
                                   address != reinterpret_cast<const char*>(-1) &&
                                   address[0] != '\0';
  // The entry was only read to look: curses reads its own when it starts.
  del_curterm(cur_term);
  return description;
}

std::string TerminalRefusal(const TerminalDescription& terminal) {
  if (terminal.term == nullptr || terminal.term[0] == '\0') {
    return "TERM is not set, so the terminal's type is not known; set it to the "
           "terminal's type (for example TERM=xterm-256color)";
  }
  const std::string type = "TERM=" + ShownText(terminal.term, 64);
  if (!terminal.has_entry) {
    return type + " has no terminfo entry, so the screen cannot be drawn on it";
  }
  if (!terminal.can_address_cursor) {
    return type + " cannot place the cursor, so the 80x25 screen cannot be drawn on it";
  }
  return "";
}

}  // namespace drillsmith::terminal
