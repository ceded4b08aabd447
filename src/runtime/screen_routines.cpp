// SPDX-License-Identifier: MIT
#include "runtime/screen_routines.h"

#include <algorithm>
#include <string>

namespace drillsmith {

// Length 5 gives column 38 and fills 38 to 42. Length 79 gives column 1; 80 gives 0, which
// MoveCursor refuses.
int CentringColumn(size_t length) { return 40 - static_cast<int>(length / 2); }

void ScreenPrint(ScreenModel& screen, std::initializer_list<PrintItem> items, LineEnd end) {
  PrintItems(screen, items, end);
}

void ColorWhiteOnBlue(ScreenModel& screen) { screen.SetColors(15, 1, 1); }
void ColorYellowOnBlue(ScreenModel& screen) { screen.SetColors(14, 1, 1); }
void ColorYellowOnRed(ScreenModel& screen) { screen.SetColors(14, 4, 1); }
void ColorBlueOnWhite(ScreenModel& screen) { screen.SetColors(1, 7, 1); }
void ColorBlackOnWhite(ScreenModel& screen) { screen.SetColors(0, 7, 1); }
// Without a border argument the border keeps the colour of the scheme set before.
void ColorMenuHighlight(ScreenModel& screen) { screen.SetColors(0, 7); }

void LowerHalfBar(ScreenModel& screen, int n) {
  // std::max turns a negative n into an empty bar; converted to the string's unsigned length, it
  // would be a huge count.
  ScreenPrint(screen, {std::string(std::max(n, 0), static_cast<char>(kLowerHalfBlock))}, kEndLine);
}

void UpperHalfBar(ScreenModel& screen, int n) {
  ScreenPrint(screen, {std::string(std::max(n, 0), static_cast<char>(kUpperHalfBlock))}, kEndLine);
}

}  // namespace drillsmith
