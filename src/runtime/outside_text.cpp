// SPDX-License-Identifier: MIT
#include "runtime/outside_text.h"

#include <algorithm>
#include <cstdint>

namespace drillsmith {
// Makes text showable by walking it one UTF-8 character at a time. ShownText steps by the length
// Utf8CharAt returns and puts "?" for what it rejects; ShownLength counts the characters of the
// result. The caller keeps `at` below text.size().
size_t Utf8CharAt(std::string_view text, size_t at, uint32_t* code) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(at);
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  size_t length = 0;
  uint32_t value = 0;
  // The smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is refused as
  // overlong.
  uint32_t least = 0;
  if ((lead & 0xe0) == 0xc0) {
    length = 2, value = lead & 0x1f, least = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3, value = lead & 0x0f, least = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xc0) != 0x80) return 0;
    value = (value << 6) | (byte(at + k) & 0x3f);
  }
  if (value < least || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
  *code = value;
  return length;
}

std::string ShownText(std::string_view text, size_t at_most) {
  // Most texts are short printable ASCII, shown as they are.
  if (text.size() <= at_most &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) {
    return std::string(text);
  }
  std::string shown;
  size_t characters = 0;
  for (size_t at = 0; at < text.size();) {
    // Tested only while text remains, so exactly at_most characters get no dots.
    if (characters == at_most) {
      shown += "...";
      break;
    }
    uint32_t code = 0;
    const size_t length = Utf8CharAt(text, at, &code);
    if (length == 0 || IsControlCharacter(code)) {
      shown += '?';
      // After an invalid byte, decoding resumes at the very next one; a two-byte C1 control is
      // skipped whole.
      at += length == 0 ? 1 : length;
    } else {
      shown.append(text.substr(at, length));
      at += length;
    }
    ++characters;
  }
  return shown;
}

size_t ShownLength(std::string_view shown) {
  size_t count = 0;
  // Continuation bytes (10xxxxxx) add nothing, so a character counts once, by its lead byte.
  for (const char c : shown) count += (static_cast<uint8_t>(c) & 0xc0) != 0x80;
  return count;
}

}  // namespace drillsmith
