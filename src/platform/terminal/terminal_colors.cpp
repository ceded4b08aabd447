// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_colors.h"

namespace drillsmith::terminal {
namespace {

constexpr int kBaseColors = 8;
constexpr int kBackgrounds = 8;

// Sixteen-colour plan: pair 1 + 8 * foreground + background for the 128
// cells, then eight pairs whose background is a bright colour, for a bright
// border around the screen.
constexpr int kSixteenCellPairs = 16 * kBackgrounds;
constexpr int kSixteenBorderBase = 1 + kSixteenCellPairs;
constexpr int kSixteenPairsNeeded = kSixteenBorderBase + 8;  // highest pair + 1

// Eight-colour plan: pair 8 * foreground + background. Black on black would
// be pair 0, which is the terminal's default and is not allocated; a black
// glyph on black does not show anyway, and dark grey on black (the only other
// cell that would need it) is shown as dim light grey. So the plan fits in
// the 64 pairs that screen and the Linux console offer.
constexpr int kEightPairsNeeded = kBaseColors * kBackgrounds;  // highest pair + 1

int SixteenPair(int foreground, int background) {
  return 1 + foreground * kBackgrounds + background;
}

int EightPair(int foreground, int background) { return foreground * kBackgrounds + background; }

CellLook MonochromeLook(int foreground, int background, bool blink) {
  CellLook look;
  look.bold = foreground >= 8;
  // Light grey backgrounds and black text on colour read as reverse video.
  look.reverse = background == 7 || (background != 0 && (foreground & 7) == 0);
  look.blink = blink;
  look.blank_glyph = foreground == background;
  return look;
}

}  // namespace

int CursesColor(int pc_color) {
  const int base = pc_color & 7;
  const int swapped = ((base & 1) << 2) | (base & 2) | ((base & 4) >> 2);
  return (pc_color & 8) | swapped;
}

bool NoColorRequested(const char* value) { return value != nullptr && value[0] != '\0'; }

ColorPlan PlanColors(bool has_colors, int colors, int color_pairs) {
  ColorPlan plan;
  if (!has_colors) return plan;
  if (colors >= 16 && color_pairs >= kSixteenPairsNeeded) {
    plan.mode = ColorMode::kSixteenColors;
  } else if (colors >= kBaseColors && color_pairs >= kEightPairsNeeded) {
    plan.mode = ColorMode::kEightColors;
  }
  return plan;
}

std::vector<PairColors> PairsToAllocate(const ColorPlan& plan) {
  std::vector<PairColors> pairs;
  switch (plan.mode) {
    case ColorMode::kMonochrome:
      break;
    case ColorMode::kSixteenColors:
      for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < kBackgrounds; ++bg) {
          pairs.push_back({SixteenPair(fg, bg), CursesColor(fg), CursesColor(bg)});
        }
      }
      for (int bright = 8; bright < 16; ++bright) {
        pairs.push_back({kSixteenBorderBase + bright - 8, CursesColor(0), CursesColor(bright)});
      }
      break;
    case ColorMode::kEightColors:
      for (int fg = 0; fg < kBaseColors; ++fg) {
        for (int bg = 0; bg < kBackgrounds; ++bg) {
          if (EightPair(fg, bg) == 0) continue;
          pairs.push_back({EightPair(fg, bg), CursesColor(fg), CursesColor(bg)});
        }
      }
      break;
  }
  return pairs;
}

CellLook LookOf(const ColorPlan& plan, int foreground, int background, bool blink) {
  foreground &= 15;
  background &= 7;
  CellLook look;
  switch (plan.mode) {
    case ColorMode::kMonochrome:
      return MonochromeLook(foreground, background, blink);
    case ColorMode::kSixteenColors:
      look.pair = SixteenPair(foreground, background);
      break;
    case ColorMode::kEightColors: {
      const int base = foreground & 7;
      const bool bright = foreground >= 8;
      if (!bright && base == background) {
        // The glyph is the colour of its background: only the background
        // shows, and light grey on it is an allocated pair.
        look.pair = EightPair(7, background);
        look.blank_glyph = true;
      } else if (bright && base == 0 && background == 0) {
        look.pair = EightPair(7, 0);
        look.dim = true;
      } else {
        look.pair = EightPair(base, background);
        look.bold = bright;
      }
      break;
    }
  }
  look.blink = blink;
  return look;
}

CellLook BorderLook(const ColorPlan& plan, int border) {
  border &= 15;
  CellLook look;
  look.blank_glyph = true;
  switch (plan.mode) {
    case ColorMode::kMonochrome:
      break;
    case ColorMode::kSixteenColors:
      look.pair = border < 8 ? SixteenPair(7, border) : kSixteenBorderBase + border - 8;
      break;
    case ColorMode::kEightColors:
      look.pair = EightPair(7, border & 7);
      break;
  }
  return look;
}

}  // namespace drillsmith::terminal
