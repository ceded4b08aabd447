// SPDX-License-Identifier: MIT
// Where the 80x25 screen sits in a terminal window of any size.
//
// A window at least 80x25 shows the screen centred, with the rest painted in
// the border colour. A smaller window cannot show it: it shows a message
// asking for a larger window instead, and the screen returns as soon as the
// window is large enough.
#ifndef DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_LAYOUT_H_
#define DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_LAYOUT_H_

#include <string>
#include <vector>

namespace drillsmith::terminal {

struct Layout {
  bool fits = false;
  int top = 0;   // window row of screen row 1 (0-based)
  int left = 0;  // window column of screen column 1 (0-based)

  bool operator==(const Layout&) const = default;
};

Layout LayoutFor(int window_rows, int window_columns);

// The lines shown in a window too small for the screen, each at most
// `window_columns` wide and at most `window_rows` of them. They name the
// size needed and the current size.
std::vector<std::string> TooSmallMessage(int window_rows, int window_columns);

}  // namespace drillsmith::terminal

#endif  // DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_LAYOUT_H_
