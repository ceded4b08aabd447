// SPDX-License-Identifier: MIT
// How each CP437 code is drawn on the terminal.
//
// Under a UTF-8 locale every code is drawn as its Unicode glyph. Under any
// other locale a glyph the locale cannot encode would draw blank or as
// stray bytes, so such a code is drawn with the terminal's line-drawing set
// (ACS) where it has a look-alike, else with a printable ASCII stand-in. The
// choice is made once per code at start; it holds no curses state.
#ifndef DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_GLYPHS_H_
#define DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_GLYPHS_H_

#include <cstdint>

namespace drillsmith::terminal {

// The line-drawing symbols used as stand-ins.
enum class AcsSymbol {
  kNone,
  kHorizontalLine,
  kVerticalLine,
  kUpperLeftCorner,
  kUpperRightCorner,
  kLowerLeftCorner,
  kLowerRightCorner,
  kLeftTee,
  kRightTee,
  kTopTee,
  kBottomTee,
  kPlus,
  kBlock,
  kCheckerBoard,
  kBoard,
  kScanLine1,  // a line along the top of the cell: the upper half block
  kScanLine9,  // a line along the bottom: the lower half block
  kBullet,
  kDiamond,
  kDegree,
  kPlusMinus,
  kLessEqual,
  kGreaterEqual,
  kPi,
  kSterling,
  kLeftArrow,
  kRightArrow,
  kUpArrow,
  kDownArrow,
};

struct Glyph {
  enum Kind { kUnicode, kAcs, kAscii };
  Kind kind = kAscii;
  char32_t unicode = 0;              // kUnicode: the glyph
  AcsSymbol acs = AcsSymbol::kNone;  // kAcs: the line-drawing symbol
  char ascii = ' ';                  // a printable ASCII stand-in (set for kAcs and kAscii)

  bool operator==(const Glyph&) const = default;
};

// How `code` is drawn. `unicode_usable` says whether the locale encodes the
// code's Unicode glyph as one narrow character (always so under UTF-8); if
// not, the line-drawing look-alike is used, else the ASCII stand-in.
Glyph ChooseGlyph(uint8_t code, bool unicode_usable);

// The printable ASCII character drawn for `code` when neither its glyph nor
// a line-drawing symbol can be used.
char AsciiStandIn(uint8_t code);

// The line-drawing look-alike of `code`, kNone when it has none.
AcsSymbol AcsStandIn(uint8_t code);

}  // namespace drillsmith::terminal

#endif  // DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_GLYPHS_H_
