// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include "runtime/cp437.h"

namespace drillsmith::terminal {
namespace {

TEST(ChooseGlyphTest, UsableGlyphsAreDrawnAsUnicode) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int code = 0; code < 256; ++code) {
    const Glyph glyph = ChooseGlyph(static_cast<uint8_t>(code), true);
    EXPECT_EQ(glyph.kind, Glyph::kUnicode) << "code " << code;
    EXPECT_EQ(glyph.unicode, Cp437ToUnicode(static_cast<uint8_t>(code))) << "code " << code;
  }
}

// Without the glyph every code still draws something printable, and only
// the codes whose glyph is blank draw blank.
TEST(ChooseGlyphTest, FallbacksAreNeverBlankOrRawBytes) {
  for (int code = 0; code < 256; ++code) {
    const uint8_t c = static_cast<uint8_t>(code);
    const Glyph glyph = ChooseGlyph(c, false);
    EXPECT_NE(glyph.kind, Glyph::kUnicode) << "code " << code;
    // The ASCII character is checked whatever the kind, so a glyph drawn as an ACS symbol must
    // carry a printable one too.
    EXPECT_GE(glyph.ascii, 0x20) << "code " << code;
    EXPECT_LE(glyph.ascii, 0x7E) << "code " << code;
    const bool blank_glyph = Cp437ToUnicode(c) == U' ' || Cp437ToUnicode(c) == U'\u00a0';
    EXPECT_EQ(glyph.ascii == ' ', blank_glyph) << "code " << code;
    // The two fields have to agree: kAcs with kNone fails, and so does kAscii with a symbol set.
    EXPECT_EQ(glyph.kind == Glyph::kAcs, glyph.acs != AcsSymbol::kNone) << "code " << code;
  }
}

TEST(ChooseGlyphTest, AsciiDrawsAsItself) {
  // Stops at 0x7E because code 127 is the house, which falls back to '^' in the table below.
  for (int code = 0x20; code < 0x7F; ++code) {
    const Glyph glyph = ChooseGlyph(static_cast<uint8_t>(code), false);
    EXPECT_EQ(glyph.kind, Glyph::kAscii) << "code " << code;
    EXPECT_EQ(glyph.ascii, static_cast<char>(code));
  }
}

struct StandInCase {
  uint8_t code;
  AcsSymbol acs;
  char ascii;
};

// The codes the screens draw, and the box lines, by what they look like.
TEST(ChooseGlyphTest, StandInsLookLikeTheGlyph) {
  const StandInCase kCases[] = {
      {220, AcsSymbol::kScanLine9, '_'},  // lower half block: a line along the bottom
      {223, AcsSymbol::kScanLine1, '-'},  // upper half block: a line along the top
      {246, AcsSymbol::kNone, '/'},       // division sign
      {219, AcsSymbol::kBlock, '#'},
      {196, AcsSymbol::kHorizontalLine, '-'},
      {205, AcsSymbol::kHorizontalLine, '='},
      {179, AcsSymbol::kVerticalLine, '|'},
      {186, AcsSymbol::kVerticalLine, '|'},
      {218, AcsSymbol::kUpperLeftCorner, '+'},
      {201, AcsSymbol::kUpperLeftCorner, '+'},
      {191, AcsSymbol::kUpperRightCorner, '+'},
      {187, AcsSymbol::kUpperRightCorner, '+'},
      {192, AcsSymbol::kLowerLeftCorner, '+'},
      {200, AcsSymbol::kLowerLeftCorner, '+'},
      {217, AcsSymbol::kLowerRightCorner, '+'},
      {188, AcsSymbol::kLowerRightCorner, '+'},
      {195, AcsSymbol::kLeftTee, '+'},
      {180, AcsSymbol::kRightTee, '+'},
      {194, AcsSymbol::kTopTee, '+'},
      {193, AcsSymbol::kBottomTee, '+'},
      {197, AcsSymbol::kPlus, '+'},
      {241, AcsSymbol::kPlusMinus, '#'},
      {248, AcsSymbol::kDegree, '\''},
      {130, AcsSymbol::kNone, 'e'},  // é
      {127, AcsSymbol::kNone, '^'},  // the house
  };
  for (const StandInCase& c : kCases) {
    const Glyph glyph = ChooseGlyph(c.code, false);
    EXPECT_EQ(glyph.acs, c.acs) << "code " << int{c.code};
    EXPECT_EQ(glyph.ascii, c.ascii) << "code " << int{c.code};
    // The kind follows from the acs column: 246 has kNone and must be kAscii, 219 has kBlock and
    // must be kAcs.
    EXPECT_EQ(glyph.kind, c.acs == AcsSymbol::kNone ? Glyph::kAscii : Glyph::kAcs);
  }
}

}  // namespace
}  // namespace drillsmith::terminal
