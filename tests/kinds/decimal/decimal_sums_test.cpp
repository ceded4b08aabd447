// SPDX-License-Identifier: MIT
// Decimal addition and subtraction problems: the raising of first
// operands, the draw and the scaling of second operands on the random
// stream, the rules over many seeds and every parameter combination, and
// pools that cannot serve.
#include "kinds/decimal/decimal_sums.h"

#include <gtest/gtest.h>

#include "kinds/decimal/decimal_formats.h"
#include "kinds/decimal/exact_decimals.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using decimal_test::IndexDraw;
using decimal_test::Pow10;
using testing::TestRig;

Job MakeJob(Operation operation, int places, int d1, int d2) {
  Job job;
  job.operation = operation;
  job.decimal_places = static_cast<int16_t>(places);
  job.first_digits = static_cast<int16_t>(d1);
  job.second_digits = static_cast<int16_t>(d2);
  return job;
}

TEST(DecimalSums, FirstOperandsAreRaisedByWholeUnitsAboveTen) {
  const struct {
    float entry;
    int places;
    const char* printed;  // through the operand format
  } kCases[] = {
      {42, 1, "   10.2"},    {100, 1, "   11.0"},    {0, 1, "   11.0"},
      {101, 1, "   10.1"},   {345, 2, "   10.45"},   {1000, 2, "   11.00"},
      {1001, 2, "   10.01"}, {9999, 3, "   10.999"}, {10000, 3, "   11.000"},
      {12345, 1, "1,234.5"}, {99999, 1, "9,999.9"},  {123456, 3, "  123.456"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.entry << " with " << c.places << " places");
    const float first = RaisedSumFirst(c.entry, static_cast<float>(Pow10(c.places)));
    EXPECT_GT(first, 10);
    EXPECT_EQ(FormatField(BuildSumFormats(c.places).operand_format, first), c.printed);
  }
}

// The draws of one problem, value by value on a scripted random stream: a
// second operand of 1 or less is drawn again, one not below the first is
// scaled by the next random fractions until it is.
TEST(DecimalSums, DrawsFollowTheRandomStream) {
  TestRig rig;
  Job job = MakeJob(Operation::kAdd, 2, 2, 2);
  job.first_pool[4] = 1230;   // 12.30
  job.second_pool[2] = 100;   // 1.00: not above 1
  job.second_pool[3] = 45;    // 0.45
  job.second_pool[6] = 456;   // 4.56
  job.second_pool[7] = 4560;  // 45.60
  DecimalSumTable table(3);

  rig.random.Feed({IndexDraw(4), IndexDraw(2), IndexDraw(3), IndexDraw(6)});
  MakeDecimalSum(rig.ctx, job, table, 1);
  EXPECT_EQ(table[1].first, 12.3f);
  EXPECT_EQ(table[1].second, 4.56f);
  EXPECT_EQ(table[1].answer, 12.3f + 4.56f);
  EXPECT_EQ(rig.random.fed_left(), 0u);

  // 45.6 is scaled by 0.5 (22.8, still not below 12.3), then by 0.25.
  job.operation = Operation::kSubtract;
  rig.random.Feed({IndexDraw(4), IndexDraw(7), 0.5f, 0.25f});
  MakeDecimalSum(rig.ctx, job, table, 2);
  EXPECT_EQ(table[2].first, 12.3f);
  EXPECT_EQ(table[2].second, 0.25f * (0.5f * 45.6f));
  EXPECT_EQ(table[2].answer, 12.3f - table[2].second);
  EXPECT_EQ(rig.random.fed_left(), 0u);
  EXPECT_EQ(FormatField(BuildSumFormats(2).operand_format, table[2].second), "    5.70");
}

// The value of a printed field, read back from its text.
double Printed(std::string_view format, Number value) {
  std::string digits;
  for (char c : FormatField(format, value)) {
    if (c != ',') digits += c;
  }
  return TextValue(digits);
}

// A value rounded to `places` decimals, for comparing sums of printed values.
double Rounded(double value, int places) {
  const double scale = static_cast<double>(Pow10(places));
  return std::round(value * scale) / scale;
}

