// SPDX-License-Identifier: MIT
#include "pupil/layout_text.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "runtime/operation.h"
#include "runtime/sheet_rules.h"

namespace drillsmith {
namespace {

// Converts a sheet's layout to journal words and back, and builds the command line that makes a
// sheet again. LayoutText writes the words in one fixed order. ParseLayoutText splits them with
// Words, fills in a RecordedLayout and then runs LayoutText on the result, accepting only text
// that comes out identical. Words keeps the empty pieces between doubled spaces, so stray spaces
// are not silently skipped. RecipeCommand stands apart and works from the sheet's specification.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(' ', start), text.size());
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

}  // namespace

std::string LayoutText(const RecordedLayout& recorded) {
  const LayoutChoice& layout = recorded.layout;
  if (!layout.IsPupil()) return "";
  std::string text = recorded.paper == PaperSize::kA4 ? "pupil a4" : "pupil letter";
  if (layout.pupil.large) text += " large";
  // A per_page of 0 means that no number was chosen, so the option is left out.
  if (layout.pupil.per_page > 0) text += " per-page " + std::to_string(layout.pupil.per_page);
  if (layout.pupil.mixed_numbers) text += " mixed-numbers";
  return text;
}

std::optional<RecordedLayout> ParseLayoutText(std::string_view text) {
  RecordedLayout recorded;
  if (text.empty()) return recorded;
  const std::vector<std::string_view> words = Words(text);
  if (words.size() < 2 || words[0] != "pupil") return std::nullopt;
  if (words[1] != "letter" && words[1] != "a4") return std::nullopt;
  recorded.paper = words[1] == "a4" ? PaperSize::kA4 : PaperSize::kLetter;
  LayoutChoice& layout = recorded.layout;
  layout.layout = SheetLayout::kPupil;
  // Options are accepted here in any order and even twice; the comparison at the end turns those
  // texts away.
  for (size_t k = 2; k < words.size(); ++k) {
    if (words[k] == "large") {
      layout.pupil.large = true;
    } else if (words[k] == "mixed-numbers") {
      layout.pupil.mixed_numbers = true;
    } else if (words[k] == "per-page" && k + 1 < words.size()) {
      const std::string_view number = words[++k];
      int value = 0;
      const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
      // The whole word must be a number, so "8x" fails here. "08" passes as 8, but is refused
      // later because LayoutText writes "8". Zero is refused since it stands for no option.
      if (ec != std::errc() || end != number.data() + number.size() || value < 1 || value > 99) {
        return std::nullopt;
      }
      layout.pupil.per_page = value;
    } else {
      return std::nullopt;
    }
  }
  // Only the words in LayoutText's order and spelling name a layout.
  if (LayoutText(recorded) != text) return std::nullopt;
  return recorded;
}

std::string RecipeCommand(const SheetSpec& spec, const LayoutChoice& layout) {
  std::ostringstream out;
  out << "drillsmith make " << spec.kind << " " << OperationWord(spec.operation);
  const SheetParameters& p = spec.parameters;
  // A positive max_denominator selects the fraction options; otherwise the sheet is described by
  // its digits, with decimal places only when there are some.
  if (p.max_denominator > 0) {
    out << " --max-denominator " << p.max_denominator << " --max-numerator " << p.max_numerator;
  } else {
    if (p.places > 0) out << " --places " << p.places;
    out << " --digits " << p.first_digits << " " << p.second_digits;
  }
  // The rules as make's options: each word with its dashes, the tables
  // after --table.
  for (const Rule rule : RulesIn(spec.rules)) {
    out << " --" << RuleWord(rule);
    if (rule == Rule::kTable) out << " " << TablesText(spec.rules.tables);
  }
  out << " --count " << spec.count << " --seed " << spec.seed;
  // The classic layout adds no words. The paper is not part of the command, unlike in LayoutText.
  if (layout.IsPupil()) {
    out << " --layout pupil";
    if (layout.pupil.large) out << " --large";
    if (layout.pupil.per_page > 0) out << " --per-page " << layout.pupil.per_page;
    if (layout.pupil.mixed_numbers) out << " --mixed-numbers";
  }
  return out.str();
}

}  // namespace drillsmith
