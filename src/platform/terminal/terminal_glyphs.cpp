// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_glyphs.h"

#include <array>

#include "runtime/cp437.h"

namespace drillsmith::terminal {
namespace {

// ASCII stand-ins for the codes outside 32 to 126: the symbol's nearest
// printable look-alike, or the base letter of an accented one. Double box
// lines fall back to the same characters as single ones.
constexpr std::array<char, 32> kLowStandIns = {
    ' ', 'o', 'o', 'v', '+', '*', '*', '.',  // 00: blank, faces, suits, bullet
    '#', 'o', '#', 'o', '+', 'd', 'd', '*',  // 08: inverse bullet, circles, notes, sun
    '>', '<', '|', '!', 'P', 'S', '_', '|',  // 10: pointers, arrows, pilcrow, section
    '^', 'v', '>', '<', 'L', '-', '^', 'v',  // 18: arrows, right angle, triangles
};

// Indexed by code minus 0x80, so a character's position is its meaning: inserting or dropping one
// shifts every later code. The array type rejects an extra entry at compile time, but a missing
// one would silently leave a null character at the end.
constexpr std::array<char, 128> kHighStandIns = {
    'C',  'u', 'e', 'a', 'a', 'a', 'a', 'c',  // 80
    'e',  'e', 'e', 'i', 'i', 'i', 'A', 'A',  // 88
    'E',  'a', 'A', 'o', 'o', 'o', 'u', 'u',  // 90
    'y',  'O', 'U', 'c', 'L', 'Y', 'P', 'f',  // 98
    'a',  'i', 'o', 'u', 'n', 'N', 'a', 'o',  // A0
    '?',  '-', '-', '%', '%', '!', '<', '>',  // A8
    ':',  ':', '#', '|', '+', '+', '+', '+',  // B0: shades, box lines
    '+',  '+', '|', '+', '+', '+', '+', '+',  // B8
    '+',  '+', '+', '+', '-', '+', '+', '+',  // C0
    '+',  '+', '+', '+', '+', '=', '+', '+',  // C8
    '+',  '+', '+', '+', '+', '+', '+', '+',  // D0
    '+',  '+', '+', '#', '_', '#', '#', '-',  // D8: blocks and half blocks
    'a',  'B', 'G', 'p', 'S', 's', 'u', 't',  // E0: Greek
    'F',  'O', 'O', 'd', '8', 'f', 'e', 'n',  // E8
    '=',  '#', '>', '<', '(', ')', '/', '~',  // F0: maths, the division sign
    '\'', '.', '.', 'v', 'n', '2', '#', ' ',  // F8
};

// Pairs one code page byte with the line-drawing symbol that replaces it when Unicode cannot be
// used.
struct AcsEntry {
  uint8_t code;
  AcsSymbol acs;
};

// Codes not listed here have no symbol and are drawn from the ASCII tables instead. Several codes
// may share a symbol: 0xB3 and 0xBA both give the vertical line, so single and double boxes look
// alike. The half blocks 0xDC and 0xDF become the lowest and highest scan lines, while 0xDD and
// 0xDE become full blocks.
constexpr AcsEntry kAcsStandIns[] = {
    {0x04, AcsSymbol::kDiamond},
    {0x07, AcsSymbol::kBullet},
    {0x10, AcsSymbol::kRightArrow},
    {0x11, AcsSymbol::kLeftArrow},
    {0x18, AcsSymbol::kUpArrow},
    {0x19, AcsSymbol::kDownArrow},
    {0x1A, AcsSymbol::kRightArrow},
    {0x1B, AcsSymbol::kLeftArrow},
    {0x1C, AcsSymbol::kLowerLeftCorner},
    {0x1E, AcsSymbol::kUpArrow},
    {0x1F, AcsSymbol::kDownArrow},
    {0x9C, AcsSymbol::kSterling},
    {0xB0, AcsSymbol::kCheckerBoard},
    {0xB1, AcsSymbol::kCheckerBoard},
    {0xB2, AcsSymbol::kBoard},
    {0xB3, AcsSymbol::kVerticalLine},
    {0xB4, AcsSymbol::kRightTee},
    {0xB5, AcsSymbol::kRightTee},
    {0xB6, AcsSymbol::kRightTee},
    {0xB7, AcsSymbol::kUpperRightCorner},
    {0xB8, AcsSymbol::kUpperRightCorner},
    {0xB9, AcsSymbol::kRightTee},
    {0xBA, AcsSymbol::kVerticalLine},
    {0xBB, AcsSymbol::kUpperRightCorner},
    {0xBC, AcsSymbol::kLowerRightCorner},
    {0xBD, AcsSymbol::kLowerRightCorner},
    {0xBE, AcsSymbol::kLowerRightCorner},
    {0xBF, AcsSymbol::kUpperRightCorner},
    {0xC0, AcsSymbol::kLowerLeftCorner},
    {0xC1, AcsSymbol::kBottomTee},
    {0xC2, AcsSymbol::kTopTee},
    {0xC3, AcsSymbol::kLeftTee},
    {0xC4, AcsSymbol::kHorizontalLine},
    {0xC5, AcsSymbol::kPlus},
    {0xC6, AcsSymbol::kLeftTee},
    {0xC7, AcsSymbol::kLeftTee},
    {0xC8, AcsSymbol::kLowerLeftCorner},
    {0xC9, AcsSymbol::kUpperLeftCorner},
    {0xCA, AcsSymbol::kBottomTee},
    {0xCB, AcsSymbol::kTopTee},
    {0xCC, AcsSymbol::kLeftTee},
    {0xCD, AcsSymbol::kHorizontalLine},
    {0xCE, AcsSymbol::kPlus},
    {0xCF, AcsSymbol::kBottomTee},
    {0xD0, AcsSymbol::kBottomTee},
    {0xD1, AcsSymbol::kTopTee},
    {0xD2, AcsSymbol::kTopTee},
    {0xD3, AcsSymbol::kLowerLeftCorner},
    {0xD4, AcsSymbol::kLowerLeftCorner},
    {0xD5, AcsSymbol::kUpperLeftCorner},
    {0xD6, AcsSymbol::kUpperLeftCorner},
    {0xD7, AcsSymbol::kPlus},
    {0xD8, AcsSymbol::kPlus},
    {0xD9, AcsSymbol::kLowerRightCorner},
    {0xDA, AcsSymbol::kUpperLeftCorner},
    {0xDB, AcsSymbol::kBlock},
    {0xDC, AcsSymbol::kScanLine9},
    {0xDD, AcsSymbol::kBlock},
    {0xDE, AcsSymbol::kBlock},
    {0xDF, AcsSymbol::kScanLine1},
    {0xE3, AcsSymbol::kPi},
    {0xF1, AcsSymbol::kPlusMinus},
    {0xF2, AcsSymbol::kGreaterEqual},
    {0xF3, AcsSymbol::kLessEqual},
    {0xF8, AcsSymbol::kDegree},
    {0xF9, AcsSymbol::kBullet},
    {0xFE, AcsSymbol::kBlock},
};

}  // namespace

// Covers all 256 codes and always returns a printable character, so a control byte in the screen
// model never comes out as one. For example, 0xE1 is entry 0xE1 - 0x80 = 97 of the high table,
// 'B'.
char AsciiStandIn(uint8_t code) {
  if (code < 0x20) return kLowStandIns[code];
  // Must come before the next test, which would return 0x7F unchanged, and that is the DEL control
  // character.
  if (code == 0x7F) return '^';  // the house
  if (code < 0x80) return static_cast<char>(code);
  return kHighStandIns[code - 0x80];
}

// A linear search, so the table's order does not matter for finding a code; if a code were listed
// twice, the first entry would win.
AcsSymbol AcsStandIn(uint8_t code) {
  for (const AcsEntry& entry : kAcsStandIns) {
    if (entry.code == code) return entry.acs;
  }
  return AcsSymbol::kNone;
}

// Unicode is preferred, then a line-drawing symbol, then ASCII. Without Unicode, 0xC9 gives kAcs
// with the upper left corner and '+', while 0x41 has no symbol and gives kAscii with 'A'.
Glyph ChooseGlyph(uint8_t code, bool unicode_usable) {
  Glyph glyph;
  if (unicode_usable) {
    glyph.kind = Glyph::kUnicode;
    glyph.unicode = Cp437ToUnicode(code);
    // The acs and ascii fields keep their defaults here, so only the unicode field is meaningful
    // for this kind.
    return glyph;
  }
  glyph.acs = AcsStandIn(code);
  glyph.kind = glyph.acs == AcsSymbol::kNone ? Glyph::kAscii : Glyph::kAcs;
  // Filled in for kAcs as well, so a glyph of either kind carries a plain character.
  glyph.ascii = AsciiStandIn(code);
  return glyph;
}

}  // namespace drillsmith::terminal
