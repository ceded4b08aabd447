// SPDX-License-Identifier: MIT
#include "kinds/decimal/decimal_rules.h"

#include <algorithm>
#include <numeric>

#include "kinds/decimal/decimal_formats.h"

namespace drillsmith {
namespace {

// Operands of `digits` digits before the point, in place units of `scale`.
OperandRange UnitsRange(int digits, bool exact, int64_t scale) {
  const OperandRange whole = DigitsRange(digits, exact);
  return {whole.low * scale, (whole.high + 1) * scale - 1};
}

// The sums and differences a decimal sheet may hold under its rules.
class SumSource {
 public:
  using Problem = Operands;
  using Key = Operands;  // the second is below the first, so no swap comes

  explicit SumSource(const Job& job) : job_(job), scale_(PlaceScale(job.decimal_places)) {
    const bool exact = job.rules.exact_digits;
    first_ = AtLeast(UnitsRange(job.first_digits, exact, scale_), 10 * scale_ + 1);
    second_ = AtLeast(UnitsRange(job.second_digits, exact, scale_), scale_ + 1);
  }

  Problem Draw(Context& ctx) const {
    const int64_t f = RandomIn(ctx, first_.low, first_.high);
    if (f - 1 < second_.low) return {};
    if (job_.rules.carrying == Carrying::kNoCarry) {
      // Digit by digit, places and all: a second number that never carries
      // is rare among numbers of six or seven figures.
      return {f,
              DrawNoCarryPartner(ctx, f, job_.second_digits + job_.decimal_places,
                                 job_.rules.exact_digits, job_.operation == Operation::kSubtract)};
    }
    return {f, RandomIn(ctx, second_.low, std::min(second_.high, f - 1))};
  }

  bool Passes(const Problem& p) const {
    return first_.Holds(p.first) && second_.Holds(p.second) && p.second < p.first &&
           KeepsCarrying(job_.rules.carrying, job_.operation, p.first, p.second);
  }

  bool Neighbourly(const Problem&) const { return true; }
  Key KeyOf(const Problem& p) const { return p; }

  template <typename F>
  void ForEach(F f) const {
    for (int64_t first = first_.low; first <= first_.high; ++first) {
      for (int64_t second = second_.low; second <= std::min(second_.high, first - 1); ++second) {
        if (!f(Problem{first, second})) return;
      }
    }
  }

 private:
  const Job& job_;
  int64_t scale_;
  OperandRange first_;
  OperandRange second_;
};

// The products and quotients a decimal sheet may hold under its rules.
class ProductSource {
 public:
  using Problem = Operands;
  using Key = Operands;

  ProductSource(const Job& job, Operands previous)
      : job_(job), scale_(PlaceScale(job.decimal_places)), previous_(previous) {
    const bool exact = job.rules.exact_digits;
    first_ = AtLeast(UnitsRange(job.first_digits, exact, scale_), 11 * scale_ / 10);
    second_ = AtLeast(UnitsRange(job.second_digits, exact, scale_), 1);
  }

  Problem Draw(Context& ctx) const {
    const int64_t s = RandomIn(ctx, second_.low, second_.high);
    if (job_.rules.whole_quotients) {
      // The dividend a multiple of the divisor's part that the places do
      // not take up: the quotient then ends within the places.
      const int64_t step = Step(s);
      const int64_t low = (first_.low + step - 1) / step;
      const int64_t high = first_.high / step;
      if (low > high) return {};
      return {RandomIn(ctx, low, high) * step, s};
    }
    return {RandomIn(ctx, first_.low, first_.high), s};
  }

  bool Passes(const Problem& p) const {
    if (!first_.Holds(p.first) || !second_.Holds(p.second)) return false;
    if (job_.rules.no_trivial && p.second == scale_) return false;  // times or by 1
    if (job_.rules.whole_quotients && p.first % Step(p.second) != 0) return false;
    return IsShortAnswer(
        DecimalProductAnswer(job_.operation, p.first, p.second, job_.decimal_places));
  }

  bool Neighbourly(const Problem& p) const {
    return p.first != previous_.first && p.second != previous_.second;
  }

  Key KeyOf(const Problem& p) const {
    return SwapIsSame(job_.operation) ? std::min(p, Swapped(p)) : p;
  }

  template <typename F>
  void ForEach(F f) const {
    for (int64_t s = second_.low; s <= second_.high; ++s) {
      const int64_t step = job_.rules.whole_quotients ? Step(s) : 1;
      for (int64_t first = (first_.low + step - 1) / step * step; first <= first_.high;
           first += step) {
        if (!f(Problem{first, s})) return;
      }
    }
  }

 private:
  // first / second ends within the places when first (in units) is a
  // multiple of this: second over its common factor with 10^places.
  int64_t Step(int64_t second) const { return second / std::gcd(second, scale_); }

  const Job& job_;
  int64_t scale_;
  Operands previous_;
  OperandRange first_;
  OperandRange second_;
};

bool IsProductOperation(Operation operation) {
  return operation == Operation::kMultiply || operation == Operation::kDivide;
}

}  // namespace

RuleSet DecimalRulesTaken(Operation operation) {
  RuleSet taken{Rule::kExactDigits, Rule::kNoTrivial, Rule::kNoRepeats};
  if (!IsProductOperation(operation)) taken.Add(Rule::kCarry).Add(Rule::kNoCarry);
  if (operation == Operation::kDivide) taken.Add(Rule::kWholeQuotients);
  return taken;
}

void MakeRuledDecimalSum(Context& ctx, const Job& job, DecimalSumTable& table,
                         std::vector<Operands>& seen, int i) {
  const Operands p = DrawRuled(ctx, SumSource(job), seen, job.rules.no_repeats);
  const auto place_scale = static_cast<float>(PlaceScale(job.decimal_places));
  DecimalSum& problem = table[i];
  problem.first = static_cast<float>(p.first) / place_scale;
  problem.second = static_cast<float>(p.second) / place_scale;
  problem.answer = DecimalSumAnswer(job.operation, problem.first, problem.second);
  problem.key = DecimalSumKey(job.operation, problem.first, problem.second, job.decimal_places);
}

void MakeRuledDecimalProduct(Context& ctx, const Job& job, DecimalProductTable& table,
                             std::vector<Operands>& seen, int i) {
  const int places = job.decimal_places;
  table[0].first_units = table[0].second_units = 2 * PlaceScale(places);
  const ProductSource source(job, {table[i - 1].first_units, table[i - 1].second_units});
  const Operands p = DrawRuled(ctx, source, seen, job.rules.no_repeats);
  const auto scale = static_cast<double>(PlaceScale(places));
  DecimalProduct& problem = table[i];
  problem.first_units = p.first;
  problem.second_units = p.second;
  problem.first = p.first / scale;
  problem.second = p.second / scale;
  problem.answer = DecimalProductAnswer(job.operation, p.first, p.second, places);
}

int DecimalProblemsUnderRules(const Job& job, int enough) {
  if (IsProductOperation(job.operation)) {
    return CountUnderRules(ProductSource(job, {}), enough);
  }
  return CountUnderRules(SumSource(job), enough);
}

}  // namespace drillsmith
