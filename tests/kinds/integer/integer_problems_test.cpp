// SPDX-License-Identifier: MIT
#include "kinds/integer/integer_problems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "runtime/number_text.h"
#include "support/fakes.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

using testing::TestRig;

Job MakeJob(Operation operation, int d1, int d2) {
  Job job;
  job.operation = operation;
  job.first_digits = static_cast<int16_t>(d1);
  job.second_digits = static_cast<int16_t>(d2);
  return job;
}

// Makes `count` problems the way a job does: pools filled, then one by one.
IntegerProblemTable MakeProblems(TestRig& rig, Job& job, int count) {
  FillOperandPools(rig.ctx, job, job.first_digits, job.second_digits);
  IntegerProblemTable table(count + 1);
  for (int i = 1; i <= count; ++i) MakeIntegerProblem(rig.ctx, job, table, i);
  return table;
}

bool InPool(const OperandPool& pool, int64_t magnitude) {
  for (int k = 1; k < kPoolSize; ++k) {
    if (pool[k] == static_cast<float>(magnitude)) return true;
  }
  return false;
}

// The quotient and remainder of a / b, worked out on magnitudes: the
// quotient of the magnitudes rounded down, given the sign of the result.
void DivideBySigns(int64_t a, int64_t b, int64_t* quotient, int64_t* remainder) {
  const int64_t magnitude = std::llabs(a) / std::llabs(b);
  *quotient = ((a < 0) != (b < 0)) ? -magnitude : magnitude;
  *remainder = a - *quotient * b;
}

TEST(IntegerProblems, KeepTheirRulesForEveryDigitPairAndOperation) {
  for (Operation operation : kOperations) {
    for (int d1 = 1; d1 <= 4; ++d1) {
      for (int d2 = 1; d2 <= d1; ++d2) {
        for (uint32_t seed = 1; seed <= 25; ++seed) {
          TestRig rig;
          rig.random.Seed(seed * 104729 + d1 * 131 + d2 * 7 + OperationKey(operation));
          Job job = MakeJob(operation, d1, d2);
          const IntegerProblemTable table = MakeProblems(rig, job, 99);
          SCOPED_TRACE(::testing::Message()
                       << "op " << operation << " digits " << d1 << "/" << d2 << " seed " << seed);
          EXPECT_EQ(table[0].first, 0) << "row 0 is never written";
          const int64_t first_max = d1 == 1 ? 9 : d1 == 2 ? 99 : d1 == 3 ? 999 : 9999;
          const int64_t second_max = d2 == 1 ? 9 : d2 == 2 ? 99 : d2 == 3 ? 999 : 9999;
          int negative_first = 0, negative_second = 0;
          for (int i = 1; i <= 99; ++i) {
            const auto first = static_cast<int64_t>(table[i].first);
            const auto second = static_cast<int64_t>(table[i].second);
            ASSERT_EQ(static_cast<float>(first), table[i].first) << "problem " << i;
            ASSERT_EQ(static_cast<float>(second), table[i].second) << "problem " << i;
            ASSERT_GE(std::llabs(first), 2) << "problem " << i;
            ASSERT_LE(std::llabs(first), first_max) << "problem " << i;
            ASSERT_GE(std::llabs(second), 2) << "problem " << i;
            ASSERT_LE(std::llabs(second), second_max) << "problem " << i;
            ASSERT_NE(table[i].first, table[i - 1].first) << "problem " << i;
            ASSERT_TRUE(InPool(job.first_pool, std::llabs(first))) << "problem " << i;
            ASSERT_TRUE(InPool(job.second_pool, std::llabs(second))) << "problem " << i;
            negative_first += first < 0;
            negative_second += second < 0;
            // The answer recomputed independently from the operands.
            switch (operation) {
              case Operation::kAdd:
                ASSERT_EQ(table[i].answer, first + second);
                ASSERT_EQ(table[i].remainder, 0);
                break;
              case Operation::kSubtract:
                ASSERT_EQ(table[i].answer, first - second);
                break;
              case Operation::kMultiply:
                ASSERT_EQ(table[i].answer, first * second);
                break;
              default: {
                int64_t quotient = 0, remainder = 0;
                DivideBySigns(first, second, &quotient, &remainder);
                ASSERT_EQ(table[i].answer, quotient) << first << " / " << second;
                ASSERT_EQ(table[i].remainder, static_cast<float>(remainder))
                    << first << " / " << second;
                ASSERT_LT(std::llabs(remainder), std::llabs(second));
                ASSERT_TRUE(remainder == 0 || (remainder < 0) == (first < 0));
              }
            }
          }
          // Both signs occur among 99 first and 99 second operands.
          EXPECT_GT(negative_first, 0);
          EXPECT_LT(negative_first, 99);
          EXPECT_GT(negative_second, 0);
          EXPECT_LT(negative_second, 99);
        }
      }
    }
  }
}

