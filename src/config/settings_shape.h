// SPDX-License-Identifier: MIT
// The cheap check a settings file passes before the TOML parser sees it.
//
// The parser descends once for every dotted part of a key or table name and
// for every array or inline table opened inside another, so a file of a few
// tens of kilobytes (a key of 40,000 parts) can exhaust the stack. No real
// settings file comes near that: the check refuses a document larger than
// any settings file needs, or nested deeper, with "Bad file data" naming
// the file and the line.
#ifndef DRILLSMITH_CONFIG_SETTINGS_SHAPE_H_
#define DRILLSMITH_CONFIG_SETTINGS_SHAPE_H_

#include <cstddef>
#include <string_view>

namespace drillsmith {

// The largest settings file read. Real ones are a few hundred bytes.
inline constexpr size_t kMaxSettingsBytes = 64 * 1024;

// The most dotted parts a key or table name may have, and the deepest that
// arrays and inline tables may nest. The settings use one of each (a key is
// one name, a list of texts one array); the room above that lets the parser
// name a small mistake (an unknown key, a table where a text belongs).
inline constexpr int kMaxSettingsKeyParts = 4;
inline constexpr int kMaxSettingsNesting = 4;

// Throws a SettingsError when `document` is larger than kMaxSettingsBytes
// (line 0) or passes one of the limits above (the line where it does).
// Strings and comments are skipped; nothing else of TOML is checked, so a
// document that passes may still be refused by the parser.
void CheckSettingsShape(std::string_view document, std::string_view file);

}  // namespace drillsmith

#endif  // DRILLSMITH_CONFIG_SETTINGS_SHAPE_H_
