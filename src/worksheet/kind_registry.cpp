// SPDX-License-Identifier: MIT
#include "worksheet/kind_registry.h"

#include <stdexcept>

#include "runtime/word_list.h"

namespace drillsmith {

// Keeps the worksheet kinds in the order they were added and looks them up by slug. Add makes one
// kind just to read its slug, and checks for a duplicate before storing, so a refused kind changes
// nothing.
void KindRegistry::Add(std::string menu_line, KindFactory make) {
  // Braces evaluate left to right, so `make` is called before it is moved.
  KindEntry entry{std::string(make()->Texts().slug), std::move(menu_line), std::move(make)};
  if (Find(entry.slug) != nullptr) {
    throw std::logic_error("a kind named \"" + entry.slug + "\" is registered twice");
  }
  entries_.push_back(std::move(entry));
}

// The pointer is into the vector, so a later Add can invalidate it.
const KindEntry* KindRegistry::Find(std::string_view slug) const {
  for (const KindEntry& entry : entries_) {
    if (entry.slug == slug) return &entry;
  }
  return nullptr;
}

std::string KindRegistry::SlugList() const {
  std::vector<std::string> slugs;
  for (const KindEntry& entry : entries_) slugs.push_back(entry.slug);
  return ListWithOr(slugs);
}

}  // namespace drillsmith
