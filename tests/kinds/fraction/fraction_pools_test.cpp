// SPDX-License-Identifier: MIT
// The pools of a fraction job and the problems drawn from them: their
// ranges, every rule of a problem over many seeds and maxima, and pools
// that cannot serve the rule (hand-built), which must still give problems
// that keep every rule instead of drawing forever.
#include <gtest/gtest.h>

#include <numeric>

#include "kinds/fraction/fraction_problems.h"
#include "kinds/fraction/known_draws.h"
#include "runtime/fault.h"
#include "support/fakes.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

using fraction_test::FractionJob;
using fraction_test::IndexDraw;
using fraction_test::ValueDraw;
using testing::TestRig;

TEST(FractionPools, HoldDenominatorsFromOneAndNumeratorsFromZeroBelowTheirMaxima) {
  const std::pair<float, float> kMaxima[] = {{10, 10}, {50, 50}, {37, 12}};
  for (const auto& [max_d, max_n] : kMaxima) {
    for (uint32_t seed = 0; seed < 20; ++seed) {
      TestRig rig;
      rig.random.Seed(seed);
      Job job = FractionJob(Operation::kAdd, max_d, max_n);
      FillFractionPools(rig.ctx, job);
      EXPECT_EQ(job.first_pool[0], 0);
      EXPECT_EQ(job.second_pool[0], 0);
      for (int k = 1; k < kPoolSize; ++k) {
        ASSERT_GE(job.first_pool[k], 1);
        ASSERT_LT(job.first_pool[k], max_d);
        ASSERT_GE(job.second_pool[k], 0);
        ASSERT_LT(job.second_pool[k], max_n);
      }
    }
  }
}

// A denominator draw of 0 is drawn again before the numerator of the same
// entry: the order of the stream is denominator, (again,) numerator.
TEST(FractionPools, ADenominatorOfZeroIsDrawnAgainBeforeItsNumerator) {
  TestRig rig;
  Job job = FractionJob(Operation::kAdd, 20, 10);
  rig.random.Feed({ValueDraw(0, 20), ValueDraw(0, 20), ValueDraw(7, 20), ValueDraw(0, 10),
                   ValueDraw(19, 20), ValueDraw(9, 10)});
  FillFractionPools(rig.ctx, job);
  EXPECT_EQ(job.first_pool[1], 7);
  EXPECT_EQ(job.second_pool[1], 0);
  EXPECT_EQ(job.first_pool[2], 19);
  EXPECT_EQ(job.second_pool[2], 9);
}

// Maxima that could never give a fraction end the run instead of drawing
// pools again and again; the smallest that can give one are taken.
TEST(FractionPools, MaximaThatCanGiveNoFractionAreAFault) {
  const std::pair<float, float> kRefused[] = {{2, 50}, {1, 10}, {0, 10}, {50, 1}, {50, 0}};
  for (const auto& [max_d, max_n] : kRefused) {
    TestRig rig;
    Job job = FractionJob(Operation::kAdd, max_d, max_n);
    try {
      FillFractionPools(rig.ctx, job);
      ADD_FAILURE() << max_d << "/" << max_n << " was taken";
    } catch (const RunFault& fault) {
      EXPECT_EQ(fault.name(), kIllegalFunctionCall);
    }
  }
  TestRig rig;
  rig.random.Seed(9);
  Job job = FractionJob(Operation::kAdd, 3, 2);
  FillFractionPools(rig.ctx, job);
  FractionProblemTable table(2);
  MakeFractionProblem(rig.ctx, job, table, 1);
  EXPECT_EQ(table[1].first, (Fraction{1, 2}));
  EXPECT_EQ(table[1].answer, (Fraction{1, 1}));
}

