// SPDX-License-Identifier: MIT
#include "runtime/class_name.h"

#include <utility>

#include "runtime/outside_text.h"

namespace drillsmith {

std::string ClassNameProblem(std::string_view name, std::string_view what) {
  const std::string label(what);
  if (name.empty()) return label + " needs a name, e.g. 5A";
  // Counts characters, not bytes, so 40 two-byte letters (80 bytes) still pass the length check
  // below.
  size_t characters = 0;
  for (size_t at = 0; at < name.size(); ++characters) {
    uint32_t ch = 0;
    const size_t length = Utf8CharAt(name, at, &ch);
    // Has to return here: a length of 0 would leave `at` in place and the loop would never end.
    if (length == 0) return label + " is not UTF-8 text";
    if (IsControlCharacter(ch)) return label + " holds a control character";
    at += length;
  }
  if (characters > kClassNameLength) {
    return label + " is " + std::to_string(characters) + " characters long; at most " +
           std::to_string(kClassNameLength);
  }
  return "";
}

std::optional<std::string> ReadClassName(const std::string& text, const std::string& option,
                                         std::string* error) {
  const size_t first = text.find_first_not_of(" \t");
  // Text of blanks alone becomes "", which ClassNameProblem refuses. For " 5A ", first is 1 and
  // the last kept index 2, so 2 characters are taken.
  const std::string name = first == std::string::npos
                               ? ""
                               : text.substr(first, text.find_last_not_of(" \t") - first + 1);
  // *error is written only on failure.
  if (std::string problem = ClassNameProblem(name, option); !problem.empty()) {
    *error = std::move(problem);
    return std::nullopt;
  }
  return name;
}

// Neither trims nor checks `name`; ReadClassName does both.
std::string ClassSuffix(std::string_view name) {
  return name.empty() ? "" : ", class " + std::string(name);
}

}  // namespace drillsmith
