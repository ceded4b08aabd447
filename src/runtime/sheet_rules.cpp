// SPDX-License-Identifier: MIT
#include "runtime/sheet_rules.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace drillsmith {
namespace {

// Converts a sheet's rules between the fields of SheetRules, a list of Rule values, and text. Has
// maps each rule onto its field, RulesIn collects the rules Has reports in kAllRules order, and
// both RulesText and RulesBrief walk that list, so a new rule must be known to Has before it can
// be written. Reading runs the other way: ParseRulesText splits the text, looks each word up in
// kRuleEntries and fills the fields through Set and SetTables. MergedRules joins two values with
// the same setters.
struct RuleEntry {
  Rule rule;
  std::string_view word;
  std::string_view brief;  // in the print job's description
};

// EntryOf uses the enum value as the index, so the rows must stand in the order of Rule, one for
// each. With two rows swapped, RuleWord would write the wrong word while RuleOfWord still read it
// by its row.
constexpr RuleEntry kRuleEntries[] = {
    {Rule::kExactDigits, "exact-digits", "exact digits"},
    {Rule::kNoTrivial, "no-trivial", "no trivial problems"},
    {Rule::kNoRepeats, "no-repeats", "no repeats"},
    {Rule::kWholeQuotients, "whole-quotients", "whole quotients"},
    {Rule::kCarry, "carry", "carrying"},
    {Rule::kNoCarry, "no-carry", "no carrying"},
    {Rule::kNoNegative, "no-negative", "no negative answers"},
    {Rule::kTable, "table", "table"},
    {Rule::kLikeDenominators, "like-denominators", "like denominators"},
    {Rule::kProper, "proper", "proper fractions"},
};

const RuleEntry& EntryOf(Rule rule) { return kRuleEntries[static_cast<size_t>(rule)]; }

}  // namespace

bool SheetRules::Any() const { return !RulesIn(*this).empty(); }

bool SheetRules::Has(Rule rule) const {
  switch (rule) {
    case Rule::kExactDigits:
      return exact_digits;
    case Rule::kNoTrivial:
      return no_trivial;
    case Rule::kNoRepeats:
      return no_repeats;
    case Rule::kWholeQuotients:
      return whole_quotients;
    // Both carry rules read the one carrying field, so at most one of them holds at a time.
    case Rule::kCarry:
      return carrying == Carrying::kCarry;
    case Rule::kNoCarry:
      return carrying == Carrying::kNoCarry;
    case Rule::kNoNegative:
      return no_negative;
    case Rule::kTable:
      // The table rule has no flag of its own: a non-empty list is the rule.
      return !tables.empty();
    case Rule::kLikeDenominators:
      return like_denominators;
    case Rule::kProper:
      return proper;
  }
  return false;
}

void SheetRules::Set(Rule rule) {
  switch (rule) {
    case Rule::kExactDigits:
      exact_digits = true;
      break;
    case Rule::kNoTrivial:
      no_trivial = true;
      break;
    case Rule::kNoRepeats:
      no_repeats = true;
      break;
    case Rule::kWholeQuotients:
      whole_quotients = true;
      break;
    // Setting one carry rule silently replaces the other, so ParseRulesText and MergedRules look
    // for a clash before they call Set.
    case Rule::kCarry:
      carrying = Carrying::kCarry;
      break;
    case Rule::kNoCarry:
      carrying = Carrying::kNoCarry;
      break;
    case Rule::kNoNegative:
      no_negative = true;
      break;
    case Rule::kTable:
      break;  // the tables come with SetTables
    case Rule::kLikeDenominators:
      like_denominators = true;
      break;
    case Rule::kProper:
      proper = true;
      break;
  }
}

void SheetRules::Clear(Rule rule) {
  switch (rule) {
    case Rule::kExactDigits:
      exact_digits = false;
      break;
    case Rule::kNoTrivial:
      no_trivial = false;
      break;
    case Rule::kNoRepeats:
      no_repeats = false;
      break;
    case Rule::kWholeQuotients:
      whole_quotients = false;
      break;
    case Rule::kCarry:
    case Rule::kNoCarry:
      // Only the rule that is in force is cleared: clearing kCarry leaves a sheet set to kNoCarry
      // as it is.
      if (Has(rule)) carrying = Carrying::kAny;
      break;
    case Rule::kNoNegative:
      no_negative = false;
      break;
    case Rule::kTable:
      tables.clear();
      break;
    case Rule::kLikeDenominators:
      like_denominators = false;
      break;
    case Rule::kProper:
      proper = false;
      break;
  }
}

void SheetRules::SetTables(std::vector<int> chosen) {
  // unique drops only equal neighbours, so the sort must come first: 8,7,8 becomes 7,8,8 and then
  // 7,8. One fixed form also lets operator== treat the same choice as equal whatever order it was
  // given in.
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  tables = std::move(chosen);
}

RuleSet::RuleSet(std::initializer_list<Rule> rules) {
  for (Rule rule : rules) Add(rule);
}

RuleSet& RuleSet::Add(Rule rule) {
  // Each rule owns the bit at its enum position, so adding it again changes nothing, and 32 bits
  // bound how many rules fit. kCarry, at position 4, sets 16.
  bits_ |= 1u << static_cast<int>(rule);
  return *this;
}

std::string_view RuleWord(Rule rule) { return EntryOf(rule).word; }

