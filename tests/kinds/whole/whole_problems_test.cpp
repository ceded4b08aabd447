// SPDX-License-Identifier: MIT
#include "kinds/whole/whole_problems.h"

#include <gtest/gtest.h>

#include <cmath>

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
WholeProblemTable MakeProblems(TestRig& rig, Job& job, int count) {
  FillOperandPools(rig.ctx, job, job.first_digits, job.second_digits);
  WholeProblemTable table(count + 1);
  for (int i = 1; i <= count; ++i) MakeWholeProblem(rig.ctx, job, table, i);
  return table;
}

TEST(WholeProblems, KeepTheirRulesForEveryDigitPairAndOperation) {
  for (Operation operation : kOperations) {
    for (int d1 = 2; d1 <= 4; ++d1) {
      for (int d2 = 1; d2 <= d1; ++d2) {
        for (uint32_t seed = 1; seed <= 25; ++seed) {
          TestRig rig;
          rig.random.Seed(seed * 7919 + d1 * 31 + d2);
          Job job = MakeJob(operation, d1, d2);
          const WholeProblemTable table = MakeProblems(rig, job, 99);
          SCOPED_TRACE(::testing::Message() << "op " << operation << " digits " << d1 << "/" << d2
                                          << " seed " << seed);
          EXPECT_EQ(table[0].first, 2);
          const int64_t first_limit = static_cast<int64_t>(std::pow(10, d1));
          const int64_t second_limit = static_cast<int64_t>(std::pow(10, d2));
          for (int i = 1; i <= 99; ++i) {
            const auto first = static_cast<int64_t>(table[i].first);
            const auto second = static_cast<int64_t>(table[i].second);
            ASSERT_EQ(first, table[i].first) << "problem " << i << " is not whole";
            ASSERT_GE(first, 2);
            ASSERT_LT(first, first_limit);
            ASSERT_GE(second, 1);
            ASSERT_LT(second, first);
            ASSERT_LT(second, second_limit);
            ASSERT_NE(table[i].first, table[i - 1].first) << "problem " << i;
            // The answer recomputed independently from the operands.
            switch (operation) {
              case Operation::kAdd:
                ASSERT_EQ(table[i].answer, first + second);
                break;
              case Operation::kSubtract:
                ASSERT_EQ(table[i].answer, first - second);
                ASSERT_GE(table[i].answer, 1);
                break;
              case Operation::kMultiply:
                ASSERT_EQ(table[i].answer, first * second);
                break;
              default:
                ASSERT_GE(table[i].answer, 1);
                ASSERT_EQ(table[i].answer * second + static_cast<int64_t>(table[i].remainder),
                          first);
                ASSERT_GE(table[i].remainder, 0);
                ASSERT_LT(table[i].remainder, second);
            }
          }
        }
      }
    }
  }
}

TEST(WholeProblems, NumbersComeFromThePools) {
  TestRig rig;
  rig.random.Seed(42);
  Job job = MakeJob(Operation::kAdd, 3, 2);
  const WholeProblemTable table = MakeProblems(rig, job, 30);
  const auto in_pool = [](const OperandPool& pool, float value) {
    for (int k = 1; k < kPoolSize; ++k) {
      if (pool[k] == value) return true;
    }
    return false;
  };
  for (int i = 1; i <= 30; ++i) {
    EXPECT_TRUE(in_pool(job.first_pool, table[i].first)) << i;
    EXPECT_TRUE(in_pool(job.second_pool, table[i].second)) << i;
  }
}

// Pools that cannot serve: every first number is 2 or 3 and the second pool
// holds nothing below 5, so no first number has a fitting second one. A
// plain redraw would wait forever; the job must still finish.
TEST(WholeProblems, PoolsWithoutAFittingSecondNumberStillFinish) {
  TestRig rig;
  Job job = MakeJob(Operation::kSubtract, 2, 2);
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = (k % 2) ? 2 : 3;
    job.second_pool[k] = 5 + k % 90;
  }
  rig.random.Seed(7);
  WholeProblemTable table(13);
  for (int i = 1; i <= 12; ++i) MakeWholeProblem(rig.ctx, job, table, i);
  for (int i = 1; i <= 12; ++i) {
    EXPECT_GE(table[i].second, 1);
    EXPECT_LT(table[i].second, table[i].first);
    EXPECT_NE(table[i].first, table[i - 1].first);
    EXPECT_EQ(table[i].answer, table[i].first - table[i].second);
  }
}

