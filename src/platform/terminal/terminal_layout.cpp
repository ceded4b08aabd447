// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_layout.h"

#include <sstream>

#include "runtime/screen_model.h"

namespace drillsmith::terminal {
namespace {

// Breaks `text` into lines of at most `width` characters at spaces; a word
// longer than the width is cut.
void Wrap(const std::string& text, int width, std::vector<std::string>& lines) {
  // Needs a width of at least 1: with 0 the cutting loop below would never shorten the word. Runs
  // of spaces collapse, since >> skips them.
  std::istringstream words(text);
  std::string word;
  std::string line;
  while (words >> word) {
    while (static_cast<int>(word.size()) > width) {
      // The pending line goes out first so that the text stays in order. At width 5, "abcdefghijkl
      // mn" becomes "abcde", "fghij" and "kl mn": the tail of a cut word can share its line.
      if (!line.empty()) {
        lines.push_back(line);
        line.clear();
      }
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (word.empty()) continue;
    if (line.empty()) {
      line = word;
    } else if (static_cast<int>(line.size() + 1 + word.size()) <= width) {
      line += ' ';
      line += word;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(line);
}

}  // namespace

Layout LayoutFor(int window_rows, int window_columns) {
  Layout layout;
  if (window_rows < ScreenModel::kRows || window_columns < ScreenModel::kColumns) return layout;
  layout.fits = true;
  // An odd spare row goes below the screen: 30 rows leave 5, so top is 2 and 3 rows remain
  // underneath. Columns work the same way.
  layout.top = (window_rows - ScreenModel::kRows) / 2;
  layout.left = (window_columns - ScreenModel::kColumns) / 2;
  return layout;
}

std::vector<std::string> TooSmallMessage(int window_rows, int window_columns) {
  std::vector<std::string> lines;
  // Also guards Wrap, which relies on a positive width.
  if (window_rows <= 0 || window_columns <= 0) return lines;
  const std::string needed = "Drillsmith needs a window of at least " +
                             std::to_string(ScreenModel::kColumns) + "x" +
                             std::to_string(ScreenModel::kRows) + " (columns x rows).";
  const std::string current =
      "This window is " + std::to_string(window_columns) + "x" + std::to_string(window_rows) + ".";
  const std::string advice = "Enlarge it to carry on.";
  Wrap(needed, window_columns, lines);
  Wrap(current, window_columns, lines);
  Wrap(advice, window_columns, lines);
  // Lines are dropped from the end, so the advice goes first and the size needed is kept longest.
  if (static_cast<int>(lines.size()) > window_rows) lines.resize(window_rows);
  return lines;
}

}  // namespace drillsmith::terminal