std::optional<Rule> RuleOfWord(std::string_view word) {
  for (const RuleEntry& entry : kRuleEntries) {
    if (entry.word == word) return entry.rule;
  }
  return std::nullopt;
}

std::vector<Rule> RulesIn(const SheetRules& rules) {
  std::vector<Rule> in;
  for (Rule rule : kAllRules) {
    if (rules.Has(rule)) in.push_back(rule);
  }
  return in;
}

std::string TablesText(const std::vector<int>& tables) {
  std::string text;
  for (int table : tables) text += (text.empty() ? "" : ",") + std::to_string(table);
  return text;
}

std::optional<std::vector<int>> ParseTables(std::string_view text, std::string* error) {
  std::vector<int> tables;
  const std::string range = std::to_string(kLowestTable) + " to " + std::to_string(kHighestTable);
  size_t start = 0;
  for (;;) {
    // Without a further comma find gives npos, which min turns into the end of the text, so the
    // last part is cut like the others.
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view part = text.substr(start, comma - start);
    int table = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), table);
    // from_chars stops at the first character it cannot use, so "7x" is caught by the end check
    // and a number too big for int by ec. It accepts a leading minus, hence the separate test for
    // digits only.
    if (part.empty() || ec != std::errc() || end != part.data() + part.size() ||
        part.find_first_not_of("0123456789") != std::string_view::npos) {
      *error = "takes times tables " + range + " separated by commas, such as 7,8 (got \"" +
               std::string(text) + "\")";
      return std::nullopt;
    }
    if (table < kLowestTable || table > kHighestTable) {
      *error = "takes times tables " + range + " (got " + std::string(part) + ")";
      return std::nullopt;
    }
    tables.push_back(table);
    // Leaving only at the end of the text means "7," goes round once more with an empty part and
    // is refused.
    if (comma == text.size()) break;
    start = comma + 1;
  }
  std::sort(tables.begin(), tables.end());
  tables.erase(std::unique(tables.begin(), tables.end()), tables.end());
  return tables;
}

std::string RulesText(const SheetRules& rules) {
  std::string text;
  for (Rule rule : RulesIn(rules)) {
    if (!text.empty()) text += ' ';
    text += RuleWord(rule);
    if (rule == Rule::kTable) text += " " + TablesText(rules.tables);
  }
  return text;
}

std::optional<SheetRules> ParseRulesText(std::string_view text, std::string* error) {
  SheetRules rules;
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start < text.size()) {
    // Doubled, leading or trailing spaces give empty stretches, which are skipped. The words are
    // views into `text`.
    const size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  for (size_t k = 0; k < words.size(); ++k) {
    const std::optional<Rule> rule = RuleOfWord(words[k]);
    if (!rule) {
      *error = "unknown rule \"" + std::string(words[k]) + "\"";
      return std::nullopt;
    }
    const bool carry_clash = (*rule == Rule::kCarry && rules.Has(Rule::kNoCarry)) ||
                             (*rule == Rule::kNoCarry && rules.Has(Rule::kCarry));
    if (carry_clash) {
      *error = "carry and no-carry exclude each other";
      return std::nullopt;
    }
    // This catches a second table rule too, since ParseTables never succeeds with an empty list.
    if (rules.Has(*rule)) {
      *error = "the rule " + std::string(words[k]) + " is given twice";
      return std::nullopt;
    }
    if (*rule == Rule::kTable) {
      if (k + 1 == words.size()) {
        *error = "table needs its tables, such as table 7,8";
        return std::nullopt;
      }
      std::string why;
      // Stepping k takes the list as part of the table rule, so the loop does not look "7,8" up as
      // a rule.
      const std::optional<std::vector<int>> tables = ParseTables(words[++k], &why);
      if (!tables) {
        *error = "table " + why;
        return std::nullopt;
      }
      rules.SetTables(*tables);
    } else {
      rules.Set(*rule);
    }
  }
  return rules;
}

std::optional<SheetRules> MergedRules(const SheetRules& rules, const SheetRules& more) {
  if (rules.carrying != Carrying::kAny && more.carrying != Carrying::kAny &&
      rules.carrying != more.carrying) {
    return std::nullopt;
  }
  SheetRules merged = rules;
  for (Rule rule : RulesIn(more)) merged.Set(rule);
  // Set ignores kTable, so the lists are joined here and SetTables puts them in order: 7,8 with
  // 8,9 gives 7,8,9.
  std::vector<int> tables = rules.tables;
  tables.insert(tables.end(), more.tables.begin(), more.tables.end());
  merged.SetTables(std::move(tables));
  return merged;
}

std::string RulesBrief(const SheetRules& rules, Operation operation) {
  std::string brief;
  for (Rule rule : RulesIn(rules)) {
    std::string words(EntryOf(rule).brief);
    if (operation == Operation::kSubtract && rule == Rule::kCarry) words = "borrowing";
    if (operation == Operation::kSubtract && rule == Rule::kNoCarry) words = "no borrowing";
    if (rule == Rule::kTable) {
      words = rules.tables.size() == 1 ? "table " : "tables ";
      for (size_t k = 0; k < rules.tables.size(); ++k) {
        words += (k == 0 ? "" : ", ") + std::to_string(rules.tables[k]);
      }
    }
    brief += (brief.empty() ? "" : ", ") + words;
  }
  return brief;
}

}  // namespace drillsmith
