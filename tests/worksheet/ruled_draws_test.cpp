// SPDX-License-Identifier: MIT
// The column rules of carrying and borrowing, and the operand ranges of
// exact digit counts.
#include "worksheet/ruled_draws.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "support/fakes.h"

namespace drillsmith {
namespace {

// Checks the digit rules first on fixed pairs, then on random partners, and last through the
// drawing loop that applies rules to a source of problems. RareSource stands in for a real kind
// there: its list fixes which problems pass, and its rarity sets how often a draw finds one.
// Seeded rigs make the random parts repeatable.
TEST(Carrying, IsSeenInAnyColumn) {
  const struct {
    int64_t a, b;
    bool add_carries;
  } kAdds[] = {
      {25, 14, false},     {25, 15, true},  {509, 490, false}, {590, 410, true},
      {1000, 8999, false}, {1, 9999, true}, {0, 0, false},     {4444, 5555, false},
  };
  for (const auto& c : kAdds) {
    EXPECT_EQ(AddingCarries(c.a, c.b), c.add_carries) << c.a << " + " << c.b;
    EXPECT_EQ(AddingCarries(c.b, c.a), c.add_carries) << c.b << " + " << c.a;
  }
  const struct {
    int64_t a, b;
    bool borrows;
  } kSubtractions[] = {
      {58, 23, false},   {52, 23, true},   {900, 1, true},  {999, 999, false},
      {1000, 999, true}, {4321, 1, false}, {4320, 1, true}, {70, 7, true},
  };
  for (const auto& c : kSubtractions) {
    EXPECT_EQ(SubtractingBorrows(c.a, c.b), c.borrows) << c.a << " - " << c.b;
  }
  EXPECT_TRUE(KeepsCarrying(Carrying::kNoCarry, Operation::kMultiply, 99, 99));
  EXPECT_FALSE(KeepsCarrying(Carrying::kNoCarry, Operation::kAdd, 15, 15));
  EXPECT_FALSE(KeepsCarrying(Carrying::kCarry, Operation::kSubtract, 58, 23));
}

TEST(DigitsRange, IsExactOrAnUpperBound) {
  // An exact count starts at the smallest number with that many digits, so one exact digit runs
  // from 1. As an upper bound the range starts at 0.
  const struct {
    int digits;
    bool exact;
    int64_t low, high;
  } kCases[] = {
      {1, true, 1, 9},       {1, false, 0, 9},   {2, true, 10, 99},
      {4, true, 1000, 9999}, {3, false, 0, 999},
  };
  for (const auto& c : kCases) {
    const OperandRange r = DigitsRange(c.digits, c.exact);
    EXPECT_EQ(r.low, c.low) << c.digits << (c.exact ? " exact" : "");
    EXPECT_EQ(r.high, c.high) << c.digits << (c.exact ? " exact" : "");
  }
}

TEST(DrawNoCarryPartner, KeepsEveryColumnAndReachesEveryDigitThatDoes) {
  testing::TestRig rig;
  rig.random.Seed(3);
  // Each partner has at most as many digits as the first number, which the padding below relies
  // on.
  const struct {
    int64_t first;
    int digits;
    bool leading;
    bool subtract;
  } kCases[] = {
      {123456, 6, true, false}, {808080, 6, true, false}, {123456, 4, false, false},
      {987654, 6, true, true},  {100000, 6, true, true},  {4321, 2, true, true},
  };
  for (const auto& c : kCases) {
    std::set<int64_t> seen_digits;
    // Four hundred draws are plenty to meet each allowed units digit, of which there are ten at
    // most.
    for (int k = 0; k < 400; ++k) {
      const int64_t partner = DrawNoCarryPartner(rig.ctx, c.first, c.digits, c.leading, c.subtract);
      ASSERT_GE(partner, 0) << c.first;
      const std::string a = std::to_string(c.first);
      std::string b = std::to_string(partner);
      ASSERT_LE(b.size(), static_cast<size_t>(c.digits)) << partner;
      if (c.leading) {
        EXPECT_EQ(b.size(), static_cast<size_t>(c.digits)) << partner;
      }
      // Zeros in front line up the columns, so the partner 21 of 4321 is compared as 0021.
      b = std::string(a.size() - b.size(), '0') + b;
      for (size_t i = 0; i < a.size(); ++i) {
        const int x = a[i] - '0';
        const int y = b[i] - '0';
        ASSERT_TRUE(c.subtract ? y <= x : x + y <= 9)
            << c.first << (c.subtract ? " - " : " + ") << partner;
      }
      seen_digits.insert(partner % 10);
    }
    // The units column takes every digit that keeps it.
    const int64_t units = c.first % 10;
    // Under a units digit of 6, adding allows 0 to 3, which is 10 - 6 = 4 digits. Subtracting from
    // a units digit of 4 allows 0 to 4, which is 5.
    EXPECT_EQ(seen_digits.size(), static_cast<size_t>(c.subtract ? units + 1 : 10 - units))
        << c.first;
  }
  // A top digit of 9 leaves no digit 1 to 9 to add under it.
  EXPECT_EQ(DrawNoCarryPartner(rig.ctx, 912, 3, true, false), -1);
  // The leading digit can only be 1 and the others only 0, so 100 is the one partner possible.
  EXPECT_EQ(DrawNoCarryPartner(rig.ctx, 100, 3, true, true), 100);
}

// A source whose draws almost never pass: only the problems listed pass,
// and Draw gives one of them only once in `rarity` draws.
struct RareSource {
  using Problem = Operands;
  using Key = Operands;
  std::vector<Operands> passing;
  int64_t rarity = 1;
  // No listed problem starts with -1, so at first the neighbour rule excludes nothing.
  int64_t previous_first = -1;
  // Mutable because Draw is const but still has to count its calls.
  mutable int draws = 0;

