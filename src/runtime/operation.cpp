// SPDX-License-Identifier: MIT
#include "runtime/operation.h"

#include <ostream>

namespace drillsmith {
namespace {

// Turns operations into words, and keys or words back into operations. Both words come from one
// table, reached by the operation's number.
struct OperationWords {
  std::string_view word;  // as make takes it
  std::string_view name;  // in file names and messages
};

// Rows must stay in the order of the enum values, since WordsOf finds them by position alone.
constexpr OperationWords kWords[] = {
    {"add", "addition"},
    {"subtract", "subtraction"},
    {"multiply", "multiplication"},
    {"divide", "division"},
};

const OperationWords& WordsOf(Operation operation) {
  // The enum starts at 1 and the table at 0, so kDivide (4) takes row 3.
  return kWords[static_cast<int>(operation) - 1];
}

}  // namespace

std::optional<Operation> OperationOfKey(int key) {
  if (key < 1 || key > static_cast<int>(kOperations.size())) return std::nullopt;
  return kOperations[key - 1];
}

std::string_view OperationWord(Operation operation) { return WordsOf(operation).word; }

// The match is exact: "Add" gives nullopt.
std::optional<Operation> OperationOfWord(std::string_view word) {
  for (Operation operation : kOperations) {
    if (OperationWord(operation) == word) return operation;
  }
  return std::nullopt;
}

std::string_view OperationName(Operation operation) { return WordsOf(operation).name; }

std::ostream& operator<<(std::ostream& out, Operation operation) {
  return out << OperationWord(operation);
}

}  // namespace drillsmith
