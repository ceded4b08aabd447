// SPDX-License-Identifier: MIT
// The rules a teacher sets for a sheet's numbers, and their words.
//
// Without rules a sheet's numbers are drawn as each kind always drew them:
// a digit count is an upper bound, a problem may come twice, a division may
// have a remainder, carrying comes and goes at random. A lesson on one
// skill needs sheets that hold to it, so a sheet may carry rules: exact
// digit counts, no trivial problems, no repeats, whole quotients, carrying
// (or borrowing) always or never, no negative answers, chosen times
// tables, like denominators, proper fractions. The rules are part of the
// sheet's value; their text form ("exact-digits no-trivial table 7,8") is
// what the journal keeps and lists, and reads back for reprint.
#ifndef DRILLSMITH_RUNTIME_SHEET_RULES_H_
#define DRILLSMITH_RUNTIME_SHEET_RULES_H_

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/operation.h"

namespace drillsmith {

// The rules, in the order their words are written.
enum class Rule {
  kExactDigits,       // every operand has exactly the digits asked for
  kNoTrivial,         // no 0 or 1 in multiplication and division, no adding or subtracting 0
  kNoRepeats,         // no problem twice on a sheet (a sum or product and its swap are one)
  kWholeQuotients,    // divisions come out even (decimals: within the places)
  kCarry,             // some column carries (addition) or borrows (subtraction)
  kNoCarry,           // no column carries or borrows
  kNoNegative,        // no negative answer
  kTable,             // the second number (the divisor) is one of the chosen times tables
  kLikeDenominators,  // both fractions over the same denominator
  kProper,            // every fraction below 1
};

inline constexpr Rule kAllRules[] = {
    Rule::kExactDigits, Rule::kNoTrivial,  Rule::kNoRepeats, Rule::kWholeQuotients,   Rule::kCarry,
    Rule::kNoCarry,     Rule::kNoNegative, Rule::kTable,     Rule::kLikeDenominators, Rule::kProper,
};

// The times tables --table takes.
inline constexpr int kLowestTable = 2;
inline constexpr int kHighestTable = 12;

// Whether carrying is asked for, refused, or left to the draws.
enum class Carrying { kAny, kCarry, kNoCarry };

struct SheetRules {
  bool exact_digits = false;
  bool no_trivial = false;
  bool no_repeats = false;
  bool whole_quotients = false;
  Carrying carrying = Carrying::kAny;
  bool no_negative = false;
  bool like_denominators = false;
  bool proper = false;
  std::vector<int> tables;  // ascending, each once; empty for no table rule

  // Whether any rule is set: a sheet without one is drawn as it always was.
  bool Any() const;
  bool Has(Rule rule) const;
  // Sets `rule` (kTable needs its tables: use SetTables).
  void Set(Rule rule);
  void Clear(Rule rule);
  // The tables in order, each once.
  void SetTables(std::vector<int> tables);

  bool operator==(const SheetRules&) const = default;
};

// A set of rules, as a kind says which rules it takes.
class RuleSet {
 public:
  RuleSet() = default;
  RuleSet(std::initializer_list<Rule> rules);
  bool Has(Rule rule) const { return (bits_ >> static_cast<int>(rule) & 1) != 0; }
  RuleSet& Add(Rule rule);

 private:
  uint32_t bits_ = 0;
};

// The word of a rule, as an option without its dashes and as the settings
// and the text form write it: "exact-digits", "table", ...
std::string_view RuleWord(Rule rule);
// The rule a word names, if any.
std::optional<Rule> RuleOfWord(std::string_view word);
// The rules set in `rules`, in their written order.
std::vector<Rule> RulesIn(const SheetRules& rules);

// The tables as written: "7,8".
std::string TablesText(const std::vector<int>& tables);
// Reads "7,8" (or "7"); each table kLowestTable to kHighestTable. Else
// nullopt, and `error` says what is wrong after "--table " would be named.
std::optional<std::vector<int>> ParseTables(std::string_view text, std::string* error);

// The text form: the rules' words in order, the table rule followed by its
// tables ("exact-digits no-trivial table 7,8"); "" for no rules.
std::string RulesText(const SheetRules& rules);
// Reads the text form back; a word it does not know, a rule twice, carry
// with no-carry, or a table rule without good tables is refused (nullopt,
// with `error` saying what). "" is no rules.
std::optional<SheetRules> ParseRulesText(std::string_view text, std::string* error);

// `more` added to `rules`: the union, tables merged. Carry and no-carry
// together cannot be met: nullopt.
std::optional<SheetRules> MergedRules(const SheetRules& rules, const SheetRules& more);

// The rules in a few words for the print job's description: "carrying"
// (in subtraction "borrowing"), "exact digits, no repeats", "table 7",
// "tables 7, 8"; "" for none.
std::string RulesBrief(const SheetRules& rules, Operation operation);

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_SHEET_RULES_H_