TEST(DecimalSums, KeepTheirRulesForEveryCombination) {
  int problems = 0, keys_mended = 0;
  for (Operation operation : {Operation::kAdd, Operation::kSubtract}) {
    for (int places = 1; places <= 3; ++places) {
      for (int d1 = 2; d1 <= (places == 3 ? 3 : 4); ++d1) {
        for (int d2 = 1; d2 <= d1; ++d2) {
          for (uint32_t seed = 1; seed <= 15; ++seed) {
            TestRig rig;
            rig.random.Seed(seed * 6151 + places * 100 + d1 * 10 + d2);
            Job job = MakeJob(operation, places, d1, d2);
            FillOperandPools(rig.ctx, job, d1 + places, d2 + places);
            DecimalSumTable table(100);
            for (int i = 1; i <= 99; ++i) MakeDecimalSum(rig.ctx, job, table, i);
            SCOPED_TRACE(::testing::Message()
                         << "op " << operation << ", " << places << " places, digits " << d1 << "/"
                         << d2 << ", seed " << seed);
            const auto scale = static_cast<float>(Pow10(places));
            for (int i = 1; i <= 99; ++i) {
              const DecimalSum& p = table[i];
              ASSERT_GT(p.first, 10) << "problem " << i;
              ASSERT_LT(p.first, static_cast<float>(Pow10(d1))) << "problem " << i;
              ASSERT_GE(p.second, 0) << "problem " << i;
              ASSERT_LT(p.second, p.first) << "problem " << i;
              // The first operand comes from its pool; a second operand
              // kept as drawn came from its pool and is above 1.
              bool first_in_pool = false, second_in_pool = false;
              for (int k = 1; k < kPoolSize; ++k) {
                first_in_pool |= RaisedSumFirst(job.first_pool[k], scale) == p.first;
                second_in_pool |= job.second_pool[k] / scale == p.second;
              }
              ASSERT_TRUE(first_in_pool) << "problem " << i;
              if (second_in_pool) {
                ASSERT_GT(p.second, 1) << "problem " << i;
              }
              // The answer is the exact sum or difference of the stored
              // operands, rounded to single precision.
              const double exact = operation == Operation::kAdd
                                       ? double{p.first} + double{p.second}
                                       : double{p.first} - double{p.second};
              ASSERT_EQ(p.answer, static_cast<float>(exact)) << "problem " << i;
              ASSERT_GE(p.answer, 0) << "problem " << i;
              // The key is the printed first operand plus or minus the
              // printed second one.
              const StackedFormats f = BuildSumFormats(places);
              const double a = Printed(f.operand_format, p.first);
              const double b = Printed(f.operand_format, p.second);
              ASSERT_EQ(Printed(f.answer_format, p.key),
                        Rounded(operation == Operation::kAdd ? a + b : a - b, places))
                  << "problem " << i;
              ++problems;
              if (FormatField(f.answer_format, p.key) != FormatField(f.answer_format, p.answer)) {
                ++keys_mended;
              }
            }
          }
        }
      }
    }
  }
  // Rounding the answer alone disagrees with the printed operands in a few
  // problems only; there the key shows the sum of what is printed.
  EXPECT_GT(keys_mended, 0);
  EXPECT_LT(keys_mended, problems / 100);
}

TEST(DecimalSums, TheKeyAgreesWithThePrintedOperands) {
  // 534.2499 prints as 534.2; 874.4 + 534.2499 is the single 1408.6499,
  // whose seven-digit text 1408.650 would round to 1,408.7.
  const float first = 874.4f, second = 534.2499f;
  const StackedFormats f = BuildSumFormats(1);
  EXPECT_EQ(FormatField(f.operand_format, second), "  534.2");
  EXPECT_EQ(FormatField(f.answer_format, first + second), "  1,408.7");
  EXPECT_EQ(FormatField(f.answer_format, DecimalSumKey(Operation::kAdd, first, second, 1)),
            "  1,408.6");
  EXPECT_EQ(FormatField(f.answer_format, DecimalSumKey(Operation::kSubtract, first, second, 1)),
            "    340.2");
  // A scaled second operand below half a unit prints as 0.00, and the key
  // is the first operand.
  EXPECT_EQ(DecimalSumKey(Operation::kAdd, 12.3f, 0.004f, 2), 12.3);
  EXPECT_EQ(PrintedUnits(1234.5f, 1), 12345);
  EXPECT_EQ(PrintedUnits(4.56f, 2), 456);
  EXPECT_EQ(PrintedUnits(0.0005f, 3), 1);
}

// While the second pool holds an entry above 1, the draw goes on by the
// rule alone, however many misses it takes.
TEST(DecimalSums, ASecondOperandAtOneIndexIsFoundHoweverManyMissesItTakes) {
  TestRig rig;
  Job job = MakeJob(Operation::kAdd, 1, 2, 1);
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = 500;      // 50.0
    job.second_pool[k] = k % 11;  // 0.0 to 1.0
  }
  job.second_pool[37] = 77;  // 7.7
  std::vector<float> draws = {IndexDraw(5)};
  for (int miss = 0; miss < 450; ++miss) draws.push_back(IndexDraw(1 + miss % 36));
  draws.push_back(IndexDraw(37));
  rig.random.Feed(draws);
  DecimalSumTable table(2);
  MakeDecimalSum(rig.ctx, job, table, 1);
  EXPECT_EQ(table[1].first, 50.0f);
  EXPECT_EQ(table[1].second, 7.7f);
  EXPECT_EQ(rig.random.fed_left(), 0u) << "every scripted draw was taken, no other";
}

// A second pool with no entry above 1 cannot serve: drawing from it would
// never end. It is filled anew, and the rules hold.
TEST(DecimalSums, ASecondPoolWithoutAnEntryAboveOneIsFilledAnew) {
  for (int places = 1; places <= 3; ++places) {
    TestRig rig;
    rig.random.Seed(11);
    Job job = MakeJob(Operation::kSubtract, places, 2, 1);
    const auto scale = static_cast<float>(Pow10(places));
    for (int k = 1; k < kPoolSize; ++k) {
      job.first_pool[k] = 20 * scale;          // 20.0
      job.second_pool[k] = k % 2 ? scale : 0;  // 1.0 and 0.0
    }
    DecimalSumTable table(13);
    for (int i = 1; i <= 12; ++i) MakeDecimalSum(rig.ctx, job, table, i);
    SCOPED_TRACE(places);
    for (int i = 1; i <= 12; ++i) {
      EXPECT_EQ(table[i].first, 20.0f);
      EXPECT_GE(table[i].second, 0);
      EXPECT_LT(table[i].second, table[i].first);
      EXPECT_EQ(table[i].answer, table[i].first - table[i].second);
    }
    int above_one = 0;
    for (int k = 1; k < kPoolSize; ++k) {
      EXPECT_LT(job.second_pool[k], static_cast<float>(Pow10(1 + places)));
      if (job.second_pool[k] / scale > 1) ++above_one;
    }
    EXPECT_GT(above_one, 0) << "the second pool was filled anew";
  }
}

}  // namespace
}  // namespace drillsmith
