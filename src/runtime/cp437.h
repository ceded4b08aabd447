// SPDX-License-Identifier: MIT
// The screen's character set (IBM PC code page 437) and its Unicode glyphs.
//
// Screen cells and printer bytes hold CP437 codes. The terminal shows each
// code as its Unicode glyph (including the symbols drawn for codes 0 to 31
// and 127), so no byte of program or file text ever reaches the terminal raw.
#ifndef DRILLSMITH_RUNTIME_CP437_H_
#define DRILLSMITH_RUNTIME_CP437_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drillsmith {

// Glyph of a CP437 code as a Unicode code point.
char32_t Cp437ToUnicode(uint8_t code);

// CP437 code of a Unicode character, if the character set has it.
std::optional<uint8_t> UnicodeToCp437(char32_t ch);

// Decodes the UTF-8 character at `*pos` into `*ch` and moves `*pos` past it.
// Returns false, leaving `*pos` as it was, when the bytes there are not one
// well-formed character (cut short, overlong, a surrogate, beyond U+10FFFF).
bool NextUtf8(std::string_view text, size_t* pos, char32_t* ch);

// Converts UTF-8 text to CP437. Characters the set lacks become '?', and
// malformed UTF-8 bytes are each taken as a CP437 code of their own (so a
// file saved in the PC character set still reads as it was written).
std::string Utf8ToCp437(std::string_view utf8);

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t ch);

// CP437 text shown as UTF-8 (for messages and test output).
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_CP437_H_