TEST(IntegerProblems, SignsHaveEvenOdds) {
  TestRig rig;
  rig.random.Seed(2024);
  Job job = MakeJob(Operation::kAdd, 2, 2);
  int negative = 0, total = 0;
  for (int sheet = 0; sheet < 40; ++sheet) {
    const IntegerProblemTable table = MakeProblems(rig, job, 99);
    for (int i = 1; i <= 99; ++i) {
      negative += (table[i].first < 0) + (table[i].second < 0);
      total += 2;
    }
  }
  // 7,920 signs: a fair coin lands within 45% to 55% all but never.
  EXPECT_GT(negative, total * 45 / 100);
  EXPECT_LT(negative, total * 55 / 100);
}

// The random fractions that make RandomWhole(10) even (a plus sign) or odd
// (a minus sign), and that make RandomWhole(100) give index k.
constexpr float kPlus = 0.15f;   // RandomWhole(10) = 2
constexpr float kMinus = 0.05f;  // RandomWhole(10) = 1
float IndexDraw(int k) { return (k - 1 + 0.5f) / 100.0f; }

// The fractions of a series of tries, each a sign draw and an index draw.
std::vector<float> Draws(std::initializer_list<std::pair<float, int>> tries) {
  std::vector<float> draws;
  for (const auto& [sign, index] : tries) draws.insert(draws.end(), {sign, IndexDraw(index)});
  return draws;
}

// Each retry draws the sign and the index again; a magnitude below 2 is
// drawn again, and so is a first operand equal to the previous one as a
// signed value, so 7 may follow -7 but never 7.
TEST(IntegerProblems, DrawTheSignAndTheIndexOnEveryTry) {
  TestRig rig;
  Job job = MakeJob(Operation::kSubtract, 1, 1);
  job.first_pool[3] = 7;
  job.first_pool[4] = 1;
  job.first_pool[5] = 7;
  job.second_pool[9] = 5;
  job.second_pool[10] = 2;
  // Problem 1: +1 is too small, then -7.
  rig.random.Feed(Draws({{kPlus, 4}, {kMinus, 3}}));
  // Its second operand: +0 is too small, then -5.
  rig.random.Feed(Draws({{kPlus, 2}, {kMinus, 9}}));
  // Problem 2: -7 repeats problem 1, then +7 differs from it; second +2.
  rig.random.Feed(Draws({{kMinus, 5}, {kPlus, 5}, {kPlus, 10}}));
  // Problem 3: +7 repeats problem 2, -1 is too small, then -7; second -2.
  rig.random.Feed(Draws({{kPlus, 3}, {kMinus, 4}, {kMinus, 3}, {kMinus, 10}}));
  IntegerProblemTable table(4);
  for (int i = 1; i <= 3; ++i) MakeIntegerProblem(rig.ctx, job, table, i);
  EXPECT_EQ(rig.random.fed_left(), 0u) << "every scripted draw was taken, no other";
  EXPECT_EQ(table[1].first, -7);
  EXPECT_EQ(table[1].second, -5);
  EXPECT_EQ(table[1].answer, -2);
  EXPECT_EQ(table[2].first, 7);
  EXPECT_EQ(table[2].second, 2);
  EXPECT_EQ(table[2].answer, 5);
  EXPECT_EQ(table[3].first, -7);
  EXPECT_EQ(table[3].second, -2);
  EXPECT_EQ(table[3].answer, -5);
}

