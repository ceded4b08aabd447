// SPDX-License-Identifier: MIT
#include "kinds/whole/whole_rules.h"

#include <algorithm>

namespace drillsmith {
namespace {

bool IsProduct(Operation operation) {
  return operation == Operation::kMultiply || operation == Operation::kDivide;
}

// The problems a whole-number sheet may hold under its rules.
class WholeSource {
 public:
  using Problem = Operands;
  using Key = Operands;  // the second is below the first, so no swap comes

  WholeSource(const Job& job, int64_t previous_first)
      : job_(job), rules_(job.rules), previous_first_(previous_first) {
    first_ = AtLeast(DigitsRange(job.first_digits, rules_.exact_digits), 2);
    second_ = AtLeast(DigitsRange(job.second_digits, rules_.exact_digits),
                      rules_.no_trivial && IsProduct(job.operation) ? 2 : 1);
    tables_ = TablesIn(rules_.tables, second_);
  }

  Problem Draw(Context& ctx) const {
    if (rules_.whole_quotients) {
      // The dividend from the divisor and a quotient of 2 or more: a
      // remainder never comes, however rare a multiple would be.
      const int64_t s = DrawSecond(ctx, second_.high);
      const int64_t low = std::max<int64_t>(2, (first_.low + s - 1) / s);
      const int64_t high = first_.high / s;
      if (low > high) return {};
      return {s * RandomIn(ctx, low, high), s};
    }
    const int64_t f = RandomIn(ctx, first_.low, first_.high);
    if (f - 1 < second_.low) return {};
    if (rules_.carrying == Carrying::kNoCarry) {
      // Digit by digit: a second number that never carries is rare among
      // long numbers.
      return {f, DrawNoCarryPartner(ctx, f, job_.second_digits, rules_.exact_digits,
                                    job_.operation == Operation::kSubtract)};
    }
    return {f, DrawSecond(ctx, std::min(second_.high, f - 1))};
  }

  bool Passes(const Problem& p) const {
    if (!first_.Holds(p.first) || !second_.Holds(p.second) || p.second >= p.first) return false;
    if (!rules_.tables.empty() &&
        std::find(tables_.begin(), tables_.end(), p.second) == tables_.end()) {
      return false;
    }
    if (rules_.whole_quotients && p.first % p.second != 0) return false;
    return KeepsCarrying(rules_.carrying, job_.operation, p.first, p.second);
  }

  bool Neighbourly(const Problem& p) const { return p.first != previous_first_; }
  Key KeyOf(const Problem& p) const { return p; }

  template <typename F>
  void ForEach(F f) const {
    const auto each_second = [&](int64_t s) {
      if (rules_.whole_quotients) {
        for (int64_t first = s * 2; first <= first_.high; first += s) {
          if (first >= first_.low && !f(Problem{first, s})) return false;
        }
        return true;
      }
      for (int64_t first = std::max(first_.low, s + 1); first <= first_.high; ++first) {
        if (!f(Problem{first, s})) return false;
      }
      return true;
    };
    EachTableOrIn(!rules_.tables.empty(), tables_, second_, each_second);
  }

 private:
  // A second number up to `high`: a table, or any in the range. One above
  // `high` fails Passes and is drawn again.
  int64_t DrawSecond(Context& ctx, int64_t high) const {
    return DrawTableOr(ctx, !rules_.tables.empty(), tables_, second_.low,
                       std::max(second_.low, high));
  }

  const Job& job_;
  const SheetRules& rules_;
  int64_t previous_first_;
  OperandRange first_;
  OperandRange second_;
  std::vector<int64_t> tables_;
};

}  // namespace

RuleSet WholeRulesTaken(Operation operation) {
  RuleSet taken{Rule::kExactDigits, Rule::kNoTrivial, Rule::kNoRepeats};
  if (operation == Operation::kAdd || operation == Operation::kSubtract) {
    taken.Add(Rule::kCarry).Add(Rule::kNoCarry);
  } else {
    taken.Add(Rule::kTable);
  }
  if (operation == Operation::kDivide) taken.Add(Rule::kWholeQuotients);
  return taken;
}

void MakeRuledWholeProblem(Context& ctx, const Job& job, WholeProblemTable& table,
                           std::vector<Operands>& seen, int i) {
  table[0].first = 2;
  const WholeSource source(job, static_cast<int64_t>(table[i - 1].first));
  const Operands p = DrawRuled(ctx, source, seen, job.rules.no_repeats);
  SetWholeOperands(table[i], job.operation, p.first, p.second);
}

int WholeProblemsUnderRules(const Job& job, int enough) {
  return CountUnderRules(WholeSource(job, 0), enough);
}

}  // namespace drillsmith
