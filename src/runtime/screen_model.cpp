// SPDX-License-Identifier: MIT
#include "runtime/screen_model.h"

#include <algorithm>

#include "runtime/cp437.h"
#include "runtime/fault.h"

namespace drillsmith {
namespace {

void Check(bool ok, const std::string& what) {
  if (!ok) throw RunFault(kIllegalFunctionCall, what);
}

}  // namespace

ScreenModel::ScreenModel() { cells_.fill(Cell{}); }

// The position is not checked here: row 1, column 1 is index 0 and row 25, column 80 is 24 * 80 +
// 79 = 1999, the last cell.
const Cell& ScreenModel::At(int row, int column) const {
  return cells_[(row - 1) * kColumns + (column - 1)];
}

Cell& ScreenModel::Mutable(int row, int column) {
  return cells_[(row - 1) * kColumns + (column - 1)];
}

void ScreenModel::MoveCursor(int row, int column) {
  // Checked before anything is assigned, so a refused move leaves the position and the version as
  // they were.
  Check(row >= 1 && row <= kRows && column >= 1 && column <= kColumns,
        "screen position row " + std::to_string(row) + ", column " + std::to_string(column) +
            " is off the 80x25 screen");
  row_ = row;
  column_ = column;
  ++version_;
}

void ScreenModel::MoveCursor(int row, int column, bool hide_cursor) {
  MoveCursor(row, column);
  // False leaves the visibility as it is; it does not show a hidden cursor again.
  if (hide_cursor) SetCursorVisible(false);
}

void ScreenModel::MoveToColumn(int column) { MoveCursor(row_, column); }

void ScreenModel::SetCursorVisible(bool visible) {
  cursor_visible_ = visible;
  ++version_;
}

// version_ stays as it is: new colours show only in cells written later, and writing those raises
// it. The border shows at once, so the overload that sets it does raise it.
void ScreenModel::SetColors(int foreground, int background) {
  Check(foreground >= 0 && foreground <= 31 && background >= 0 && background <= 7,
        "colours " + std::to_string(foreground) + ", " + std::to_string(background) +
            " are out of range");
  foreground_ = foreground;
  background_ = background;
}

void ScreenModel::SetColors(int foreground, int background, int border) {
  SetColors(foreground, background);
  Check(border >= 0 && border <= 15, "border colour " + std::to_string(border) + " is out of range");
  border_ = border;
  ++version_;
}

void ScreenModel::ClearScreen() {
  Cell blank;
  // The mask drops the blink flag: foreground 30 blanks with colour 14, not blinking.
  blank.foreground = static_cast<uint8_t>(foreground_ & 15);
  blank.background = static_cast<uint8_t>(background_);
  cells_.fill(blank);
  row_ = 1;
  column_ = 1;
  ++version_;
}

void ScreenModel::Put(uint8_t code) {
  // The wrap waits for the next character. The 80th leaves column_ at 81, so a full row followed
  // by EndLine ends one line, not two, and a full row 24 scrolls only then.
  if (column_ > kColumns) EndLine();
  Cell& cell = Mutable(row_, column_);
  cell.code = code;
  cell.foreground = static_cast<uint8_t>(foreground_ & 15);
  cell.background = static_cast<uint8_t>(background_);
  cell.blink = foreground_ >= 16;
  ++column_;
  ++version_;
}

void ScreenModel::EndLine() {
  // Taken before the scroll moves the row, and from all 80 columns, wherever the cursor stands.
  if (transcript_ != nullptr) {
    std::string line;
    for (int c = 1; c <= kColumns; ++c) line += static_cast<char>(At(row_, c).code);
    // On a blank row nothing is found and npos + 1 wraps to 0, so the whole text goes and an empty
    // line is kept.
    line.erase(line.find_last_not_of(' ') + 1);
    transcript_->push_back(std::move(line));
  }
  column_ = 1;
  if (row_ < kScrollRows) {
    ++row_;
  } else if (row_ == kScrollRows) {
    ScrollUp();
  }
  // Row 25 does not scroll: the position only returns to its column 1.
  ++version_;
}

void ScreenModel::ScrollUp() {
  // Rows 2 to 24 (cells 80 to 1919) move to rows 1 to 23; row 25 starts at cell 1920 and stays.
  std::copy(cells_.begin() + kColumns, cells_.begin() + kScrollRows * kColumns, cells_.begin());
  Cell blank;
  blank.foreground = static_cast<uint8_t>(foreground_ & 15);
  blank.background = static_cast<uint8_t>(background_);
  std::fill(cells_.begin() + (kScrollRows - 1) * kColumns, cells_.begin() + kScrollRows * kColumns,
            blank);
}

void ScreenModel::EraseBack() {
  if (column_ <= 1) return;
  // After a full row this goes from 81 to 80, so the last character written is the one blanked.
  --column_;
  Cell& cell = Mutable(row_, column_);
  cell.code = ' ';
  cell.foreground = static_cast<uint8_t>(foreground_ & 15);
  cell.background = static_cast<uint8_t>(background_);
  cell.blink = false;
  ++version_;
}

std::string ScreenModel::RowText(int row) const { return RowText(row, 1, kColumns); }

std::string ScreenModel::RowText(int row, int first_column, int last_column) const {
  std::string out;
  for (int c = first_column; c <= last_column; ++c) AppendUtf8(out, Cp437ToUnicode(At(row, c).code));
  return out;
}

std::string ScreenModel::ToString() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) out += RowText(r) + "\n";
  return out;
}

}  // namespace drillsmith
