// SPDX-License-Identifier: MIT
// Text that came from outside the program (a journal record, what a print
// command said), as the program shows it on a terminal or in a message.
//
// Such text may hold anything: terminal controls that would set a title or
// move the cursor (C0 controls, DEL, and the C1 controls such as U+009B,
// the CSI), bytes that are not UTF-8, a NUL that would cut a C string
// short, or millions of characters. Shown, every control character and
// every byte that is not part of a UTF-8 character is a "?", and the text
// is cut to a sane length.
#ifndef DRILLSMITH_RUNTIME_OUTSIDE_TEXT_H_
#define DRILLSMITH_RUNTIME_OUTSIDE_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace drillsmith {

// The most characters of an outside text a message or a table cell shows.
inline constexpr size_t kShownTextLength = 200;

// `text` with its control characters and its bytes that are not UTF-8
// shown as "?", cut after `at_most` characters with "..." when longer.
std::string ShownText(std::string_view text, size_t at_most = kShownTextLength);

// The length of the UTF-8 character at text[at], or 0 when no valid one
// starts there (a stray continuation byte, an overlong form, a surrogate,
// a code point past U+10FFFF, a cut sequence); *code is its value.
size_t Utf8CharAt(std::string_view text, size_t at, uint32_t* code);

// Whether a code point is a control character: C0, DEL or C1.
inline bool IsControlCharacter(uint32_t code) {
  return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}

// The number of characters ShownText's result has (one column each).
size_t ShownLength(std::string_view shown);

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_OUTSIDE_TEXT_H_
