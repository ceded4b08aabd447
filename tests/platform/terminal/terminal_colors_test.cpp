// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_colors.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace drillsmith::terminal {
namespace {

// Curses colour numbers of the PC colours, written out: curses counts
// black, red, green, yellow (brown), blue, magenta, cyan, white.
constexpr int kCursesOfPc[16] = {
    0,                             // black
    4,                             // blue
    2,                             // green
    6,                             // cyan
    1,                             // red
    5,                             // magenta
    3,                             // brown
    7,                             // light grey
    8, 12, 10, 14, 9, 13, 11, 15,  // the bright eight, in the same order
};

TEST(CursesColorTest, TradesTheRedAndBlueBits) {
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(CursesColor(pc), kCursesOfPc[pc]) << "PC colour " << pc;
}

TEST(NoColorRequestedTest, OnlyASetNonEmptyValueTurnsColoursOff) {
  const struct {
    const char* value;
    bool requested;
  } kCases[] = {{nullptr, false}, {"", false}, {"1", true}, {"0", true}, {"no", true}, {" ", true}};
  for (const auto& c : kCases) {
    EXPECT_EQ(NoColorRequested(c.value), c.requested)
        << (c.value == nullptr ? "unset" : std::string("\"") + c.value + "\"");
  }
}

struct TerminalCase {
  const char* name;
  bool has_colors;
  int colors;
  int color_pairs;
  ColorMode expected;
};

// The terminals the program meets, as terminfo describes them.
TEST(PlanColorsTest, ChoosesTheRichestPlanTheTerminalHolds) {
  const TerminalCase kCases[] = {
      {"tmux-256color", true, 256, 65536, ColorMode::kSixteenColors},
      {"xterm-256color", true, 256, 65536, ColorMode::kSixteenColors},
      {"xterm-16color", true, 16, 256, ColorMode::kSixteenColors},
      {"screen", true, 8, 64, ColorMode::kEightColors},
      {"linux", true, 8, 64, ColorMode::kEightColors},
      {"16 colours but 64 pairs", true, 16, 64, ColorMode::kEightColors},
      {"too few pairs", true, 8, 16, ColorMode::kMonochrome},
      {"vt100", false, 0, 0, ColorMode::kMonochrome},
      {"colours the terminal cannot start", false, 256, 65536, ColorMode::kMonochrome},
  };
  for (const TerminalCase& c : kCases) {
    EXPECT_EQ(PlanColors(c.has_colors, c.colors, c.color_pairs).mode, c.expected) << c.name;
  }
}

// Whatever the terminal offers, every pair of the chosen plan exists there:
// numbers 1 .. color_pairs - 1 (pair 0 is the terminal's default) and
// colours below COLORS.
TEST(PlanColorsTest, EveryPlanFitsItsTerminal) {
  for (int colors : {0, 2, 8, 16, 88, 256}) {
    for (int pairs = 0; pairs <= 300; ++pairs) {
      const ColorPlan plan = PlanColors(colors > 0, colors, pairs);
      std::set<int> numbers;
      for (const PairColors& p : PairsToAllocate(plan)) {
        EXPECT_GE(p.pair, 1);
        EXPECT_LT(p.pair, pairs) << colors << " colours, " << pairs << " pairs";
        EXPECT_LT(p.foreground, colors);
        EXPECT_LT(p.background, colors);
        EXPECT_TRUE(numbers.insert(p.pair).second) << "pair " << p.pair << " allocated twice";
      }
    }
  }
}

std::map<int, PairColors> Allocated(const ColorPlan& plan) {
  std::map<int, PairColors> pairs;
  for (const PairColors& p : PairsToAllocate(plan)) pairs[p.pair] = p;
  return pairs;
}

// Under a colour plan each cell uses an allocated pair whose background is
// the cell's background and whose foreground shows the cell's foreground.
TEST(LookOfTest, SixteenColorsGiveEveryForegroundItsOwnColour) {
  const ColorPlan plan{ColorMode::kSixteenColors};
  const auto pairs = Allocated(plan);
  std::set<int> used;
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      const CellLook look = LookOf(plan, fg, bg, false);
      ASSERT_EQ(pairs.count(look.pair), 1u) << fg << " on " << bg;
      EXPECT_EQ(pairs.at(look.pair).foreground, kCursesOfPc[fg]) << fg << " on " << bg;
      EXPECT_EQ(pairs.at(look.pair).background, kCursesOfPc[bg]) << fg << " on " << bg;
      EXPECT_FALSE(look.bold || look.dim || look.reverse || look.blink || look.blank_glyph);
      used.insert(look.pair);
    }
  }
  EXPECT_EQ(used.size(), 16u * 8u) << "two colour combinations share a pair";
}

