// SPDX-License-Identifier: MIT
// The kinds of worksheet the program offers, in menu order.
//
// One registry serves the main menu (a line and a job per kind), the make
// command (a kind by its slug, its forms' ranges and defaults) and the
// usage text. A new kind is added to the registry once and appears in all
// three.
#ifndef DRILLSMITH_WORKSHEET_KIND_REGISTRY_H_
#define DRILLSMITH_WORKSHEET_KIND_REGISTRY_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/job.h"

namespace drillsmith {

// Makes a fresh kind object, so nothing of one worksheet carries over to
// the next.
using KindFactory = std::function<std::unique_ptr<WorksheetKind>()>;

struct KindEntry {
  std::string slug;       // make's name for the kind and the file names', e.g. "whole"
  std::string menu_line;  // the main menu's line, 25 characters drawn from column 28
  KindFactory make;
};

class KindRegistry {
 public:
  // Adds a kind after the others, under the slug its texts give. A slug
  // already taken is a programming error (std::logic_error).
  void Add(std::string menu_line, KindFactory make);

  const std::vector<KindEntry>& Entries() const { return entries_; }
  // The kind of `slug`, or null.
  const KindEntry* Find(std::string_view slug) const;
  // The slugs as a list for messages: "whole, integer, decimal or fraction".
  std::string SlugList() const;

 private:
  std::vector<KindEntry> entries_;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_KIND_REGISTRY_H_
