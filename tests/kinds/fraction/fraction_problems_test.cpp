// SPDX-License-Identifier: MIT
// Fraction problems: Euclid's divisor, reduction, the answers, and the
// draws of a problem from known pools, each random value accounted for.
#include "kinds/fraction/fraction_problems.h"

#include <gtest/gtest.h>

#include "kinds/fraction/known_draws.h"
#include "support/fakes.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

using fraction_test::FractionJob;
using fraction_test::IndexDraw;
using testing::TestRig;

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
    Operation operation;
    Fraction first, second;
    Fraction answer;
  } kCases[] = {
      {Operation::kAdd, {1, 2}, {1, 3}, {5, 6}},
      {Operation::kAdd, {4, 6}, {1, 3}, {1, 1}},   // over the least common denominator 6
      {Operation::kAdd, {9, 4}, {5, 1}, {29, 4}},  // improper, and a whole second fraction
      {Operation::kAdd, {49, 48}, {49, 47}, {4655, 2256}},
      {Operation::kSubtract, {3, 4}, {1, 4}, {1, 2}},
      {Operation::kSubtract, {2, 6}, {1, 3}, {0, 1}},  // a zero difference is 0 over 1
      {Operation::kSubtract, {9, 4}, {3, 2}, {3, 4}},
      {Operation::kMultiply, {3, 4}, {2, 3}, {1, 2}},
      {Operation::kMultiply, {49, 48}, {49, 47}, {2401, 2256}},
      {Operation::kDivide, {3, 4}, {3, 8}, {2, 1}},
      {Operation::kDivide, {1, 48}, {49, 1}, {1, 2352}},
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
  EXPECT_FALSE(FractionAnswer(Operation::kSubtract, {1, 4}, {1, 3}).has_value());
  EXPECT_FALSE(FractionAnswer(Operation::kSubtract, {1, 49}, {1, 48}).has_value());
  EXPECT_TRUE(FractionAnswer(Operation::kAdd, {1, 4}, {1, 3}).has_value());
}

TEST(FractionNumberPad, IsTwoSpacesThenOne) {
  EXPECT_EQ(FractionNumberPad(1), "  ");
  EXPECT_EQ(FractionNumberPad(9), "  ");
  EXPECT_EQ(FractionNumberPad(10), " ");
  EXPECT_EQ(FractionNumberPad(99), " ");
}

// Pools whose entry k holds numerator k - 1 (0 to 49, then again) and
// denominator 1 + (k - 1) mod 49 (1 to 49, then again).
Job CountingPools(Operation operation) {
  Job job = FractionJob(operation, 50, 50);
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
    Operation operation;
    Fraction first, second;  // as drawn
    Fraction printed_second, answer;
  } kCases[] = {
      {Operation::kAdd, {1, 2}, {1, 3}, {1, 3}, {5, 6}},
      {Operation::kMultiply, {3, 4}, {2, 3}, {2, 3}, {1, 2}},
      {Operation::kDivide, {3, 4}, {3, 8}, {3, 8}, {2, 1}},
      // A first fraction 6/4 is kept; a second one is printed 3/2.
      {Operation::kMultiply, {6, 4}, {6, 4}, {3, 2}, {9, 4}},
      {Operation::kAdd, {6, 4}, {10, 2}, {5, 1}, {13, 2}},
      {Operation::kSubtract, {6, 4}, {6, 4}, {3, 2}, {0, 1}},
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
  Job job = CountingPools(Operation::kAdd);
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
  Job job = CountingPools(Operation::kSubtract);
  rig.random.Feed(Join(
      {Draws({1, 4}), Draws({1, 3}), Draws({1, 5}), Draws({2, 5}), Draws({5, 6}), Draws({1, 3})}));
  FractionProblemTable table(2);
  MakeFractionProblem(rig.ctx, job, table, 1);
  EXPECT_EQ(table[1].first, (Fraction{5, 6}));
  EXPECT_EQ(table[1].second, (Fraction{1, 3}));
  EXPECT_EQ(table[1].answer, (Fraction{1, 2}));
  EXPECT_EQ(rig.random.fed_left(), 0u);
}

}  // namespace
}  // namespace drillsmith