TEST(LookOfTest, EightColorsShowBrightForegroundsBold) {
  const ColorPlan plan{ColorMode::kEightColors};
  const auto pairs = Allocated(plan);
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      const CellLook look = LookOf(plan, fg, bg, false);
      ASSERT_EQ(pairs.count(look.pair), 1u) << fg << " on " << bg;
      const PairColors& p = pairs.at(look.pair);
      EXPECT_EQ(p.background, kCursesOfPc[bg]) << fg << " on " << bg;
      if (fg == bg) {
        // Only the background shows.
        EXPECT_TRUE(look.blank_glyph) << fg << " on " << bg;
      } else if (fg == 8 && bg == 0) {
        // Dark grey on black: dim light grey.
        EXPECT_EQ(p.foreground, kCursesOfPc[7]);
        EXPECT_TRUE(look.dim);
        EXPECT_FALSE(look.bold);
      } else {
        EXPECT_FALSE(look.blank_glyph) << fg << " on " << bg;
        EXPECT_EQ(p.foreground, kCursesOfPc[fg & 7]) << fg << " on " << bg;
        EXPECT_EQ(look.bold, fg >= 8) << fg << " on " << bg;
      }
    }
  }
}

TEST(LookOfTest, BlinkIsAnAttributeInEveryPlan) {
  for (ColorMode mode :
       {ColorMode::kMonochrome, ColorMode::kEightColors, ColorMode::kSixteenColors}) {
    const ColorPlan plan{mode};
    for (int fg = 0; fg < 16; ++fg) {
      const CellLook steady = LookOf(plan, fg, 1, false);
      CellLook blinking = LookOf(plan, fg, 1, true);
      EXPECT_TRUE(blinking.blink);
      blinking.blink = false;
      EXPECT_EQ(blinking, steady) << "blinking changes more than the blink, fg " << fg;
    }
  }
}

struct MonoCase {
  int fg;
  int bg;
  bool bold;
  bool reverse;
  bool blank;
};

TEST(LookOfTest, MonochromeUsesAttributesOnly) {
  const MonoCase kCases[] = {
      {15, 1, true, false, false},  // bright white on blue: the main screens
      {14, 4, true, false, false},  // yellow on red: the working box
      {0, 7, false, true, false},   // black on white: highlights, answer key
      {1, 7, false, true, false},   // blue on white: the vendor box
      {7, 0, false, false, false},  // light grey on black
      {8, 0, true, false, false},   // dark grey on black
      {0, 4, false, true, false},   // black on red
      {4, 4, false, false, true},   // red on red shows nothing but red
      {7, 7, false, true, true},    // light grey on light grey: a light cell
  };
  const ColorPlan plan{ColorMode::kMonochrome};
  EXPECT_TRUE(PairsToAllocate(plan).empty());
  for (const MonoCase& c : kCases) {
    const CellLook look = LookOf(plan, c.fg, c.bg, false);
    EXPECT_EQ(look.pair, 0) << c.fg << " on " << c.bg;
    EXPECT_EQ(look.bold, c.bold) << c.fg << " on " << c.bg;
    EXPECT_EQ(look.reverse, c.reverse) << c.fg << " on " << c.bg;
    EXPECT_EQ(look.blank_glyph, c.blank) << c.fg << " on " << c.bg;
  }
}

TEST(BorderLookTest, PaintsSpacesInTheBorderColour) {
  const ColorPlan sixteen{ColorMode::kSixteenColors};
  const ColorPlan eight{ColorMode::kEightColors};
  const auto sixteen_pairs = Allocated(sixteen);
  const auto eight_pairs = Allocated(eight);
  for (int border = 0; border < 16; ++border) {
    const CellLook rich = BorderLook(sixteen, border);
    EXPECT_TRUE(rich.blank_glyph);
    ASSERT_EQ(sixteen_pairs.count(rich.pair), 1u) << "border " << border;
    EXPECT_EQ(sixteen_pairs.at(rich.pair).background, kCursesOfPc[border]) << "border " << border;

    const CellLook poor = BorderLook(eight, border);
    EXPECT_TRUE(poor.blank_glyph);
    ASSERT_EQ(eight_pairs.count(poor.pair), 1u) << "border " << border;
    EXPECT_EQ(eight_pairs.at(poor.pair).background, kCursesOfPc[border & 7]) << "border " << border;
  }
}

}  // namespace
}  // namespace drillsmith::terminal
