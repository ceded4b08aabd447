// SPDX-License-Identifier: MIT
#include "kinds/fraction/fraction_rules.h"

#include <algorithm>
#include <numeric>

#include "worksheet/ruled_draws.h"

namespace drillsmith {
namespace {

// A problem as drawn: the second fraction before it is reduced.
struct DrawnFractions {
  Fraction first;
  Fraction second;
};

// The problems a fraction sheet may hold under its rules.
class FractionSource {
 public:
  using Problem = DrawnFractions;
  using Key = PrintedFractions;

  // The job's maxima are exclusive and the limits kept here inclusive: a maximum numerator of 10
  // gives 9. Both are held as int, so the draws and loops below compare against them directly.
  explicit FractionSource(const Job& job)
      : job_(job),
        rules_(job.rules),
        max_numerator_(RoundToWhole(job.max_numerator) - 1),
        max_denominator_(RoundToWhole(job.max_denominator) - 1) {}

  // The first fraction must be drawn before the second, because under like denominators its
  // denominator is handed on; -1 asks DrawFraction to draw one.
  Problem Draw(Context& ctx) const {
    Problem p;
    p.first = DrawFraction(ctx, -1);
    p.second = DrawFraction(ctx, rules_.like_denominators ? p.first.denominator : -1);
    return p;
  }

  // Fits judges both fractions as drawn, before any reducing. Under like denominators the second
  // must also be in lowest terms already: 2/4 beside 1/4 would print as 1/2 and lose the shared
  // denominator, so its common divisor of 2 rules it out.
  bool Passes(const Problem& p) const {
    if (!Fits(p.first) || !Fits(p.second)) return false;
    if (rules_.like_denominators && (p.second.denominator != p.first.denominator ||
                                     std::gcd(p.second.numerator, p.second.denominator) != 1)) {
      return false;
    }
    // No answer means a negative difference: 1/4 - 1/2 is refused here.
    return FractionAnswer(job_.operation, p.first, Reduced(p.second)).has_value();
  }

  bool Neighbourly(const Problem&) const { return true; }

  // Two problems count as the same when their keys are equal. Where order does not matter the
  // smaller arrangement stands for both, so 1/3 + 1/2 and 1/2 + 1/3 share the key 1/2, 1/3. The
  // first fraction stays unreduced, since it prints that way.
  Key KeyOf(const Problem& p) const {
    const Key printed{p.first, Reduced(p.second)};
    if (!SwapIsSame(job_.operation)) return printed;
    return std::min(printed, Key{printed.second, printed.first});
  }

  // Walks each pair of fractions within the limits until f returns false. Apart from unlike
  // denominators nothing is filtered here: 3/3 or an improper fraction still reaches f, and Passes
  // is the test that refuses it.
  template <typename F>
  void ForEach(F f) const {
    for (int16_t d1 = 2; d1 <= max_denominator_; ++d1) {
      for (int16_t n1 = 1; n1 <= max_numerator_; ++n1) {
        for (int16_t d2 = 2; d2 <= max_denominator_; ++d2) {
          if (rules_.like_denominators && d2 != d1) continue;
          for (int16_t n2 = 1; n2 <= max_numerator_; ++n2) {
            if (!f(Problem{{n1, d1}, {n2, d2}})) return;
          }
        }
      }
    }
  }

 private:
  // A denominator (`denominator` when given, else drawn), then its
  // numerator: below it when proper fractions are asked for.
  Fraction DrawFraction(Context& ctx, int denominator) const {
    const auto d =
        static_cast<int16_t>(denominator > 0 ? denominator : RandomIn(ctx, 2, max_denominator_));
    // For proper fractions the numerator stops one short of the denominator: with 5 drawn and a
    // limit of 9, the top is 4. The lower bound of 1 keeps the range from being empty when the
    // numerator limit is below 1; Fits then refuses the result.
    const int top = rules_.proper ? std::min(max_numerator_, d - 1) : max_numerator_;
    return {static_cast<int16_t>(RandomIn(ctx, 1, std::max(1, top))), d};
  }

  bool Fits(const Fraction& f) const {
    return f.numerator >= 1 && f.numerator <= max_numerator_ && f.denominator >= 2 &&
           f.denominator <= max_denominator_ && f.numerator != f.denominator &&
           (!rules_.proper || f.numerator < f.denominator);
  }

  static Fraction Reduced(Fraction f) {
    ReduceFraction(f.numerator, f.denominator);
    return f;
  }

  // Both references point into the caller's job, which has to outlive the source.
  const Job& job_;
  const SheetRules& rules_;
  int max_numerator_;
  int max_denominator_;
};

}  // namespace

RuleSet FractionRulesTaken(Operation) {
  return {Rule::kNoTrivial, Rule::kNoRepeats, Rule::kLikeDenominators, Rule::kProper};
}

void MakeRuledFractionProblem(Context& ctx, const Job& job, FractionProblemTable& table,
                              std::vector<PrintedFractions>& seen, int i) {
  const DrawnFractions p = DrawRuled(ctx, FractionSource(job), seen, job.rules.no_repeats);
  FractionProblem& problem = table[i];
  problem.first = p.first;
  problem.second = p.second;
  ReduceFraction(problem.second.numerator, problem.second.denominator);
  problem.number_pad = FractionNumberPad(i);
  // The dereference relies on p having passed Passes, which computes this same answer from the
  // same reduced second fraction.
  problem.answer = *FractionAnswer(job.operation, problem.first, problem.second);
}

int FractionProblemsUnderRules(const Job& job, int enough) {
  return CountUnderRules(FractionSource(job), enough);
}

}  // namespace drillsmith