// Both digit counts 2: the case where about one 99-problem job in five
// would stall on a first number of 2 without a 1 in the second pool.
TEST(WholeProblems, NinetyNineProblemsWithTwoDigitPoolsAlwaysFinish) {
  for (uint32_t seed = 0; seed < 300; ++seed) {
    TestRig rig;
    rig.random.Seed(seed);
    Job job = MakeJob(Operation::kDivide, 2, 2);
    const WholeProblemTable table = MakeProblems(rig, job, 99);
    for (int i = 1; i <= 99; ++i) ASSERT_LT(table[i].second, table[i].first);
  }
}

// The random fraction that draws pool index k (RandomWhole(100) = k).
float IndexDraw(int k) { return (k - 1 + 0.5f) / 100.0f; }

// While a fitting value is in the pool, the draw goes on by the rule alone,
// however long it takes: a first number whose only partner sits at one
// index of the second pool keeps that first number and finds the partner
// after 450 misses.
TEST(WholeProblems, APartnerAtOneIndexIsFoundHoweverManyMissesItTakes) {
  TestRig rig;
  Job job = MakeJob(Operation::kAdd, 2, 2);
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = 40 + k % 50;
    job.second_pool[k] = 0;
  }
  job.first_pool[5] = 30;
  job.second_pool[37] = 7;
  std::vector<float> draws = {IndexDraw(5)};
  for (int miss = 0; miss < 450; ++miss) draws.push_back(IndexDraw(1 + miss % 36));
  draws.push_back(IndexDraw(37));
  rig.random.Feed(draws);
  WholeProblemTable table(2);
  MakeWholeProblem(rig.ctx, job, table, 1);
  EXPECT_EQ(table[1].first, 30);
  EXPECT_EQ(table[1].second, 7);
  EXPECT_EQ(table[1].answer, 37);
  EXPECT_EQ(rig.random.fed_left(), 0u) << "every scripted draw was taken, no other";
}

// A first number without any partner is drawn again; the rules still hold
// and no draw waits for a value the pool does not hold.
TEST(WholeProblems, AFirstNumberWithoutAPartnerIsDrawnAgain) {
  TestRig rig;
  Job job = MakeJob(Operation::kSubtract, 2, 2);
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = 3;   // its partners would be 1 and 2
    job.second_pool[k] = 5;  // fits first numbers above 5
  }
  job.first_pool[60] = 9;
  rig.random.Feed({IndexDraw(3), IndexDraw(3), IndexDraw(60), IndexDraw(11)});
  WholeProblemTable table(3);
  MakeWholeProblem(rig.ctx, job, table, 1);
  EXPECT_EQ(table[1].first, 9);
  EXPECT_EQ(table[1].second, 5);
  EXPECT_EQ(table[1].answer, 4);
  EXPECT_EQ(rig.random.fed_left(), 0u);
}

TEST(StackedFormats, FollowTheFirstDigitCount) {
  const struct {
    int digits;
    const char* operand;
    const char* answer;
    const char* rule;
    const char* bar;
  } kCases[] = {
      {2, "###", "##,###", "     _____", "____"},
      {3, "####,", "#,###,###", "     _______", "______"},
      {4, "#,###", "###,###,###", "     _______", "______"},
  };
  for (const auto& c : kCases) {
    const StackedFormats f = BuildWholeFormats(c.digits);
    EXPECT_EQ(f.operand_format, c.operand) << c.digits;
    EXPECT_EQ(f.answer_format, c.answer) << c.digits;
    EXPECT_EQ(f.answer_rule, c.rule) << c.digits;
    EXPECT_EQ(f.division_bar, c.bar) << c.digits;
  }
}

TEST(StackedFormats, LargestValuesFitTheirFields) {
  EXPECT_EQ(FormatField(BuildWholeFormats(4).operand_format, 9999.0f), "9,999");
  EXPECT_EQ(FormatField(BuildWholeFormats(3).operand_format, 999.0f), "  999");
  EXPECT_EQ(FormatField(BuildWholeFormats(2).operand_format, 99.0f), " 99");
  int32_t remainder = 0;
  const int32_t product = ExactAnswer(Operation::kMultiply, 9999, 9998, &remainder);
  EXPECT_EQ(product, 99970002);
  EXPECT_EQ(FormatField(BuildWholeFormats(4).answer_format, Number(product)), " 99,970,002");
  EXPECT_EQ(FormatField(BuildWholeFormats(2).answer_format, Number(99 * 98)), " 9,702");
}

TEST(WholeNumberPad, GrowsWithTheProblemNumber) {
  EXPECT_EQ(WholeNumberPad(1), "  ");
  EXPECT_EQ(WholeNumberPad(9), "  ");
  EXPECT_EQ(WholeNumberPad(10), "   ");
  EXPECT_EQ(WholeNumberPad(99), "   ");
}

}  // namespace
}  // namespace drillsmith
