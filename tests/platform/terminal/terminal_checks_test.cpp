// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace drillsmith::terminal {
namespace {

// Checks which message TerminalRefusal gives for each kind of terminal description, comparing the
// whole text. The first flag tells whether the type has a terminfo entry and the second whether
// the cursor can be placed.
TEST(TerminalRefusalTest, SaysWhatTheTerminalLacks) {
  const struct {
    const char* name;
    TerminalDescription terminal;
    // The order of the checks shows here: vt52x lacks both abilities, yet only its missing entry
    // is named. In a quoted type, Escape and BEL each become one '?'.
    std::string refusal;
  } kCases[] = {
      {"TERM unset", {nullptr, false, false},
       "TERM is not set, so the terminal's type is not known; set it to the terminal's type "
       "(for example TERM=xterm-256color)"},
      {"TERM empty", {"", true, true},
       "TERM is not set, so the terminal's type is not known; set it to the terminal's type "
       "(for example TERM=xterm-256color)"},
      {"an unknown type", {"vt52x", false, false},
       "TERM=vt52x has no terminfo entry, so the screen cannot be drawn on it"},
      {"a type without cursor addressing", {"dumb", true, false},
       "TERM=dumb cannot place the cursor, so the 80x25 screen cannot be drawn on it"},
      {"a type holding an escape", {"x\x1b]0;t\x07", false, false},
       "TERM=x?]0;t? has no terminfo entry, so the screen cannot be drawn on it"},
      {"a usable type", {"xterm-256color", true, true}, ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(TerminalRefusal(c.terminal), c.refusal) << c.name;
}

}  // namespace
}  // namespace drillsmith::terminal