  Problem Draw(Context& ctx) const {
    ++draws;
    // With four problems and a rarity of 1 the pick runs from 0 to 3 and always hits. A higher
    // rarity widens the range, and picks past the list give a pair that does not pass.
    const int64_t pick = RandomIn(ctx, 0, rarity * static_cast<int64_t>(passing.size()) - 1);
    return pick < static_cast<int64_t>(passing.size()) ? passing[pick] : Operands{-1, -1};
  }
  bool Passes(const Problem& p) const {
    return std::find(passing.begin(), passing.end(), p) != passing.end();
  }
  bool Neighbourly(const Problem& p) const { return p.first != previous_first; }
  // The smaller of the pair and its swap is the key, so {4, 3} and {3, 4} both become {3, 4}.
  Key KeyOf(const Problem& p) const { return std::min(p, Swapped(p)); }
  template <typename F>
  void ForEach(F f) const {
    for (const Operands& p : passing) {
      // A visitor ends the walk early by returning false.
      if (!f(p)) return;
    }
  }
};

TEST(DrawRuled, ARuleMetOnlyRarelyIsChosenAmongAllThatFitWithoutSpinning) {
  testing::TestRig rig;
  rig.random.Seed(5);
  RareSource source;
  source.passing = {{3, 4}, {4, 3}, {5, 6}, {7, 8}};
  source.rarity = 1'000'000'000;  // the draws alone would take years
  std::vector<Operands> seen;
  std::set<Operands> made;
  for (int i = 0; i < 3; ++i) made.insert(DrawRuled(rig.ctx, source, seen, true));
  EXPECT_EQ(source.draws, 3 * kRuledTries) << "each problem gets its tries, then is chosen";
  // {3, 4} and {4, 3} are one problem: three different ones are all there are.
  EXPECT_EQ(made.size(), 3u);
  EXPECT_EQ(seen.size(), 3u);
  // Every key is now in seen, so no choice is left and the call must throw instead of repeating a
  // problem.
  EXPECT_THROW(DrawRuled(rig.ctx, source, seen, true), std::logic_error);

  // The neighbour rule gives way only when nothing else is left.
  std::vector<Operands> fresh;
  source.passing = {{7, 8}};
  // The only problem left starts with 7 as well, so it breaks the neighbour rule and still has to
  // be returned.
  source.previous_first = 7;
  EXPECT_EQ(DrawRuled(rig.ctx, source, fresh, true), (Operands{7, 8}));
}

TEST(DrawRuled, DrawsFromTheStreamAloneWhileTheRuleIsMet) {
  RareSource source;
  source.passing = {{3, 4}, {5, 6}, {7, 8}, {9, 10}};
  std::vector<Operands> first_seen, second_seen;
  testing::TestRig first, second;
  first.random.Seed(77);
  second.random.Seed(77);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(DrawRuled(first.ctx, source, first_seen, true),
              DrawRuled(second.ctx, source, second_seen, true));
  }
  // The counter covers both runs, eight calls in all, because they share one source.
  EXPECT_LT(source.draws, 2 * kRuledTries);
  EXPECT_EQ(std::set<Operands>(first_seen.begin(), first_seen.end()).size(), 4u);
}

TEST(CountUnderRules, CountsAProblemAndItsSwapOnceAndStopsAtEnough) {
  RareSource source;
  source.passing = {{3, 4}, {4, 3}, {5, 6}, {7, 8}};
  // The limit of 99 is never reached, so this is the full count: four listed pairs, two of which
  // are one problem.
  EXPECT_EQ(CountUnderRules(source, 99), 3);
  EXPECT_EQ(CountUnderRules(source, 2), 2);
}

}  // namespace
}  // namespace drillsmith
