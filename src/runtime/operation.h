// SPDX-License-Identifier: MIT
// The four operations a worksheet drills, and their words.
//
// The operation bar offers them as keys 1 to 4 (5 leaves for the menu);
// make names them by word. Each kind says what an operation means for its
// numbers; the operation itself carries only its number and its words.
#ifndef DRILLSMITH_RUNTIME_OPERATION_H_
#define DRILLSMITH_RUNTIME_OPERATION_H_

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace drillsmith {

// The values are the keys of the operation bar.
enum class Operation : int16_t { kAdd = 1, kSubtract = 2, kMultiply = 3, kDivide = 4 };

inline constexpr std::array<Operation, 4> kOperations = {Operation::kAdd, Operation::kSubtract,
                                                         Operation::kMultiply, Operation::kDivide};

// The key of the operation bar that leaves the job for the menu.
inline constexpr int kMenuKey = 5;

// The key of the operation bar that chooses `operation`.
constexpr int OperationKey(Operation operation) { return static_cast<int>(operation); }

// The operation of bar key `key`, if it names one (1 to 4).
std::optional<Operation> OperationOfKey(int key);

// The word make takes for an operation: "add", "subtract", ...
std::string_view OperationWord(Operation operation);
// The operation a word names, if any.
std::optional<Operation> OperationOfWord(std::string_view word);

// The word for an operation in file names and messages: "addition", ...
std::string_view OperationName(Operation operation);

// Writes the operation's word (for test messages and logs).
std::ostream& operator<<(std::ostream& out, Operation operation);

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_OPERATION_H_
