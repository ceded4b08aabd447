#include "kinds/fraction/fraction_problems.h"

#include <gtest/gtest.h>

#include <numeric>

#include "shell/fault.h"
#include "support/fakes.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

using testing::TestRig;

Job MakeJob(int16_t operation, float max_denominator, float max_numerator) {
  Job job;
  job.operation = operation;
  job.max_denominator = max_denominator;
  job.max_numerator = max_numerator;
  return job;
}

// The random fraction that draws pool index k (RandomWhole(100) = k).
float IndexDraw(int k) { return (k - 1 + 0.5f) / 100.0f; }

// The random fraction that draws `value` from floor(RandomFraction x maximum).
float ValueDraw(int value, float maximum) { return (value + 0.5f) / maximum; }

TEST(GreatestCommonDivisor, ByEuclidsRemainders) {
  const struct {
    int16_t a, b, gcd;
  } kCases[] = {
      {12, 18, 6},      {18, 12, 6},  {7, 7, 7},    {0, 5, 5},       {5, 0, 5},
      {1, 49, 1},       {48, 36, 12}, {17, 13, 1},  {2401, 49, 49},  {4802, 2401, 2401},
      {1024, 768, 256}, {30, 45, 15}, {2, 4800, 2}, {4799, 4801, 1},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(GreatestCommonDivisor(c.a, c.b), c.gcd) << c.a << ", " << c.b;
  }
}

TEST(ReduceFraction, GivesLowestTermsAndZeroOverOne) {
  const struct {
    int16_t n, d, reduced_n, reduced_d;
  } kCases[] = {
      {6, 4, 3, 2}, {10, 4, 5, 2},  {10, 2, 5, 1},  {0, 7, 0, 1},   {0, 1, 0, 1},
      {5, 6, 5, 6}, {24, 12, 2, 1}, {49, 49, 1, 1}, {1, 48, 1, 48}, {4802, 2401, 2, 1},
  };
  for (const auto& c : kCases) {
    int16_t n = c.n;
    int16_t d = c.d;
    ReduceFraction(n, d);
    EXPECT_EQ(n, c.reduced_n) << c.n << "/" << c.d;
    EXPECT_EQ(d, c.reduced_d) << c.n << "/" << c.d;
  }
}

TEST(FractionAnswer, WorkedCases) {
  const struct {
    int16_t operation;
    Fraction first, second;
    Fraction answer;
  } kCases[] = {
      {kAdd, {1, 2}, {1, 3}, {5, 6}},
      {kAdd, {4, 6}, {1, 3}, {1, 1}},   // over the least common denominator 6
      {kAdd, {9, 4}, {5, 1}, {29, 4}},  // improper, and a whole second fraction
      {kAdd, {49, 48}, {49, 47}, {4655, 2256}},
      {kSubtract, {3, 4}, {1, 4}, {1, 2}},
      {kSubtract, {2, 6}, {1, 3}, {0, 1}},  // a zero difference is 0 over 1
      {kSubtract, {9, 4}, {3, 2}, {3, 4}},
      {kMultiply, {3, 4}, {2, 3}, {1, 2}},
      {kMultiply, {49, 48}, {49, 47}, {2401, 2256}},
      {kDivide, {3, 4}, {3, 8}, {2, 1}},
      {kDivide, {1, 48}, {49, 1}, {1, 2352}},
  };
  for (const auto& c : kCases) {
    const std::optional<Fraction> answer = FractionAnswer(c.operation, c.first, c.second);
    ASSERT_TRUE(answer.has_value())
        << c.operation << ": " << c.first.numerator << "/" << c.first.denominator;
    EXPECT_EQ(*answer, c.answer) << c.operation << ": " << c.first.numerator << "/"
                                 << c.first.denominator << ", " << c.second.numerator << "/"
                                 << c.second.denominator;
  }
}

TEST(FractionAnswer, ANegativeDifferenceHasNone) {
  EXPECT_FALSE(FractionAnswer(kSubtract, {1, 4}, {1, 3}).has_value());
  EXPECT_FALSE(FractionAnswer(kSubtract, {1, 49}, {1, 48}).has_value());
  EXPECT_TRUE(FractionAnswer(kAdd, {1, 4}, {1, 3}).has_value());
}

TEST(FractionNumberPad, IsTwoSpacesThenOne) {
  EXPECT_EQ(FractionNumberPad(1), "  ");
  EXPECT_EQ(FractionNumberPad(9), "  ");
  EXPECT_EQ(FractionNumberPad(10), " ");
  EXPECT_EQ(FractionNumberPad(99), " ");
}

