// SPDX-License-Identifier: MIT
// A sheet's layout as text, for the sheet journal, and the command that
// makes a pupil sheet again, for the footer of its pages.
//
// The journal keeps the layout as words: "" for the classic layout (so
// every record from before there were layouts is a classic one), else
// "pupil", the paper its pages were set on (their bytes depend on it), and
// its options in a fixed order: "pupil letter large per-page 8
// mixed-numbers". The same words, read back, give the same layout.
#ifndef DRILLSMITH_PUPIL_LAYOUT_TEXT_H_
#define DRILLSMITH_PUPIL_LAYOUT_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

#include "runtime/layout_choice.h"
#include "runtime/settings.h"
#include "runtime/sheet_value.h"

namespace drillsmith {

// A layout as a record holds it: the pupil layout's paper with it.
struct RecordedLayout {
  LayoutChoice layout;
  PaperSize paper = PaperSize::kLetter;  // pupil only

  bool operator==(const RecordedLayout&) const = default;
};

// "" for the classic layout; "pupil", the paper and the options.
std::string LayoutText(const RecordedLayout& recorded);

// The layout LayoutText gave `text`; nullopt for words it never gives (a
// record changed by hand, or written by a later version).
std::optional<RecordedLayout> ParseLayoutText(std::string_view text);

// The make command that makes the sheet of `spec` again, one copy with its
// own seed and its rules, in `layout`: «drillsmith make whole add --digits 3
// 2 --count 24 --seed 123456 --layout pupil», «... --digits 2 1
// --exact-digits --table 7,8 --count 12 ...».
std::string RecipeCommand(const SheetSpec& spec, const LayoutChoice& layout);

}  // namespace drillsmith

#endif  // DRILLSMITH_PUPIL_LAYOUT_TEXT_H_
