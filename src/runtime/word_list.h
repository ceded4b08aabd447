// SPDX-License-Identifier: MIT
// Words as a list in a sentence: "whole, integer, decimal or fraction", as
// the program's messages, usage texts and help name their choices.
#ifndef DRILLSMITH_RUNTIME_WORD_LIST_H_
#define DRILLSMITH_RUNTIME_WORD_LIST_H_

#include <string>
#include <vector>

namespace drillsmith {

// "a", "a or b", "a, b or c"; "" for no words.
inline std::string ListWithOr(const std::vector<std::string>& words) {
  std::string list;
  for (size_t k = 0; k < words.size(); ++k) {
    if (k > 0) list += k + 1 == words.size() ? " or " : ", ";
    list += words[k];
  }
  return list;
}

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_WORD_LIST_H_