// Problem 1 is compared with the 0 of row 0, which no operand can equal:
// its first draw of a magnitude of 2 or more is taken, 2 included.
TEST(IntegerProblems, TheFirstProblemTakesItsFirstFittingDraw) {
  TestRig rig;
  Job job = MakeJob(Operation::kAdd, 1, 1);
  job.first_pool[1] = 2;
  job.second_pool[1] = 2;
  rig.random.Feed({kPlus, IndexDraw(1), kPlus, IndexDraw(1)});
  IntegerProblemTable table(2);
  MakeIntegerProblem(rig.ctx, job, table, 1);
  EXPECT_EQ(rig.random.fed_left(), 0u);
  EXPECT_EQ(table[1].first, 2);
  EXPECT_EQ(table[1].answer, 4);
}

// While one entry can serve, the draw goes on by the rule alone, however
// long it takes: no count of misses ends it and the pool is kept.
TEST(IntegerProblems, AnEntryAtOneIndexIsFoundHoweverManyMissesItTakes) {
  TestRig rig;
  Job job = MakeJob(Operation::kMultiply, 2, 1);
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = static_cast<float>(k % 2);
    job.second_pool[k] = 1;
  }
  job.first_pool[42] = 37;
  job.second_pool[77] = 3;
  const OperandPool first_pool = job.first_pool;
  std::vector<float> draws;
  for (int miss = 0; miss < 600; ++miss) {
    draws.push_back(miss % 2 ? kPlus : kMinus);
    draws.push_back(IndexDraw(1 + miss % 41));
  }
  draws.insert(draws.end(), {kMinus, IndexDraw(42)});
  for (int miss = 0; miss < 450; ++miss) {
    draws.insert(draws.end(), {kPlus, IndexDraw(78 + miss % 23)});
  }
  draws.insert(draws.end(), {kPlus, IndexDraw(77)});
  rig.random.Feed(draws);
  IntegerProblemTable table(2);
  MakeIntegerProblem(rig.ctx, job, table, 1);
  EXPECT_EQ(rig.random.fed_left(), 0u);
  EXPECT_EQ(table[1].first, -37);
  EXPECT_EQ(table[1].second, 3);
  EXPECT_EQ(table[1].answer, -111);
  EXPECT_EQ(job.first_pool, first_pool);
}

TEST(IntegerPools, CanServeWhenOneEntryIsTwoOrMore) {
  OperandPool pool{};
  for (int k = 1; k < kPoolSize; ++k) pool[k] = static_cast<float>(k % 2);
  EXPECT_FALSE(IntegerPoolCanServe(pool));
  pool[0] = 9;  // index 0 is never drawn
  EXPECT_FALSE(IntegerPoolCanServe(pool));
  pool[100] = 2;
  EXPECT_TRUE(IntegerPoolCanServe(pool));
}

