// SPDX-License-Identifier: MIT
// Builds expected lines from texts placed at given columns, so a golden
// line reads as "this text starts in this column" rather than as a string
// of counted spaces.
#ifndef DRILLSMITH_TESTS_SUPPORT_COLUMNS_H_
#define DRILLSMITH_TESTS_SUPPORT_COLUMNS_H_

#include <initializer_list>
#include <set>
#include <string>
#include <utility>

#include "runtime/screen_model.h"

namespace drillsmith::testing {

inline std::string At(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string line;
  for (const auto& [column, text] : pieces) {
    if (static_cast<int>(line.size()) < column - 1) line.resize(column - 1, ' ');
    line.replace(column - 1, text.size(), text);
  }
  return line;
}

// A screen row: the text padded with spaces to 80 columns.
inline std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// A screen row as its CP437 codes, to compare with expected rows that
// hold the screen's own characters (half blocks as '\xdc' and '\xdf').
inline std::string Codes(const ScreenModel& screen, int row) {
  std::string codes;
  for (int c = 1; c <= ScreenModel::kColumns; ++c) codes += static_cast<char>(screen.At(row, c).code);
  return codes;
}

// The (foreground, background) pairs of a row's columns first to last, to
// compare with one of the colour schemes below.
using ColourSet = std::set<std::pair<int, int>>;
inline const ColourSet kWhiteOnBlue = {{15, 1}};
inline const ColourSet kYellowOnBlue = {{14, 1}};
inline const ColourSet kYellowOnRed = {{14, 4}};
inline const ColourSet kBlackOnWhite = {{0, 7}};
inline const ColourSet kBlackOnBlack = {{0, 0}};

inline ColourSet Colours(const ScreenModel& screen, int row, int first, int last) {
  ColourSet colours;
  for (int c = first; c <= last; ++c) {
    colours.insert({screen.At(row, c).foreground, screen.At(row, c).background});
  }
  return colours;
}

// n upper or lower half blocks, as the bars' CP437 codes.
inline std::string Upper(int n) { return std::string(n, '\xdf'); }
inline std::string Lower(int n) { return std::string(n, '\xdc'); }

}  // namespace drillsmith::testing

#endif  // DRILLSMITH_TESTS_SUPPORT_COLUMNS_H_
