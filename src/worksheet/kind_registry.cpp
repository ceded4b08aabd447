// SPDX-License-Identifier: MIT
#include "worksheet/kind_registry.h"

#include <stdexcept>

namespace drillsmith {

void KindRegistry::Add(std::string menu_line, KindFactory make) {
  KindEntry entry{std::string(make()->Texts().slug), std::move(menu_line), std::move(make)};
  if (Find(entry.slug) != nullptr) {
    throw std::logic_error("a kind named \"" + entry.slug + "\" is registered twice");
  }
  entries_.push_back(std::move(entry));
}

const KindEntry* KindRegistry::Find(std::string_view slug) const {
  for (const KindEntry& entry : entries_) {
    if (entry.slug == slug) return &entry;
  }
  return nullptr;
}

std::string KindRegistry::SlugList() const {
  std::string list;
  for (size_t k = 0; k < entries_.size(); ++k) {
    if (k > 0) list += k + 1 == entries_.size() ? " or " : ", ";
    list += entries_[k].slug;
  }
  return list;
}

}  // namespace drillsmith