// Pools holding nothing but 0 and 1 can never give a magnitude of 2: the
// draw would wait forever. They are filled anew with 2 to the largest
// number of their digits, and the draw goes on by the rule.
TEST(IntegerPools, APoolThatCannotServeIsFilledAnewAndTheRulesHold) {
  const struct {
    int d1, d2;
    float first_max, second_max;
  } kCases[] = {{1, 1, 9, 9}, {4, 2, 9999, 99}, {3, 3, 999, 999}};
  for (const auto& c : kCases) {
    TestRig rig;
    rig.random.Seed(99 + c.d1);
    Job job = MakeJob(Operation::kDivide, c.d1, c.d2);
    for (int k = 1; k < kPoolSize; ++k) {
      job.first_pool[k] = static_cast<float>(k % 2);
      job.second_pool[k] = 1;
    }
    IntegerProblemTable table(13);
    for (int i = 1; i <= 12; ++i) MakeIntegerProblem(rig.ctx, job, table, i);
    SCOPED_TRACE(::testing::Message() << c.d1 << "/" << c.d2);
    for (int k = 1; k < kPoolSize; ++k) {
      ASSERT_GE(job.first_pool[k], 2);
      ASSERT_LE(job.first_pool[k], c.first_max);
      ASSERT_EQ(job.first_pool[k], std::floor(job.first_pool[k]));
      ASSERT_GE(job.second_pool[k], 2);
      ASSERT_LE(job.second_pool[k], c.second_max);
    }
    for (int i = 1; i <= 12; ++i) {
      EXPECT_GE(std::fabs(table[i].first), 2);
      EXPECT_LE(std::fabs(table[i].first), c.first_max);
      EXPECT_GE(std::fabs(table[i].second), 2);
      EXPECT_LE(std::fabs(table[i].second), c.second_max);
      EXPECT_NE(table[i].first, table[i - 1].first);
      EXPECT_TRUE(InPool(job.first_pool, std::llabs(static_cast<int64_t>(table[i].first))));
      int64_t quotient = 0, remainder = 0;
      DivideBySigns(static_cast<int64_t>(table[i].first), static_cast<int64_t>(table[i].second),
                    &quotient, &remainder);
      EXPECT_EQ(table[i].answer, quotient);
      EXPECT_EQ(table[i].remainder, static_cast<float>(remainder));
    }
  }
}

TEST(IntegerPools, TheNewFillSpansTwoToTheLargestNumber) {
  TestRig rig;
  OperandPool pool{};
  std::vector<float> draws(100, 0.5f);
  draws[0] = 0.0f;                      // 2 + floor(0 x 8)
  draws[99] = 1.0f - 1.0f / (1 << 24);  // the largest fraction: 2 + 7
  rig.random.Feed(draws);
  RefillUnservableIntegerPool(rig.ctx, pool, 1);
  EXPECT_EQ(rig.random.fed_left(), 0u);
  EXPECT_EQ(pool[1], 2);
  EXPECT_EQ(pool[50], 6);  // 2 + floor(0.5 x 8)
  EXPECT_EQ(pool[100], 9);
  EXPECT_EQ(pool[0], 0) << "index 0 stays unused";

  // A pool that can serve is kept as it is and costs no draw.
  rig.random.Feed({0.25f});
  pool[7] = 1;
  const OperandPool kept = pool;
  RefillUnservableIntegerPool(rig.ctx, pool, 1);
  EXPECT_EQ(pool, kept);
  EXPECT_EQ(rig.random.fed_left(), 1u);
}

// The division examples, made through the job's own drawing and answer
// code from pools that hold the magnitudes.
TEST(IntegerAnswers, DivisionTruncatesTowardZeroAndTheRemainderFollowsTheDividend) {
  const struct {
    int dividend, divisor;
    int32_t quotient;
    float remainder;
  } kCases[] = {
      {17, 5, 3, 2},        {-17, 5, -3, -2},      {17, -5, -3, 2},
      {-17, -5, 3, -2},     {3, 7, 0, 3},          {-3, 7, 0, -3},
      {-12, 4, -3, 0},      {12, -4, -3, 0},       {-9998, 9999, 0, -9998},
      {9999, -2, -4999, 1}, {-9999, 2, -4999, -1},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    Job job = MakeJob(Operation::kDivide, 4, 4);
    job.first_pool[1] = static_cast<float>(std::abs(c.dividend));
    job.second_pool[1] = static_cast<float>(std::abs(c.divisor));
    rig.random.Feed(
        Draws({{c.dividend < 0 ? kMinus : kPlus, 1}, {c.divisor < 0 ? kMinus : kPlus, 1}}));
    IntegerProblemTable table(2);
    MakeIntegerProblem(rig.ctx, job, table, 1);
    SCOPED_TRACE(::testing::Message() << c.dividend << " / " << c.divisor);
    EXPECT_EQ(table[1].first, c.dividend);
    EXPECT_EQ(table[1].second, c.divisor);
    EXPECT_EQ(table[1].answer, c.quotient);
    EXPECT_EQ(table[1].remainder, c.remainder);
  }
}

