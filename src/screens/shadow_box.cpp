// SPDX-License-Identifier: MIT
#include "screens/shadow_box.h"

#include "runtime/screen_routines.h"

namespace drillsmith {
namespace {

void ShadowColours(ScreenModel& screen) { screen.SetColors(4, 0, 1); }

void RowWithShadow(ScreenModel& screen, int row, int column, const std::string& text) {
  screen.MoveCursor(row, column);
  // The line stays open so that the shadow cell lands directly after the text, at `column` plus
  // the text's length.
  ScreenPrint(screen, {text}, kKeepLine);
  ShadowColours(screen);
  ScreenPrint(screen, {" "}, kEndLine);
  // Back to the box colours, which the next row's text relies on.
  ColorBlueOnWhite(screen);
}

}  // namespace

void DrawShadowBox(ScreenModel& screen, int top, int column, int width,
                   std::initializer_list<std::string> texts) {
  const std::string blank(width, ' ');
  ColorBlueOnWhite(screen);
  screen.MoveCursor(top, column);
  ScreenPrint(screen, {blank}, kEndLine);
  int row = top + 1;
  for (const std::string& text : texts) RowWithShadow(screen, row++, column, text);
  RowWithShadow(screen, row++, column, blank);
  ShadowColours(screen);
  // With top 9, column 20, width 41 and three texts, this shadow fills row 14, columns 21 to 61,
  // ending under the shadow cells.
  screen.MoveCursor(row, column + 1);
  ScreenPrint(screen, {blank}, kEndLine);
}

}  // namespace drillsmith
