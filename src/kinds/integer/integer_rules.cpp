// SPDX-License-Identifier: MIT
#include "kinds/integer/integer_rules.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/random_draws.h"

namespace drillsmith {
namespace {

int64_t DrawSign(Context& ctx) { return RandomWhole(ctx, 10) % 2 == 0 ? 1 : -1; }

// The problems an integer sheet may hold under its rules.
class IntegerSource {
 public:
  using Problem = Operands;
  using Key = Operands;

  IntegerSource(const Job& job, int64_t previous_first)
      : job_(job), rules_(job.rules), previous_first_(previous_first) {
    // Raising the low ends to 2 keeps magnitudes 0 and 1 out of both operands, so no divisor is 0.
    // The tables are picked from second_ and therefore have to come after it.
    first_ = AtLeast(DigitsRange(job.first_digits, rules_.exact_digits), 2);
    second_ = AtLeast(DigitsRange(job.second_digits, rules_.exact_digits), 2);
    tables_ = TablesIn(rules_.tables, second_);
  }

  Problem Draw(Context& ctx) const {
    const int64_t second = DrawSign(ctx) * DrawMagnitude(ctx);
    if (rules_.whole_quotients) {
      // The dividend from the divisor and a whole quotient.
      const int64_t m = std::llabs(second);
      // The quotients that keep the dividend in range, the low end rounded up. For dividends 10 to
      // 99 and divisor 7, low is (10 + 6) / 7 = 2 and high is 99 / 7 = 14, giving dividends 14 to
      // 98.
      const int64_t low = std::max<int64_t>(1, (first_.low + m - 1) / m);
      const int64_t high = first_.high / m;
      // No multiple of the divisor fits, as with dividends 2 to 9 and divisor 12, where low is 1
      // and high 0. The empty problem returned is then refused by Passes, its magnitudes being
      // below 2.
      if (low > high) return {};
      return {DrawSign(ctx) * RandomIn(ctx, low, high) * second, second};
    }
    return {DrawSign(ctx) * RandomIn(ctx, first_.low, first_.high), second};
  }

  bool Passes(const Problem& p) const {
    const int64_t m = std::llabs(p.second);
    // This check has to stay first: it ensures a nonzero divisor for the remainder test below.
    if (!first_.Holds(std::llabs(p.first)) || !second_.Holds(m)) return false;
    // Looks at the tables asked for, not at tables_: if none of them lies in the range, tables_ is
    // empty and no problem passes.
    if (!rules_.tables.empty() && std::find(tables_.begin(), tables_.end(), m) == tables_.end()) {
      return false;
    }
    if (rules_.whole_quotients && p.first % p.second != 0) return false;
    if (rules_.no_negative) {
      int32_t remainder = 0;
      const int32_t answer = ExactAnswer(job_.operation, static_cast<int32_t>(p.first),
                                         static_cast<int32_t>(p.second), &remainder);
      // The remainder needs its own test, as a quotient can be positive beside a negative one: -7
      // divided by -2 is 3, remainder -1.
      if (answer < 0 || remainder < 0) return false;
    }
    return true;
  }

  bool Neighbourly(const Problem& p) const { return p.first != previous_first_; }

  Key KeyOf(const Problem& p) const {
    return SwapIsSame(job_.operation) ? std::min(p, Swapped(p)) : p;
  }

  // Visits both signs of each operand. A false from f travels up through each_second and
  // each_magnitude, ending the walk early.
  template <typename F>
  void ForEach(F f) const {
    const auto each_second = [&](int64_t s) {
      for (int64_t m = first_.low; m <= first_.high; ++m) {
        // Testing m alone covers both dividends, since the sign has no bearing on whether the
        // remainder is 0.
        if (rules_.whole_quotients && m % s != 0) continue;
        if (!f(Problem{-m, s}) || !f(Problem{m, s})) return false;
      }
      return true;
    };
    const auto each_magnitude = [&](int64_t m) { return each_second(-m) && each_second(m); };
    EachTableOrIn(!rules_.tables.empty(), tables_, second_, each_magnitude);
  }

 private:
  int64_t DrawMagnitude(Context& ctx) const {
    return DrawTableOr(ctx, !rules_.tables.empty(), tables_, second_.low, second_.high);
  }

  const Job& job_;
  const SheetRules& rules_;
  int64_t previous_first_;
  OperandRange first_;
  OperandRange second_;
  std::vector<int64_t> tables_;
};

}  // namespace

RuleSet IntegerRulesTaken(Operation operation) {
  RuleSet taken{Rule::kExactDigits, Rule::kNoTrivial, Rule::kNoRepeats, Rule::kNoNegative};
  if (operation == Operation::kMultiply || operation == Operation::kDivide) taken.Add(Rule::kTable);
  if (operation == Operation::kDivide) taken.Add(Rule::kWholeQuotients);
  return taken;
}

void MakeRuledIntegerProblem(Context& ctx, const Job& job, IntegerProblemTable& table,
                             std::vector<Operands>& seen, int i) {
  // Built anew for each problem because the barred first number changes. For problem 1 it comes
  // from row 0, so i starts at 1.
  const IntegerSource source(job, static_cast<int64_t>(table[i - 1].first));
  const Operands p = DrawRuled(ctx, source, seen, job.rules.no_repeats);
  SetWholeOperands(table[i], job.operation, p.first, p.second);
}

int IntegerProblemsUnderRules(const Job& job, int enough) {
  // A previous first number of 0 bars nothing, since magnitudes start at 2.
  return CountUnderRules(IntegerSource(job, 0), enough);
}

}  // namespace drillsmith
