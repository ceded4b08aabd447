// SPDX-License-Identifier: MIT
// How the 16-colour PC text palette is shown with the colour pairs a
// terminal offers.
//
// The screen model speaks PC colour numbers (black, blue, green, cyan, red,
// magenta, brown, light grey, then the bright eight); curses numbers the
// same eight colours in another order. Terminals differ in what they offer:
// 16 colours and thousands of pairs (tmux, xterm-256color), 8 colours and 64
// pairs (screen, linux), or no colour at all. This module picks a plan for
// the terminal at hand and says, for every cell, which pair and attributes
// show it. It holds no curses state, so it is tested without a terminal.
#ifndef DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_COLORS_H_
#define DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_COLORS_H_

#include <vector>

namespace drillsmith::terminal {

// Curses colour number of a PC colour 0 to 15: bits 0 (blue) and 2 (red)
// trade places; the bright eight keep their +8.
int CursesColor(int pc_color);

enum class ColorMode {
  kMonochrome,     // attributes only: bold, reverse, blink
  kEightColors,    // 8 colours, bright foregrounds shown bold
  kSixteenColors,  // 16 colours, every foreground its own colour
};

struct ColorPlan {
  ColorMode mode = ColorMode::kMonochrome;
};

// Whether the user asks for no colour: NO_COLOR is set and not empty
// (the no-color.org convention). `value` is its value, null when it is not
// set. The screens are then drawn with the monochrome plan, as on a
// terminal without colours: the same texts at the same places, the
// highlights in bold and reverse video.
bool NoColorRequested(const char* value);

// Chooses the best plan the terminal can hold. Pairs are allocated once at
// start and never change, so a plan is only chosen if all its pairs fit in
// 1 .. color_pairs - 1 (pair 0 holds the terminal's default colours, which
// the program never relies on).
ColorPlan PlanColors(bool has_colors, int colors, int color_pairs);

// One colour pair to allocate: its number and curses colours.
struct PairColors {
  int pair;
  int foreground;
  int background;

  bool operator==(const PairColors&) const = default;
};

// Every pair the plan uses, allocated once before the first frame.
std::vector<PairColors> PairsToAllocate(const ColorPlan& plan);

// How one cell is drawn.
struct CellLook {
  int pair = 0;  // 0 under the monochrome plan
  bool bold = false;
  bool dim = false;
  bool reverse = false;
  bool blink = false;
  bool blank_glyph = false;  // the glyph would not show: draw a space

  bool operator==(const CellLook&) const = default;
};

// Look of a cell with PC foreground 0 to 15 and background 0 to 7.
CellLook LookOf(const ColorPlan& plan, int foreground, int background, bool blink);

// Look of the spaces around the 80x25 screen in the border colour 0 to 15.
CellLook BorderLook(const ColorPlan& plan, int border);

}  // namespace drillsmith::terminal

#endif  // DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_COLORS_H_
