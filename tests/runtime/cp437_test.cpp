// SPDX-License-Identifier: MIT
#include "runtime/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace drillsmith {
namespace {

// Pins down the conversions between one-byte PC character codes, Unicode characters and UTF-8
// text, mostly through tables of inputs and expected results. Single characters are checked in
// both directions first, then whole strings, where malformed input has to survive unchanged. The
// last test covers the decoder that reads one UTF-8 character at a position and moves that
// position only when the bytes are well formed.
TEST(Cp437Test, GlyphsOfCodesTheProgramShows) {
  const struct {
    uint8_t code;
    char32_t glyph;
  } kCases[] = {
      {0, U' '},   {1, U'☺'},        {3, U'♥'},   {12, U'♀'},  {18, U'↕'},  {27, U'←'},
      {32, U' '},  {48, U'0'},       {65, U'A'},  {126, U'~'}, {127, U'⌂'}, {128, U'Ç'},
      {156, U'£'}, {176, U'░'},      {179, U'│'}, {196, U'─'}, {205, U'═'}, {219, U'█'},
      {220, U'▄'}, {221, U'▌'},      {223, U'▀'}, {227, U'π'}, {246, U'÷'}, {248, U'°'},
      {254, U'■'}, {255, U'\u00A0'},
  };
  for (const auto& c : kCases) EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph) << "code " << int(c.code);
}

TEST(Cp437Test, EveryGlyphButCodeZeroMapsBackToItsCode) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop. Code
  // 0 is left out since it shows as a space, which maps back to 32.
  for (int code = 1; code <= 255; ++code) {
    const auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code)));
    // Stops the test here on an empty result, since the next line dereferences it.
    ASSERT_TRUE(back.has_value()) << "code " << code;
    EXPECT_EQ(*back, code);
  }
  EXPECT_EQ(UnicodeToCp437(U' '), 32) << "a space is the space, not code 0";
}

TEST(Cp437Test, CharactersOutsideTheSetHaveNoCode) {
  for (const char32_t ch : {U'€', U'ł', U'中', U'\U0001F600'})
    EXPECT_FALSE(UnicodeToCp437(ch).has_value());
}

TEST(Cp437Test, AppendUtf8EncodesEachLength) {
  const struct {
    char32_t ch;
    const char* utf8;
  } kCases[] = {
      {U'A', "A"},
      {U'÷', "\xC3\xB7"},
      {U'▄', "\xE2\x96\x84"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : kCases) {
    // The starting "x" proves that the bytes are added after existing text instead of replacing
    // it.
    std::string out = "x";
    AppendUtf8(out, c.ch);
    EXPECT_EQ(out, std::string("x") + c.utf8);
  }
}

// Well-formed text is converted character by character, with "?" for one outside the set. Text
// holding a malformed sequence comes back byte for byte, so "ab\xC3" keeps its three bytes.
TEST(Cp437Test, Utf8ToCp437) {
  const struct {
    std::string utf8;
    std::string cp437;
  } kCases[] = {
      {"Maplewood School", "Maplewood School"},
      {"÷▄▀", "\xF6\xDC\xDF"},
      {"Caf\xC3\xA9", "Caf\x82"},
      {"5 \xE2\x82\xAC", "5 ?"},   // the euro sign is not in the set
      {"\xF6\xDC", "\xF6\xDC"},    // a file written in the PC character set
      {"ab\xC3", "ab\xC3"},        // cut-off sequence
      {"\xE2\x96z", "\xE2\x96z"},  // broken sequence
  };
  for (const auto& c : kCases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
}

TEST(Cp437Test, Cp437ToUtf8ShowsTheGlyphs) {
  EXPECT_EQ(Cp437ToUtf8("\xDC\xF6 x\x01"), "▄÷ x☺");
  // Built with an explicit length, because a plain "\0" literal would be read as an empty string.
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
}

}  // namespace
}  // namespace drillsmith

namespace drillsmith {
namespace {

TEST(NextUtf8Test, DecodesOnlyWellFormedCharacters) {
  const struct {
    std::string bytes;
    bool ok;
    char32_t ch;
    size_t length;
  } kCases[] = {
      {"A", true, U'A', 1},
      {"\xC3\xA9", true, U'é', 2},
      {"\xE2\x96\x84", true, U'▄', 3},
      {"\xF0\x9F\x98\x80", true, U'\U0001F600', 4},
      {"\xC3", false, 0, 0},              // cut short
      {"\xC0\x8A", false, 0, 0},          // overlong line feed
      {"\xE0\x80\x80", false, 0, 0},      // overlong
      {"\xED\xA0\x80", false, 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", false, 0, 0},  // beyond U+10FFFF
      {"\x82 ", false, 0, 0},             // a lone continuation byte (CP437 é)
  };
  for (const auto& c : kCases) {
    size_t pos = 0;
    char32_t ch = 0;
    EXPECT_EQ(NextUtf8(c.bytes, &pos, &ch), c.ok) << c.bytes;
    // The position starts at 0, so this is the number of bytes taken; a refused sequence must
    // leave it at 0.
    EXPECT_EQ(pos, c.length) << c.bytes;
    if (c.ok) {
      EXPECT_EQ(ch, c.ch) << c.bytes;
    }
  }
}

}  // namespace
}  // namespace drillsmith