TEST(FractionPools, HoldDenominatorsFromOneAndNumeratorsFromZeroBelowTheirMaxima) {
  const std::pair<float, float> kMaxima[] = {{10, 10}, {50, 50}, {37, 12}};
  for (const auto& [max_d, max_n] : kMaxima) {
    for (uint32_t seed = 0; seed < 20; ++seed) {
      TestRig rig;
      rig.random.Seed(seed);
      Job job = MakeJob(kAdd, max_d, max_n);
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
  Job job = MakeJob(kAdd, 20, 10);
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
    Job job = MakeJob(kAdd, max_d, max_n);
    try {
      FillFractionPools(rig.ctx, job);
      ADD_FAILURE() << max_d << "/" << max_n << " was taken";
    } catch (const RunFault& fault) {
      EXPECT_EQ(fault.name(), kIllegalFunctionCall);
    }
  }
  TestRig rig;
  rig.random.Seed(9);
  Job job = MakeJob(kAdd, 3, 2);
  FillFractionPools(rig.ctx, job);
  FractionProblemTable table(2);
  MakeFractionProblem(rig.ctx, job, table, 1);
  EXPECT_EQ(table[1].first, (Fraction{1, 2}));
  EXPECT_EQ(table[1].answer, (Fraction{1, 1}));
}

// Pools whose entry k holds numerator k - 1 (0 to 49, then again) and
// denominator 1 + (k - 1) mod 49 (1 to 49, then again).
Job CountingPools(int16_t operation) {
  Job job = MakeJob(operation, 50, 50);
  for (int k = 1; k < kPoolSize; ++k) {
    job.second_pool[k] = static_cast<float>((k - 1) % 50);
    job.first_pool[k] = static_cast<float>(1 + (k - 1) % 49);
  }
  return job;
}
int NumeratorIndex(int value) { return value + 1; }
int DenominatorIndex(int value) { return value; }

// The draws of a fraction a/b from CountingPools.
std::vector<float> Draws(Fraction f) {
  return {IndexDraw(NumeratorIndex(f.numerator)), IndexDraw(DenominatorIndex(f.denominator))};
}

std::vector<float> Join(std::initializer_list<std::vector<float>> parts) {
  std::vector<float> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The worked cases drawn through the real problem rule from known pools.
TEST(FractionProblem, WorkedCasesFromThePools) {
  const struct {
    int16_t operation;
    Fraction first, second;  // as drawn
    Fraction printed_second, answer;
  } kCases[] = {
      {kAdd, {1, 2}, {1, 3}, {1, 3}, {5, 6}},
      {kMultiply, {3, 4}, {2, 3}, {2, 3}, {1, 2}},
      {kDivide, {3, 4}, {3, 8}, {3, 8}, {2, 1}},
      // A first fraction 6/4 is kept; a second one is printed 3/2.
      {kMultiply, {6, 4}, {6, 4}, {3, 2}, {9, 4}},
      {kAdd, {6, 4}, {10, 2}, {5, 1}, {13, 2}},
      {kSubtract, {6, 4}, {6, 4}, {3, 2}, {0, 1}},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    Job job = CountingPools(c.operation);
    rig.random.Feed(Join({Draws(c.first), Draws(c.second)}));
    FractionProblemTable table(11);
    MakeFractionProblem(rig.ctx, job, table, 10);
    SCOPED_TRACE(::testing::Message() << "operation " << c.operation << ", " << c.first.numerator
                                      << "/" << c.first.denominator);
    EXPECT_EQ(table[10].first, c.first);
    EXPECT_EQ(table[10].second, c.printed_second);
    EXPECT_EQ(table[10].answer, c.answer);
    EXPECT_EQ(table[10].number_pad, " ");
    EXPECT_EQ(rig.random.fed_left(), 0u) << "the problem took exactly its four draws";
  }
}

// While the pools can serve, every draw follows the rule: a numerator of 0
// is drawn again, and so is a denominator of 1 or one equal to the
// numerator (the pools hold no 0 denominators; a hand-built one does).
TEST(FractionProblem, DrawsAgainByTheRuleAndTakesNoOtherDraws) {
  TestRig rig;
  Job job = CountingPools(kAdd);
  job.first_pool[60] = 0;
  rig.random.Feed({IndexDraw(NumeratorIndex(0)), IndexDraw(51), IndexDraw(NumeratorIndex(7)),
                   IndexDraw(DenominatorIndex(1)), IndexDraw(60), IndexDraw(DenominatorIndex(7)),
                   IndexDraw(99) /* denominator 1 + 98 mod 49 = 1 */,
                   IndexDraw(DenominatorIndex(9)), IndexDraw(NumeratorIndex(4)),
                   IndexDraw(DenominatorIndex(4)), IndexDraw(DenominatorIndex(8))});
  FractionProblemTable table(2);
  MakeFractionProblem(rig.ctx, job, table, 1);
  EXPECT_EQ(table[1].first, (Fraction{7, 9}));
  EXPECT_EQ(table[1].second, (Fraction{1, 2}));
  EXPECT_EQ(table[1].answer, (Fraction{23, 18}));
  EXPECT_EQ(table[1].number_pad, "  ");
  EXPECT_EQ(rig.random.fed_left(), 0u);
}

// A subtraction whose difference would be negative is drawn again whole:
// new numerators and denominators for the same problem.
TEST(FractionProblem, ANegativeDifferenceDrawsTheWholeProblemAgain) {
  TestRig rig;
  Job job = CountingPools(kSubtract);
  rig.random.Feed(Join(
      {Draws({1, 4}), Draws({1, 3}), Draws({1, 5}), Draws({2, 5}), Draws({5, 6}), Draws({1, 3})}));
  FractionProblemTable table(2);
  MakeFractionProblem(rig.ctx, job, table, 1);
  EXPECT_EQ(table[1].first, (Fraction{5, 6}));
  EXPECT_EQ(table[1].second, (Fraction{1, 3}));
  EXPECT_EQ(table[1].answer, (Fraction{1, 2}));
  EXPECT_EQ(rig.random.fed_left(), 0u);
}

// Checks every rule of one problem made with the given maxima, the answer
// against the exact value of the printed fractions.
void ExpectProblemKeepsTheRules(int16_t operation, const FractionProblem& p, int max_d, int max_n) {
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
    case kAdd:
      n = a * d + c * b, m = b * d;
      break;
    case kSubtract:
      n = a * d - c * b, m = b * d;
      break;
    case kMultiply:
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
  for (int16_t operation = kAdd; operation <= kDivide; ++operation) {
    for (const auto& [max_d, max_n] : kMaxima) {
      for (uint32_t seed = 1; seed <= 30; ++seed) {
        TestRig rig;
        rig.random.Seed(seed * 7919 + max_d * 31 + max_n);
        Job job = MakeJob(operation, static_cast<float>(max_d), static_cast<float>(max_n));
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

// --- pools that cannot serve -------------------------------------------

// Every numerator 0: no first numerator can come. The pools are filled
// anew from the random stream, and the problem keeps every rule.
TEST(FractionPoolsThatCannotServe, NumeratorsAllZeroAreFilledAnew) {
  TestRig rig;
  rig.random.Seed(5);
  Job job = MakeJob(kAdd, 12, 10);
  for (int k = 1; k < kPoolSize; ++k) job.first_pool[k] = 5;  // second_pool stays all 0
  ASSERT_FALSE(PoolsCanServeFraction(job));
  FractionProblemTable table(4);
  for (int i = 1; i <= 3; ++i) MakeFractionProblem(rig.ctx, job, table, i);
  EXPECT_TRUE(PoolsCanServeFraction(job));
  for (int i = 1; i <= 3; ++i) ExpectProblemKeepsTheRules(kAdd, table[i], 12, 10);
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
  Job job = MakeJob(kMultiply, 10, 10);
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = (k % 3) ? 1 : 4;
    job.second_pool[k] = (k % 2) ? 4 : 0;
  }
  ASSERT_FALSE(PoolsCanServeFraction(job));
  FractionProblemTable table(2);
  MakeFractionProblem(rig.ctx, job, table, 1);
  ExpectProblemKeepsTheRules(kMultiply, table[1], 10, 10);
}

// The numerator 5 has no denominator (the pool holds only 1 and 5), the
// numerator 3 has one: a 5 drawn is drawn again, among the numerators with
// a denominator, instead of waiting for a denominator that cannot come.
TEST(FractionPoolsThatCannotServe, ANumeratorWithoutADenominatorIsDrawnAgain) {
  TestRig rig;
  Job job = MakeJob(kAdd, 10, 10);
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
  Job job = MakeJob(kSubtract, 10, 10);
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
    Job job = MakeJob(kSubtract, 50, 50);
    for (int k = 1; k < kPoolSize; ++k) {
      job.first_pool[k] = (k == 17) ? 2 : 49;
      job.second_pool[k] = (k == 3) ? 48 : 1;
    }
    FractionProblemTable table(100);
    for (int i = 1; i <= 99; ++i) {
      MakeFractionProblem(rig.ctx, job, table, i);
      ExpectProblemKeepsTheRules(kSubtract, table[i], 50, 50);
    }
  }
}

}  // namespace
}  // namespace drillsmith
