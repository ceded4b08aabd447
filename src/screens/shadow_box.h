// SPDX-License-Identifier: MIT
// The boxes of the title and ordering screens: blue on white with a black
// shadow to the right and below.
#ifndef DRILLSMITH_SCREENS_SHADOW_BOX_H_
#define DRILLSMITH_SCREENS_SHADOW_BOX_H_

#include <initializer_list>
#include <string>

#include "runtime/screen_model.h"

namespace drillsmith {

// Draws a box `width` columns wide from `column`: a row of spaces on `top`,
// then one row per text (each `width` characters), each followed by a
// shadow cell, then a row of spaces framing the box below it, also with its
// shadow cell, and the bottom shadow on the next row, one column right.
// A shadow cell is a space in red on black, so it shows black.
void DrawShadowBox(ScreenModel& screen, int top, int column, int width,
                   std::initializer_list<std::string> texts);

}  // namespace drillsmith

#endif  // DRILLSMITH_SCREENS_SHADOW_BOX_H_