// Products up to 99,980,001 are beyond what a single holds exactly
// (2^24); they must come out exact.
TEST(IntegerAnswers, ProductsAreExact) {
  const struct {
    int first, second;
    int32_t product;
  } kCases[] = {
      {-9999, 9999, -99980001}, {9999, 9999, 99980001}, {-9997, -9999, 99960003},
      {9999, -9998, -99970002}, {4097, 4097, 16785409},
  };
  for (const auto& c : kCases) {
    int32_t remainder = 7;
    EXPECT_EQ(ExactAnswer(Operation::kMultiply, c.first, c.second, &remainder), c.product)
        << c.first << " x " << c.second;
    EXPECT_EQ(remainder, 0);
  }
  int32_t remainder = 0;
  EXPECT_EQ(ExactAnswer(Operation::kAdd, -9999, -9999, &remainder), -19998);
  EXPECT_EQ(ExactAnswer(Operation::kSubtract, -9999, 9999, &remainder), -19998);
  EXPECT_EQ(ExactAnswer(Operation::kSubtract, 47, 47, &remainder), 0);
  EXPECT_EQ(ExactAnswer(Operation::kAdd, 5, -9, &remainder), -4);
}

TEST(StackedFormats, FollowTheFirstDigitCountAndTheOperation) {
  const struct {
    int digits;
    Operation operation;
    const char* operand;
    int width;
    const char* answer;
    const char* rule;
    const char* bar;
  } kCases[] = {
      {1, Operation::kAdd, "###", 3, "###,###", "    _____", "____"},
      {2, Operation::kSubtract, "###", 3, "###,###", "    _____", "____"},
      {3, Operation::kDivide, "####,", 5, "###,###", "    _______", "______"},
      {4, Operation::kAdd, "##,###", 6, "###,###", "    ________", "_______"},
      {1, Operation::kMultiply, "###", 3, "###,###,###", "    _____", "____"},
      {4, Operation::kMultiply, "##,###", 6, "###,###,###", "    ________", "_______"},
  };
  for (const auto& c : kCases) {
    const StackedFormats f = BuildIntegerFormats(c.digits, c.operation);
    SCOPED_TRACE(::testing::Message() << c.digits << " digits, operation " << c.operation);
    EXPECT_EQ(f.operand_format, c.operand);
    EXPECT_EQ(f.operand_width, c.width);
    EXPECT_EQ(f.answer_format, c.answer);
    EXPECT_EQ(f.answer_rule, c.rule);
    EXPECT_EQ(f.division_bar, c.bar);
  }
}

// A minus sign stands right before the first digit; the widest values fill
// their fields exactly.
TEST(StackedFormats, NegativeNumbersFitTheirFields) {
  const struct {
    int digits;
    Operation operation;
    bool answer;  // through the answer format, else the operand format
    Number value;
    const char* field;
  } kCases[] = {
      {1, Operation::kAdd, false, -7.0f, " -7"},
      {1, Operation::kAdd, false, 7.0f, "  7"},
      {2, Operation::kAdd, false, -99.0f, "-99"},
      {3, Operation::kAdd, false, -999.0f, " -999"},
      {3, Operation::kAdd, false, -12.0f, "  -12"},
      {4, Operation::kAdd, false, -4521.0f, "-4,521"},
      {4, Operation::kAdd, false, -9999.0f, "-9,999"},
      {4, Operation::kAdd, false, 9999.0f, " 9,999"},
      {4, Operation::kAdd, true, Number(-19998), "-19,998"},
      {4, Operation::kSubtract, true, Number(0), "      0"},
      {4, Operation::kDivide, true, Number(-4999), " -4,999"},
      {4, Operation::kMultiply, true, Number(-99980001), "-99,980,001"},
      {1, Operation::kMultiply, true, Number(-81), "        -81"},
  };
  for (const auto& c : kCases) {
    const StackedFormats f = BuildIntegerFormats(c.digits, c.operation);
    EXPECT_EQ(FormatField(c.answer ? f.answer_format : f.operand_format, c.value), c.field)
        << c.field;
  }
}

}  // namespace
}  // namespace drillsmith
