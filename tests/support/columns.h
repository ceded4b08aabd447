// Builds expected lines from texts placed at given columns, so a golden
// line reads as "this text starts in this column" rather than as a string
// of counted spaces.
#ifndef DRILLSMITH_TESTS_SUPPORT_COLUMNS_H_
#define DRILLSMITH_TESTS_SUPPORT_COLUMNS_H_

#include <initializer_list>

#include "shell/screen_model.h"
#include <string>
#include <utility>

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

}  // namespace drillsmith::testing

#endif  // DRILLSMITH_TESTS_SUPPORT_COLUMNS_H_
