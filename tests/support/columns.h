// Builds expected lines from texts placed at given columns, so a golden
// line reads as "this text starts in this column" rather than as a string
// of counted spaces.
#ifndef DRILLSMITH_TESTS_SUPPORT_COLUMNS_H_
#define DRILLSMITH_TESTS_SUPPORT_COLUMNS_H_

#include <initializer_list>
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

}  // namespace drillsmith::testing

#endif  // DRILLSMITH_TESTS_SUPPORT_COLUMNS_H_
