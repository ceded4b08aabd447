// SPDX-License-Identifier: MIT
#include "kinds/fraction/fraction_problems.h"

#include <algorithm>

#include "runtime/fault.h"
#include "runtime/number_text.h"
#include "runtime/random_draws.h"

namespace drillsmith {
namespace {

// A pool entry as the rules compare it: its nearest whole number.
int16_t Entry(float value) { return static_cast<int16_t>(RoundToWhole(value)); }

// The skeleton's pool helpers, on the entries as whole numbers.
template <typename Fits>
bool EntriesCanServe(const OperandPool& pool, Fits fits) {
  return PoolCanServe(pool, [&fits](float v) { return fits(Entry(v)); });
}

template <typename Fits>
int16_t DrawEntryUntil(Context& ctx, const OperandPool& pool, Fits fits) {
  return Entry(DrawUntil(ctx, pool, [&fits](float v) { return fits(Entry(v)); }));
}

bool IsNumerator(int16_t n) { return n != 0; }

// A denominator for numerator n: never 0, 1 or n itself (n/n would be 1).
bool IsDenominatorFor(int16_t d, int16_t n) { return d != 0 && d != 1 && d != n; }

bool HasDenominatorFor(const Job& job, int16_t n) {
  return EntriesCanServe(job.first_pool, [n](int16_t d) { return IsDenominatorFor(d, n); });
}

// One fraction by the rule: numerator, then denominator. The pools can
// serve a fraction (the caller has checked).
Fraction DrawFraction(Context& ctx, const Job& job) {
  int16_t n = DrawEntryUntil(ctx, job.second_pool, IsNumerator);
  if (!HasDenominatorFor(job, n)) {
    // Waiting for a denominator this numerator cannot have would never
    // end: draw the numerator again, among those that have one.
    n = DrawEntryUntil(ctx, job.second_pool,
                  [&job](int16_t v) { return IsNumerator(v) && HasDenominatorFor(job, v); });
  }
  const int16_t d =
      DrawEntryUntil(ctx, job.first_pool, [n](int16_t v) { return IsDenominatorFor(v, n); });
  return {n, d};
}

}  // namespace

int16_t GreatestCommonDivisor(int16_t a, int16_t b) {
  int16_t big = std::max(a, b);
  int16_t small = std::min(a, b);
  if (small == 0) return big;
  for (;;) {
    const int16_t r = IntMod(big, small);
    if (r == 0) return small;
    big = small;
    small = r;
  }
}

void ReduceFraction(int16_t& numerator, int16_t& denominator) {
  const int16_t g = GreatestCommonDivisor(numerator, denominator);
  numerator = static_cast<int16_t>(numerator / g);
  denominator = static_cast<int16_t>(denominator / g);
}

std::optional<Fraction> FractionAnswer(Operation operation, Fraction first, Fraction second) {
  // Worked on whole numbers: every division below is exact, so the result
  // is the same as working in floating point and rounding.
  int32_t numerator = 0;
  int32_t denominator = 0;
  switch (operation) {
    case Operation::kAdd:
    case Operation::kSubtract: {
      const int32_t g = GreatestCommonDivisor(first.denominator, second.denominator);
      denominator = first.denominator / g * second.denominator;  // the least common denominator
      const int32_t first_part = denominator / first.denominator * first.numerator;
      const int32_t second_part = denominator / second.denominator * second.numerator;
      numerator =
          operation == Operation::kAdd ? first_part + second_part : first_part - second_part;
      if (numerator < 0) return std::nullopt;
      break;
    }
    case Operation::kMultiply:
      numerator = first.numerator * second.numerator;
      denominator = first.denominator * second.denominator;
      break;
    default:
      numerator = first.numerator * second.denominator;
      denominator = first.denominator * second.numerator;
      break;
  }
  Fraction answer{static_cast<int16_t>(numerator), static_cast<int16_t>(denominator)};
  ReduceFraction(answer.numerator, answer.denominator);
  return answer;
}

void FillFractionPools(Context& ctx, Job& job) {
  // Below these no pools could ever form a fraction (denominators 1 only,
  // or numerators 0 only), and drawing them again would never end. The
  // screen's ranges are well above them.
  if (!(job.max_denominator > 2 && job.max_numerator > 1)) {
    throw RunFault(kIllegalFunctionCall, "fraction maxima" + NumberText(job.max_denominator) +
                                             " and" + NumberText(job.max_numerator));
  }
  for (int k = 1; k < kPoolSize; ++k) {
    int32_t denominator;
    do {
      denominator = RandomBelow(ctx, job.max_denominator);
    } while (denominator == 0);
    job.first_pool[k] = static_cast<float>(denominator);
    job.second_pool[k] = static_cast<float>(RandomBelow(ctx, job.max_numerator));
  }
}

bool PoolsCanServeFraction(const Job& job) {
  // Two different denominators (neither 0 nor 1) serve every numerator but
  // 0; a single one serves every numerator but 0 and itself.
  std::optional<int16_t> one_denominator;
  bool two_denominators = false;
  for (int k = 1; k < kPoolSize && !two_denominators; ++k) {
    const int16_t d = Entry(job.first_pool[k]);
    if (d == 0 || d == 1) continue;
    if (!one_denominator) {
      one_denominator = d;
    } else if (d != *one_denominator) {
      two_denominators = true;
    }
  }
  if (!one_denominator) return false;
  const int16_t only = *one_denominator;
  return EntriesCanServe(job.second_pool,
                      [&](int16_t n) { return IsNumerator(n) && (two_denominators || n != only); });
}

void MakeFractionProblem(Context& ctx, Job& job, FractionProblemTable& table, int i) {
  FractionProblem& problem = table[i];
  for (;;) {
    // Pools drawn as the rule says almost never fail; ones that do are
    // filled anew rather than waited on. Problems made already keep theirs.
    while (!PoolsCanServeFraction(job)) FillFractionPools(ctx, job);
    problem.first = DrawFraction(ctx, job);
    problem.second = DrawFraction(ctx, job);
    ReduceFraction(problem.second.numerator, problem.second.denominator);
    problem.number_pad = FractionNumberPad(i);
    const std::optional<Fraction> answer =
        FractionAnswer(job.operation, problem.first, problem.second);
    if (!answer) continue;  // a negative difference: the whole problem again
    problem.answer = *answer;
    return;
  }
}

std::string FractionNumberPad(int problem) { return problem < 10 ? "  " : " "; }

}  // namespace drillsmith
