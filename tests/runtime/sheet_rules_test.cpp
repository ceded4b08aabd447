// SPDX-License-Identifier: MIT
// The rules' text form as the journal keeps it and reads it back, the
// words make and the settings take, and the few words a print job's
// description gives them.
#include "runtime/sheet_rules.h"

#include <gtest/gtest.h>

#include "runtime/sheet_value.h"

namespace drillsmith {
namespace {

// Checks that a rule set survives the trip to text and back, that two sets merge, and how a set
// reads in brief. RulesOf builds the sets the tests compare. ParseRulesText and MergedRules give
// an empty optional when they refuse, and the parser also puts its reason in the error string.
SheetRules RulesOf(std::initializer_list<Rule> rules, std::vector<int> tables = {}) {
  SheetRules r;
  for (Rule rule : rules) r.Set(rule);
  r.SetTables(std::move(tables));
  return r;
}

TEST(RulesText, WritesTheRulesInOrderAndReadsThemBack) {
  // The written order is fixed and does not follow the order of setting: no-trivial set before
  // exact-digits still comes after it, and tables 8, 7 are written as 7,8.
  const struct {
    SheetRules rules;
    const char* text;
  } kCases[] = {
      {{}, ""},
      {RulesOf({Rule::kNoTrivial, Rule::kExactDigits}, {8, 7}),
       "exact-digits no-trivial table 7,8"},
      {RulesOf({Rule::kNoCarry, Rule::kNoRepeats}), "no-repeats no-carry"},
      {RulesOf({Rule::kCarry}), "carry"},
      {RulesOf({Rule::kWholeQuotients, Rule::kNoNegative}, {12}),
       "whole-quotients no-negative table 12"},
      {RulesOf({Rule::kProper, Rule::kLikeDenominators}), "like-denominators proper"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(RulesText(c.rules), c.text);
    std::string error;
    const std::optional<SheetRules> read = ParseRulesText(c.text, &error);
    // Stops here on a refusal, since the lines below dereference the result.
    ASSERT_TRUE(read) << c.text << ": " << error;
    EXPECT_EQ(*read, c.rules) << c.text;
    EXPECT_EQ(read->Any(), !std::string(c.text).empty()) << c.text;
  }
}

TEST(RulesText, RefusesWhatItDoesNotKnow) {
  // Names are case-sensitive, so "Carry" is unknown. A table list with a gap or a sign fails on
  // its form, while 1 and 13 are read as numbers and fail on the range 2 to 12.
  const struct {
    const char* text;
    const char* error;
  } kCases[] = {
      {"exact-digits sometimes", "unknown rule \"sometimes\""},
      {"Carry", "unknown rule \"Carry\""},
      {"carry no-carry", "carry and no-carry exclude each other"},
      {"no-repeats no-repeats", "the rule no-repeats is given twice"},
      {"table", "table needs its tables, such as table 7,8"},
      {"table 7,,8",
       "table takes times tables 2 to 12 separated by commas, such as 7,8 (got \"7,,8\")"},
      {"table 13", "table takes times tables 2 to 12 (got 13)"},
      {"table 1", "table takes times tables 2 to 12 (got 1)"},
      {"table -7",
       "table takes times tables 2 to 12 separated by commas, such as 7,8 (got \"-7\")"},
      {"table 7 table 8", "the rule table is given twice"},
  };
  for (const auto& c : kCases) {
    std::string error;
    EXPECT_FALSE(ParseRulesText(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(MergedRules, AddsTheRulesAndTablesAndRefusesOppositeCarrying) {
  // What both sets hold appears once: carry is in each, and tables 7 and 8,7 merge to 7,8.
  const std::optional<SheetRules> merged =
      MergedRules(RulesOf({Rule::kExactDigits, Rule::kCarry}, {7}),
                  RulesOf({Rule::kNoRepeats, Rule::kCarry}, {8, 7}));
  ASSERT_TRUE(merged);
  EXPECT_EQ(RulesText(*merged), "exact-digits no-repeats carry table 7,8");
  EXPECT_FALSE(MergedRules(RulesOf({Rule::kCarry}), RulesOf({Rule::kNoCarry})));
  EXPECT_EQ(MergedRules({}, {}), SheetRules{});
}

TEST(RulesBrief, NamesTheRulesInAFewWords) {
  EXPECT_EQ(RulesBrief(RulesOf({Rule::kCarry}), Operation::kAdd), "carrying");
  // The operation picks the word: the same carry rule reads as borrowing for subtraction.
  EXPECT_EQ(RulesBrief(RulesOf({Rule::kCarry}), Operation::kSubtract), "borrowing");
  EXPECT_EQ(RulesBrief(RulesOf({Rule::kNoCarry}), Operation::kSubtract), "no borrowing");
  EXPECT_EQ(RulesBrief(RulesOf({Rule::kExactDigits, Rule::kNoRepeats}, {7}), Operation::kMultiply),
            "exact digits, no repeats, table 7");
  EXPECT_EQ(RulesBrief(RulesOf({}, {7, 8}), Operation::kDivide), "tables 7, 8");
  EXPECT_EQ(RulesBrief({}, Operation::kAdd), "");
}

TEST(SheetSpec, HoldsItsRulesInItsEquality) {
  SheetSpec with;
  with.kind = "whole";
  // Copied before any rule is set, so the rule is the sole difference between the two.
  SheetSpec without = with;
  with.rules.Set(Rule::kNoRepeats);
  EXPECT_NE(with, without);
  without.rules.Set(Rule::kNoRepeats);
  EXPECT_EQ(with, without);
}

}  // namespace
}  // namespace drillsmith
