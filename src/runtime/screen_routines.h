// SPDX-License-Identifier: MIT
// Small routines on the screen model: centring, printing items, the colour
// schemes and the half-block bars the screens draw.
#ifndef DRILLSMITH_RUNTIME_SCREEN_ROUTINES_H_
#define DRILLSMITH_RUNTIME_SCREEN_ROUTINES_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "runtime/print_items.h"
#include "runtime/screen_model.h"

namespace drillsmith {

// CP437 codes the program draws.
inline constexpr uint8_t kLowerHalfBlock = 220;
inline constexpr uint8_t kUpperHalfBlock = 223;
inline constexpr uint8_t kDivisionSign = 246;

// The column from which a text of `length` characters stands centred on
// the 80-column screen or printer line: 40 - floor(length / 2).
int CentringColumn(size_t length);

// Printing on the screen (see PrintItems).
void ScreenPrint(ScreenModel& screen, std::initializer_list<PrintItem> items, LineEnd end);

// Colour schemes; every one but the menu highlight also sets the border to blue.
void ColorWhiteOnBlue(ScreenModel& screen);
void ColorYellowOnBlue(ScreenModel& screen);
void ColorYellowOnRed(ScreenModel& screen);
void ColorBlueOnWhite(ScreenModel& screen);
void ColorBlackOnWhite(ScreenModel& screen);
void ColorMenuHighlight(ScreenModel& screen);

// n half-block characters at the cursor, then the line ends.
void LowerHalfBar(ScreenModel& screen, int n);
void UpperHalfBar(ScreenModel& screen, int n);

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_SCREEN_ROUTINES_H_
