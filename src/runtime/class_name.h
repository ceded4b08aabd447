// SPDX-License-Identifier: MIT
// The name of the class a set of sheets is made for ("5A", "Year 4
// Maples"), as make's --class and the settings' class give it: kept in the
// sheet journal, listed and filtered by, and named in the titles of the
// set's PDF and print-queue jobs. It is never printed on a sheet.
#ifndef DRILLSMITH_RUNTIME_CLASS_NAME_H_
#define DRILLSMITH_RUNTIME_CLASS_NAME_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace drillsmith {

// The most characters a class name holds.
inline constexpr size_t kClassNameLength = 40;

// "" when `name` (spaces around it already dropped) can name a class: UTF-8
// text of 1 to kClassNameLength characters without control characters;
// else what is wrong with it, after `what` ("--class", "class").
std::string ClassNameProblem(std::string_view name, std::string_view what);

// `text` as the class name option `option` gives it, the spaces around it
// dropped; nullopt, with *error saying why (ClassNameProblem's words), for
// a name that is no class's.
std::optional<std::string> ReadClassName(const std::string& text, const std::string& option,
                                         std::string* error);

// ", class 5A" for a class named; "" for none. Follows a job's title.
std::string ClassSuffix(std::string_view name);

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_CLASS_NAME_H_
