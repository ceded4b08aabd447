// SPDX-License-Identifier: MIT
// The 80x25 colour text screen as the program sees it.
//
// Everything the program shows is drawn into this model: CP437 codes with a
// foreground (0 to 15, blinking flag apart) and background (0 to 7) colour,
// a cursor, the current colours, the border colour and cursor visibility.
// The terminal only mirrors the model, so what a test reads here is what a
// user sees. Rows 1 to 24 scroll when a line is ended on row 24; row 25
// never scrolls.
#ifndef DRILLSMITH_RUNTIME_SCREEN_MODEL_H_
#define DRILLSMITH_RUNTIME_SCREEN_MODEL_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/print_items.h"

namespace drillsmith {

struct Cell {
  uint8_t code = ' ';
  uint8_t foreground = 7;  // 0 to 15
  uint8_t background = 0;  // 0 to 7
  bool blink = false;

  bool operator==(const Cell&) const = default;
};

class ScreenModel : public PrintTarget {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kScrollRows = 24;

  ScreenModel();

  // Cell at row 1..25, column 1..80.
  const Cell& At(int row, int column) const;

  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_ > kColumns ? kColumns : column_; }
  bool CursorVisible() const { return cursor_visible_; }
  int Border() const { return border_; }
  // Current colours; the foreground includes 16 for blinking.
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }

  // Places the cursor; a row or column off the screen ends the run with
  // "Illegal function call".
  void MoveCursor(int row, int column);
  void MoveCursor(int row, int column, bool hide_cursor);
  void MoveToColumn(int column);
  void SetCursorVisible(bool visible);

  // Foreground 0 to 31 (16 and up blink), background 0 to 7, border 0 to 15.
  void SetColors(int foreground, int background);
  void SetColors(int foreground, int background, int border);

  // Fills the screen with spaces in the current colours; cursor to 1,1.
  void ClearScreen();

  // PrintTarget: the cursor is the print position.
  int Column() const override { return column_; }
  void Put(uint8_t code) override;
  void EndLine() override;

  // While `lines` is set, every line the screen ends (by EndLine or by
  // printing past column 80) is appended to it as the CP437 codes of its
  // row, trailing spaces dropped: what the screen showed, line by line, for
  // a printer. nullptr stops it.
  void KeepTranscript(std::vector<std::string>* lines) { transcript_ = lines; }

  // Backs the cursor up one column on its row and blanks the cell there
  // (line-entry editing). No effect at column 1.
  void EraseBack();

  // Texts of the screen as UTF-8, for tests and diagnostics.
  std::string RowText(int row) const;
  std::string RowText(int row, int first_column, int last_column) const;
  std::string ToString() const;

  // Grows with every change; the terminal skips frames that did not change.
  uint64_t Version() const { return version_; }

 private:
  Cell& Mutable(int row, int column);
  void ScrollUp();

  std::array<Cell, kRows * kColumns> cells_;
  int row_ = 1;
  int column_ = 1;  // kColumns + 1 after the last column was written
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  bool cursor_visible_ = true;
  uint64_t version_ = 0;
  std::vector<std::string>* transcript_ = nullptr;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_SCREEN_MODEL_H_
