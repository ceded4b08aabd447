// SPDX-License-Identifier: MIT
// Screen colours as letters, one per cell, so a row's colours read as one
// string that a test compares with EXPECT_EQ and a golden file shows
// under the row's characters.
#ifndef DRILLSMITH_TESTS_SUPPORT_SCREEN_LETTERS_H_
#define DRILLSMITH_TESTS_SUPPORT_SCREEN_LETTERS_H_

#include <initializer_list>
#include <string>
#include <tuple>

#include "runtime/screen_model.h"

namespace drillsmith::testing {

// One letter per colour pair the screens use:
//   y yellow on blue     w bright white on blue   r yellow on red
//   b blue on white      k black on white         g dark grey on white
//   s red on black (a shadow cell, shows black)   z black on black
//   u black on blue (a shadow on the blue screen) e bright white on green
//   R blinking yellow on red   M blinking yellow on magenta
//   E blinking bright white on green              . never drawn
// Anything else shows as '?'.
inline char ColourLetter(const Cell& cell) {
  struct Entry {
    int foreground, background;
    bool blink;
    char letter;
  };
  static constexpr Entry kLegend[] = {
      {14, 1, false, 'y'}, {15, 1, false, 'w'}, {14, 4, false, 'r'}, {1, 7, false, 'b'},
      {0, 7, false, 'k'},  {8, 7, false, 'g'},  {4, 0, false, 's'},  {0, 0, false, 'z'},
      {0, 1, false, 'u'},  {15, 2, false, 'e'}, {14, 4, true, 'R'},  {14, 5, true, 'M'},
      {15, 2, true, 'E'},  {7, 0, false, '.'},
  };
  for (const Entry& e : kLegend) {
    if (cell.foreground == e.foreground && cell.background == e.background &&
        cell.blink == e.blink) {
      return e.letter;
    }
  }
  return '?';
}

inline std::string ColourRow(const ScreenModel& screen, int row) {
  std::string letters;
  for (int c = 1; c <= ScreenModel::kColumns; ++c) letters += ColourLetter(screen.At(row, c));
  return letters;
}

// An 80-letter colour row: `base` everywhere, then each span (first column,
// last column, letter) painted over it.
inline std::string Paint(char base, std::initializer_list<std::tuple<int, int, char>> spans = {}) {
  std::string letters(ScreenModel::kColumns, base);
  for (const auto& [first, last, letter] : spans) {
    for (int c = first; c <= last; ++c) letters[c - 1] = letter;
  }
  return letters;
}

}  // namespace drillsmith::testing

#endif  // DRILLSMITH_TESTS_SUPPORT_SCREEN_LETTERS_H_