// Checks every rule of one problem made with the given maxima, the answer
// against the exact value of the printed fractions.
void ExpectProblemKeepsTheRules(Operation operation, const FractionProblem& p, int max_d,
                                int max_n) {
  ASSERT_GE(p.first.numerator, 1);
  ASSERT_LT(p.first.numerator, max_n);
  ASSERT_GE(p.first.denominator, 2);
  ASSERT_LT(p.first.denominator, max_d);
  ASSERT_NE(p.first.numerator, p.first.denominator);
  ASSERT_GE(p.second.numerator, 1);
  ASSERT_LT(p.second.numerator, max_n);
  ASSERT_GE(p.second.denominator, 1);
  ASSERT_LT(p.second.denominator, max_d);
  ASSERT_EQ(std::gcd(p.second.numerator, p.second.denominator), 1);
  ASSERT_GE(p.answer.numerator, 0);
  ASSERT_GE(p.answer.denominator, 1);
  ASSERT_EQ(std::gcd(p.answer.numerator, p.answer.denominator), 1);
  // The exact value a/b op c/d as n/m, compared by cross products.
  const int64_t a = p.first.numerator, b = p.first.denominator;
  const int64_t c = p.second.numerator, d = p.second.denominator;
  int64_t n = 0, m = 0;
  switch (operation) {
    case Operation::kAdd:
      n = a * d + c * b, m = b * d;
      break;
    case Operation::kSubtract:
      n = a * d - c * b, m = b * d;
      break;
    case Operation::kMultiply:
      n = a * c, m = b * d;
      break;
    default:
      n = a * d, m = b * c;
  }
  ASSERT_GE(n, 0) << "a negative difference";
  ASSERT_EQ(p.answer.numerator * m, n * p.answer.denominator);
}

TEST(FractionProblem, KeepsEveryRuleOverManySeedsAndMaxima) {
  const std::pair<int, int> kMaxima[] = {{10, 10}, {11, 10}, {23, 17}, {37, 37},
                                         {50, 10}, {50, 33}, {50, 50}};
  for (Operation operation : kOperations) {
    for (const auto& [max_d, max_n] : kMaxima) {
      for (uint32_t seed = 1; seed <= 30; ++seed) {
        TestRig rig;
        rig.random.Seed(seed * 7919 + max_d * 31 + max_n);
        Job job = FractionJob(operation, static_cast<float>(max_d), static_cast<float>(max_n));
        FillFractionPools(rig.ctx, job);
        FractionProblemTable table(100);
        for (int i = 1; i <= 99; ++i) {
          MakeFractionProblem(rig.ctx, job, table, i);
          SCOPED_TRACE(::testing::Message()
                       << "operation " << operation << ", maxima " << max_d << "/" << max_n
                       << ", seed " << seed << ", problem " << i);
          ExpectProblemKeepsTheRules(operation, table[i], max_d, max_n);
        }
      }
    }
  }
}

// Every numerator 0: no first numerator can come. The pools are filled
// anew from the random stream, and the problem keeps every rule.
TEST(FractionPoolsThatCannotServe, NumeratorsAllZeroAreFilledAnew) {
  TestRig rig;
  rig.random.Seed(5);
  Job job = FractionJob(Operation::kAdd, 12, 10);
  for (int k = 1; k < kPoolSize; ++k) job.first_pool[k] = 5;  // second_pool stays all 0
  ASSERT_FALSE(PoolsCanServeFraction(job));
  FractionProblemTable table(4);
  for (int i = 1; i <= 3; ++i) MakeFractionProblem(rig.ctx, job, table, i);
  EXPECT_TRUE(PoolsCanServeFraction(job));
  for (int i = 1; i <= 3; ++i) ExpectProblemKeepsTheRules(Operation::kAdd, table[i], 12, 10);
  for (int k = 1; k < kPoolSize; ++k) {
    ASSERT_GE(job.first_pool[k], 1);
    ASSERT_LT(job.first_pool[k], 12);
    ASSERT_LT(job.second_pool[k], 10);
  }
}

