// SPDX-License-Identifier: MIT
// Helpers for the front-screen and job-screen tests: colour rows as letters
// (from support/screen_letters.h) so a row's colours read as one golden
// string, whole-screen snapshots, rows built from placed texts.
#ifndef DRILLSMITH_TESTS_SCREENS_SCREEN_CHECKS_H_
#define DRILLSMITH_TESTS_SCREENS_SCREEN_CHECKS_H_

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/cp437.h"
#include "runtime/screen_model.h"
#include "support/fakes.h"
#include "support/screen_letters.h"

namespace drillsmith::screens_test {

using testing::ColourLetter;
using testing::ColourRow;
using testing::Paint;

// Everything a user can see: the cells and the cursor.
struct ScreenSnapshot {
  std::vector<Cell> cells;
  int cursor_row = 0;
  int cursor_column = 0;
  bool cursor_visible = false;

  bool operator==(const ScreenSnapshot&) const = default;
};

// Shows a snapshot as text rows with their colour rows under them.
inline void PrintTo(const ScreenSnapshot& shot, std::ostream* out) {
  *out << "cursor " << shot.cursor_row << "," << shot.cursor_column
       << (shot.cursor_visible ? " shown" : " hidden") << "\n";
  for (int r = 0; r < ScreenModel::kRows; ++r) {
    std::string text;
    std::string colours;
    for (int c = 0; c < ScreenModel::kColumns; ++c) {
      const Cell& cell = shot.cells[r * ScreenModel::kColumns + c];
      AppendUtf8(text, Cp437ToUnicode(cell.code));
      colours += ColourLetter(cell);
    }
    *out << text << "\n" << colours << "\n";
  }
}

inline ScreenSnapshot Snapshot(const ScreenModel& screen) {
  ScreenSnapshot shot;
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    for (int c = 1; c <= ScreenModel::kColumns; ++c) shot.cells.push_back(screen.At(r, c));
  }
  shot.cursor_row = screen.CursorRow();
  shot.cursor_column = screen.CursorColumn();
  shot.cursor_visible = screen.CursorVisible();
  return shot;
}

// A screen row as RowText shows it: UTF-8 texts placed at their columns
// (counted in characters), spaces elsewhere, 80 columns in all.
inline std::string ScreenRow(std::initializer_list<std::pair<int, std::string_view>> pieces = {}) {
  std::string cells(ScreenModel::kColumns, ' ');
  for (const auto& [column, text] : pieces) {
    const std::string cp437 = Utf8ToCp437(text);
    cells.replace(column - 1, cp437.size(), cp437);
  }
  cells.resize(ScreenModel::kColumns, ' ');
  return Cp437ToUtf8(cells);
}

// A row of n copies of a UTF-8 text (for rows of half blocks: "▀", "▄").
inline std::string Repeat(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

}  // namespace drillsmith::screens_test

#endif  // DRILLSMITH_TESTS_SCREENS_SCREEN_CHECKS_H_