// Every denominator 1 or 4 and every numerator 4 or 0: 4 over 4 is not a
// fraction the rule allows, so none can be formed.
TEST(FractionPoolsThatCannotServe, NoDenominatorForAnyNumeratorFillsThePoolsAnew) {
  TestRig rig;
  rig.random.Seed(11);
  Job job = FractionJob(Operation::kMultiply, 10, 10);
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = (k % 3) ? 1 : 4;
    job.second_pool[k] = (k % 2) ? 4 : 0;
  }
  ASSERT_FALSE(PoolsCanServeFraction(job));
  FractionProblemTable table(2);
  MakeFractionProblem(rig.ctx, job, table, 1);
  ExpectProblemKeepsTheRules(Operation::kMultiply, table[1], 10, 10);
}

// The numerator 5 has no denominator (the pool holds only 1 and 5), the
// numerator 3 has one: a 5 drawn is drawn again, among the numerators with
// a denominator, instead of waiting for a denominator that cannot come.
TEST(FractionPoolsThatCannotServe, ANumeratorWithoutADenominatorIsDrawnAgain) {
  TestRig rig;
  Job job = FractionJob(Operation::kAdd, 10, 10);
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = (k % 2) ? 1 : 5;
    job.second_pool[k] = 5;
  }
  job.second_pool[70] = 3;
  EXPECT_TRUE(PoolsCanServeFraction(job));
  rig.random.Feed({IndexDraw(1), IndexDraw(2), IndexDraw(70), IndexDraw(1), IndexDraw(2),
                   IndexDraw(9), IndexDraw(70), IndexDraw(4)});
  FractionProblemTable table(2);
  MakeFractionProblem(rig.ctx, job, table, 1);
  EXPECT_EQ(table[1].first, (Fraction{3, 5}));
  EXPECT_EQ(table[1].second, (Fraction{3, 5}));
  EXPECT_EQ(table[1].answer, (Fraction{6, 5}));
  EXPECT_EQ(rig.random.fed_left(), 0u);
}

// Pools that give one fraction only: every subtraction is 0 over 1, and
// the draw never waits for a difference that cannot come.
TEST(FractionPoolsThatCannotServe, OneFractionOnlySubtractsToZeroOverOne) {
  TestRig rig;
  rig.random.Seed(3);
  Job job = FractionJob(Operation::kSubtract, 10, 10);
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = (k % 4) ? 7 : 1;
    job.second_pool[k] = (k % 5) ? 3 : 0;
  }
  FractionProblemTable table(100);
  for (int i = 1; i <= 99; ++i) {
    MakeFractionProblem(rig.ctx, job, table, i);
    ASSERT_EQ(table[i].first, (Fraction{3, 7}));
    ASSERT_EQ(table[i].second, (Fraction{3, 7}));
    ASSERT_EQ(table[i].answer, (Fraction{0, 1}));
  }
}

// Subtraction never finds pools where every difference is negative: the
// second fraction is drawn like the first from the same pools. With pools
// that allow only a small and a large fraction, half the problems on
// average are redrawn, and every one comes out non-negative.
TEST(FractionPoolsThatCannotServe, SkewedPoolsStillGiveNonNegativeDifferences) {
  for (uint32_t seed = 0; seed < 50; ++seed) {
    TestRig rig;
    rig.random.Seed(seed);
    Job job = FractionJob(Operation::kSubtract, 50, 50);
    for (int k = 1; k < kPoolSize; ++k) {
      job.first_pool[k] = (k == 17) ? 2 : 49;
      job.second_pool[k] = (k == 3) ? 48 : 1;
    }
    FractionProblemTable table(100);
    for (int i = 1; i <= 99; ++i) {
      MakeFractionProblem(rig.ctx, job, table, i);
      ExpectProblemKeepsTheRules(Operation::kSubtract, table[i], 50, 50);
    }
  }
}

}  // namespace
}  // namespace drillsmith
