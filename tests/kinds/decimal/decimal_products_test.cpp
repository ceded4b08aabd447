// SPDX-License-Identifier: MIT
// Decimal multiplication and division problems: the operands as the sheet
// shows them, the cleaning of products, quotients rounded exactly half up,
// and the drawing rules over many seeds and every parameter combination,
// checked against exact whole-number arithmetic on the operands in place
// units.
#include "kinds/decimal/decimal_products.h"

#include <gtest/gtest.h>

#include <random>

#include "kinds/decimal/decimal_formats.h"
#include "kinds/decimal/exact_decimals.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using decimal_test::DrawLiterally;
using decimal_test::ExactProductUnits;
using decimal_test::ExactQuotientUnits;
using decimal_test::IndexDraw;
using decimal_test::IsExactTie;
using decimal_test::Pow10;
using decimal_test::TrueAnswer;
using decimal_test::UnitsText;
using decimal_test::UnitsValue;
using testing::TestRig;

Job MakeJob(Operation operation, int places, int d1, int d2) {
  Job job;
  job.operation = operation;
  job.decimal_places = static_cast<int16_t>(places);
  job.first_digits = static_cast<int16_t>(d1);
  job.second_digits = static_cast<int16_t>(d2);
  return job;
}

// Every digit combination the parameter screen allows.
struct Combination {
  int places, d1, d2;
};
std::vector<Combination> AllCombinations() {
  std::vector<Combination> all;
  for (int places = 1; places <= 3; ++places) {
    for (int d1 = 2; d1 <= (places == 3 ? 3 : 4); ++d1) {
      for (int d2 = 1; d2 <= d1; ++d2) all.push_back({places, d1, d2});
    }
  }
  return all;
}

TEST(DecimalOperands, AreTheValuesTheSheetShows) {
  const struct {
    float entry;
    int places;
    int64_t first, second;
  } kCases[] = {
      {345, 2, 455, 345},        // 3.45 -> 4.55
      {1000, 2, 1110, 1000},     // 10.00 -> 11.10
      {1001, 2, 1001, 1001},     // 10.01 stays
      {0, 1, 11, 11},            // 0 -> 1.1 either way
      {0, 3, 1100, 1100},        // 0.000 -> 1.100
      {100, 1, 111, 100},        // 10.0 -> 11.1
      {101, 1, 101, 101},        // 10.1 stays
      {9999, 3, 11099, 9999},    // 9.999 -> 11.099
      {99999, 1, 99999, 99999},  // 9,999.9
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.entry << " with " << c.places << " places");
    EXPECT_EQ(FirstUnits(c.entry, c.places), c.first);
    EXPECT_EQ(SecondUnits(c.entry, c.places), c.second);
  }
}

TEST(DecimalProductAnswer, WorkedExamples) {
  const struct {
    Operation operation;
    int places;
    int64_t first, second;  // in place units
    const char* key;        // through the answer format
  } kCases[] = {
      {Operation::kMultiply, 1, 3456, 11, "      380.16"},     // 345.6 x 1.1
      {Operation::kMultiply, 2, 1250, 125, "       15.6250"},  // 12.50 x 1.25
      {Operation::kMultiply, 1, 99999, 12345,
       "%12,344,876.55"},  // 9,999.9 x 1,234.5: wider than its field
      {Operation::kMultiply, 1, 12345, 81000, "9,999,450.00"},    // 1,234.5 x 8,100.0 fills it
      {Operation::kMultiply, 1, 12500, 80000, "%10,000,000.00"},  // 1,250.0 x 8,000.0
      {Operation::kDivide, 1, 200, 30, "        6.67"},           // 20.0 / 3.0
      {Operation::kDivide, 3, 20000, 3000, "         6.666667"},  // 20.000 / 3.000
      {Operation::kDivide, 1, 125, 1000, "        0.13"},  // 12.5 / 100.0: the half of 0.125 up
      {Operation::kDivide, 1, 41, 40, "        1.03"},     // 4.1 / 4.0 = 1.025 up
      {Operation::kDivide, 3, 1100, 999999, "         0.001100"},  // 1.1 / 999.999
      {Operation::kDivide, 1, 3456, 125, "       27.65"},          // 345.6 / 12.5 = 27.648
      {Operation::kDivide, 1, 70, 957, "        0.07"},  // 7.0 / 95.7: a text with an exponent
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "op " << c.operation << " " << c.first << " and "
                                      << c.second << " with " << c.places << " places");
    const double answer = DecimalProductAnswer(c.operation, c.first, c.second, c.places);
    EXPECT_EQ(FormatField(BuildProductFormats(c.places).answer_format, answer), c.key);
    EXPECT_EQ(answer, TrueAnswer(c.operation, c.first, c.second, c.places));
  }
  // The cleaning step on the example products and on values whose double
  // text has an exponent: 0.07 is " 7.000000000000001D-02", whose first 15
  // characters would read back as 7.
  EXPECT_EQ(CleanAnswer(345.6 * 1.1, 2), 380.16);
  EXPECT_EQ(NumberText(345.6 * 1.1), " 380.1600000000001");
  EXPECT_EQ(NumberText(0.07), " 7.000000000000001D-02");
  EXPECT_EQ(CleanAnswer(0.07, 2), 0.07);
  EXPECT_EQ(CleanAnswer(5.4 * 0.01, 4), 0.054);
  EXPECT_EQ(CleanAnswer(0.0093, 6), 0.0093);
  EXPECT_EQ(CleanAnswer(1e-6, 6), 1e-6);
  EXPECT_EQ(CleanAnswer(99999800.0001, 4), 99999800.0001);
}

TEST(RoundedQuotient, ExactHalvesGoUp) {
  // The formula floor(100 x 4.1 / 4.0 + 0.5) / 100 on binary doubles gives
  // 1.02: 100 x 4.1 / 4.0 is 102.49999999999999.
  EXPECT_EQ(std::floor(100 * 4.1 / 4.0 + 0.5) / 100, 1.02);
  EXPECT_EQ(RoundedQuotientUnits(41, 40, 1), 103);
  EXPECT_EQ(RoundedQuotientUnits(125, 1000, 1), 13);  // 0.125
  EXPECT_EQ(RoundedQuotientUnits(124, 1000, 1), 12);  // 0.124
  EXPECT_EQ(RoundedQuotientUnits(200, 30, 1), 667);   // 6.666...
  EXPECT_EQ(RoundedQuotientUnits(1, 8, 1), 13);       // 0.1 / 0.8 = 0.125
  EXPECT_EQ(RoundedQuotientUnits(1100, 999999, 3), 1100);
}

// The largest units each combination allows, and the values around the
// raising threshold: the pool entries where rules change.
std::vector<int64_t> EdgeEntries(int width, int places) {
  const int64_t top = Pow10(width) - 1;
  const int64_t ten = 10 * Pow10(places);
  std::vector<int64_t> edges = {0, 1, 2, 9, 10, 11, ten - 1, ten, ten + 1, top - 1, top};
  std::vector<int64_t> in_range;
  for (int64_t e : edges) {
    if (e >= 0 && e <= top) in_range.push_back(e);
  }
  return in_range;
}

// Products and quotients of pairs of entries, each checked against exact
// arithmetic: the answer is the double nearest the exact product, or the
// exactly rounded quotient.
void CheckPair(const Combination& c, int64_t first_entry, int64_t second_entry, int* ties,
               int* naive_tie_errors) {
  const int64_t f = FirstUnits(static_cast<float>(first_entry), c.places);
  const int64_t s = SecondUnits(static_cast<float>(second_entry), c.places);
  const double product = DecimalProductAnswer(Operation::kMultiply, f, s, c.places);
  ASSERT_EQ(product, UnitsValue(ExactProductUnits(f, s), 2 * c.places))
      << UnitsText(f, c.places) << " x " << UnitsText(s, c.places);
  const int64_t q = RoundedQuotientUnits(f, s, c.places);
  // The rounded quotient lies within half a unit: (2q - 1) s <= 2 f 10^2p < (2q + 1) s.
  const int64_t twice = 2 * f * Pow10(2 * c.places);
  ASSERT_LE((2 * q - 1) * s, twice) << UnitsText(f, c.places) << " / " << UnitsText(s, c.places);
  ASSERT_LT(twice, (2 * q + 1) * s) << UnitsText(f, c.places) << " / " << UnitsText(s, c.places);
  const double quotient = DecimalProductAnswer(Operation::kDivide, f, s, c.places);
  ASSERT_EQ(quotient, UnitsValue(ExactQuotientUnits(f, s, c.places), 2 * c.places));
  if (IsExactTie(f, s, c.places)) {
    ++*ties;
    const double scale = static_cast<double>(Pow10(2 * c.places));
    const double ps = static_cast<double>(Pow10(c.places));
    const double naive = std::floor(scale * (f / ps) / (s / ps) + 0.5) / scale;
    if (naive != quotient) ++*naive_tie_errors;
  }
}

TEST(CleaningStep, AgreesWithExactArithmeticOverTheParameterSpace) {
  std::mt19937_64 random(2024);
  int ties = 0, naive_tie_errors = 0;
  for (const Combination& c : AllCombinations()) {
    SCOPED_TRACE(::testing::Message() << c.places << " places, digits " << c.d1 << "/" << c.d2);
    const int w1 = c.d1 + c.places, w2 = c.d2 + c.places;
    for (int64_t a : EdgeEntries(w1, c.places)) {
      for (int64_t b : EdgeEntries(w2, c.places)) CheckPair(c, a, b, &ties, &naive_tie_errors);
    }
    for (int n = 0; n < 40000; ++n) {
      CheckPair(c, static_cast<int64_t>(random() % Pow10(w1)),
                static_cast<int64_t>(random() % Pow10(w2)), &ties, &naive_tie_errors);
    }
  }
  // Every pair of the smallest combination, 1 place and digits 2 and 1.
  for (int64_t a = 0; a < 1000; ++a) {
    for (int64_t b = 0; b < 100; ++b) CheckPair({1, 2, 1}, a, b, &ties, &naive_tie_errors);
  }
  // Exact ties are common, and the naive binary formula gets many wrong.
  EXPECT_GT(ties, 1000);
  EXPECT_GT(naive_tie_errors, ties / 20);
}

// Exact ties for every number of places: a quotient ends in a half beyond
// 2 x places decimals when the divisor holds 2 to the power 2 x places + 1
// (0.8 with 1 place, 0.032 with 2, 0.128 with 3) and the dividend is odd.
TEST(RoundedQuotient, TiesAcrossThePlacesRoundUp) {
  for (int places = 1; places <= 3; ++places) {
    int ties = 0;
    const int64_t limit = Pow10((places == 3 ? 3 : 4) + places);
    const int64_t base = int64_t{2} << (2 * places);
    for (int64_t s : {base, 3 * base, 5 * base, 9 * base, 25 * base}) {
      for (int64_t f = 1; f < limit; f += 7) {
        if (!IsExactTie(f, s, places)) continue;
        ++ties;
        const int64_t down = f * Pow10(2 * places) / s;
        ASSERT_EQ(RoundedQuotientUnits(f, s, places), down + 1)
            << UnitsText(f, places) << " / " << UnitsText(s, places);
      }
    }
    EXPECT_GT(ties, 100) << places << " places";
  }
}

TEST(DecimalProducts, KeepTheirRulesForEveryCombination) {
  for (Operation operation : {Operation::kMultiply, Operation::kDivide}) {
    for (const Combination& c : AllCombinations()) {
      for (uint32_t seed = 1; seed <= 12; ++seed) {
        TestRig rig;
        rig.random.Seed(seed * 104729 + c.places * 100 + c.d1 * 10 + c.d2);
        Job job = MakeJob(operation, c.places, c.d1, c.d2);
        FillOperandPools(rig.ctx, job, c.d1 + c.places, c.d2 + c.places);
        DecimalProductTable table(100);
        for (int i = 1; i <= 99; ++i) MakeDecimalProduct(rig.ctx, job, table, i);
        SCOPED_TRACE(::testing::Message()
                     << "op " << operation << ", " << c.places << " places, digits " << c.d1 << "/"
                     << c.d2 << ", seed " << seed);
        const int64_t scale = Pow10(c.places);
        for (int i = 1; i <= 99; ++i) {
          const DecimalProduct& p = table[i];
          ASSERT_NE(p.first_units, table[i - 1].first_units) << "problem " << i;
          ASSERT_NE(p.second_units, table[i - 1].second_units) << "problem " << i;
          ASSERT_GT(p.second_units, 0) << "problem " << i;
          ASSERT_GE(p.first_units, 11 * scale / 10) << "problem " << i;
          ASSERT_LT(p.first_units, Pow10(c.d1 + c.places)) << "problem " << i;
          ASSERT_LT(p.second_units, Pow10(c.d2 + c.places)) << "problem " << i;
          ASSERT_EQ(p.first, UnitsValue(p.first_units, c.places));
          ASSERT_EQ(p.second, UnitsValue(p.second_units, c.places));
          ASSERT_EQ(p.answer, TrueAnswer(operation, p.first_units, p.second_units, c.places))
              << "problem " << i;
          ASSERT_LE(NumberText(p.answer).size(), 16u) << "problem " << i;
        }
        ASSERT_NE(table[1].second_units, 2 * scale) << "problem 1's second operand is never 2";
        ASSERT_NE(table[1].first_units, 2 * scale) << "problem 1's first operand is never 2";
      }
    }
  }
}

// Where the literal procedure makes no wrong step, the sheet is the one it
// makes, draw for draw: the same seed gives the same problems up to the
// first problem where the literal procedure goes wrong.
TEST(DecimalProducts, FollowTheLiteralDrawsUntilTheyGoWrong) {
  int compared = 0, total = 0, runs_with_wrong_steps = 0;
  for (Operation operation : {Operation::kMultiply, Operation::kDivide}) {
    for (const Combination& c : AllCombinations()) {
      for (uint32_t seed = 1; seed <= 20; ++seed) {
        const uint32_t s = seed * 7919 + c.places * 1000 + c.d1 * 10 + c.d2;
        TestRig mended_rig, literal_rig;
        mended_rig.random.Seed(s);
        literal_rig.random.Seed(s);
        Job mended = MakeJob(operation, c.places, c.d1, c.d2);
        Job literal = mended;
        FillOperandPools(mended_rig.ctx, mended, c.d1 + c.places, c.d2 + c.places);
        FillOperandPools(literal_rig.ctx, literal, c.d1 + c.places, c.d2 + c.places);
        const int count = 30;
        DecimalProductTable table(count + 1);
        for (int i = 1; i <= count; ++i) MakeDecimalProduct(mended_rig.ctx, mended, table, i);
        const auto run = DrawLiterally(literal_rig.ctx, literal, count);
        if (run.first_broken != 0) ++runs_with_wrong_steps;
        const int same_up_to = run.first_broken == 0 ? count : run.first_broken - 1;
        for (int i = 1; i <= same_up_to; ++i) {
          SCOPED_TRACE(::testing::Message()
                       << "op " << operation << ", " << c.places << " places, digits " << c.d1
                       << "/" << c.d2 << ", seed " << seed << ", problem " << i);
          ASSERT_EQ(table[i].first_units, run.table[i].first_units);
          ASSERT_EQ(table[i].second_units, run.table[i].second_units);
          ASSERT_EQ(table[i].answer, run.table[i].answer);
        }
        if (run.first_broken == 0) {
          EXPECT_EQ(mended_rig.random.Fraction(), literal_rig.random.Fraction())
              << "the two took as many draws";
        }
        compared += same_up_to;
        total += count;
      }
    }
  }
  // The comparison covers a good share of the problems, and the literal
  // procedure does go wrong in many runs.
  EXPECT_GT(compared, total / 4);
  EXPECT_GT(runs_with_wrong_steps, 100);
}

// Pools built by hand. While an entry fits, the draw goes on by the rule
// alone; a pool that cannot serve takes the fallback and the rules hold.
TEST(DecimalProducts, AFirstOperandEqualToThePreviousIsDrawnAgain) {
  TestRig rig;
  Job job = MakeJob(Operation::kMultiply, 1, 2, 1);
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = 345;  // 34.5
    job.second_pool[k] = 25;  // 2.5
  }
  job.first_pool[7] = 945;  // 94.5
  job.second_pool[9] = 40;  // 4.0
  DecimalProductTable table(3);
  table[1].first_units = 345;
  table[1].second_units = 25;
  // Problem 2: draws 34.5 twice (the previous first), then 94.5; the
  // second draws 2.5 twice (the previous second), then 4.0.
  rig.random.Feed(
      {IndexDraw(1), IndexDraw(2), IndexDraw(7), IndexDraw(3), IndexDraw(4), IndexDraw(9)});
  MakeDecimalProduct(rig.ctx, job, table, 2);
  EXPECT_EQ(table[2].first_units, 945);
  EXPECT_EQ(table[2].second_units, 40);
  EXPECT_EQ(table[2].answer, 378.0);
  EXPECT_EQ(rig.random.fed_left(), 0u) << "every scripted draw was taken, no other";
}

TEST(DecimalProducts, ALongAnswerDrawsTheSecondOperandAgain) {
  TestRig rig;
  Job job = MakeJob(Operation::kMultiply, 1, 2, 1);
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = 310;  // 31.0
    job.second_pool[k] = 30;  // 3.0
  }
  job.second_pool[3] = 3;   // 0.3
  job.second_pool[5] = 25;  // 2.5
  // 31.0 x 0.3 = 9.3, whose double text " 9.300000000000001" is longer than
  // 16 characters: the second operand is drawn again, and 2.5 gives 77.5.
  rig.random.Feed({IndexDraw(2), IndexDraw(3), IndexDraw(5)});
  DecimalProductTable table(2);
  MakeDecimalProduct(rig.ctx, job, table, 1);
  EXPECT_EQ(NumberText(9.3), " 9.300000000000001");
  EXPECT_EQ(table[1].first_units, 310);
  EXPECT_EQ(table[1].second_units, 25);
  EXPECT_EQ(table[1].answer, 77.5);
  EXPECT_EQ(rig.random.fed_left(), 0u);
}

TEST(DecimalProducts, AFirstOperandWithoutAPartnerIsDrawnAgain) {
  TestRig rig;
  Job job = MakeJob(Operation::kMultiply, 1, 2, 1);
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = 310;  // 31.0: with 0.3 its product 9.3 is long
    job.second_pool[k] = 3;   // 0.3
  }
  job.first_pool[60] = 200;  // 20.0 x 0.3 = 6
  // 31.0 is drawn, then 0.3 (long answer): no second can go with 31.0, so
  // first operands are drawn again among those that have a partner.
  rig.random.Feed({IndexDraw(3), IndexDraw(11), IndexDraw(60), IndexDraw(12)});
  DecimalProductTable table(2);
  MakeDecimalProduct(rig.ctx, job, table, 1);
  EXPECT_EQ(table[1].first_units, 200);
  EXPECT_EQ(table[1].second_units, 3);
  EXPECT_EQ(table[1].answer, 6.0);
  EXPECT_EQ(rig.random.fed_left(), 0u);
}

// A first operand drawn as 0.000 becomes 1.100; divided by 999.999 it
// gives the tiny quotient 0.0011, which the sheet takes.
TEST(DecimalProducts, ATinyQuotientIsTaken) {
  TestRig rig;
  Job job = MakeJob(Operation::kDivide, 3, 3, 3);
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = 500000;
    job.second_pool[k] = 250000;
  }
  job.first_pool[1] = 0;
  job.second_pool[2] = 999999;
  rig.random.Feed({IndexDraw(1), IndexDraw(2)});
  DecimalProductTable table(2);
  MakeDecimalProduct(rig.ctx, job, table, 1);
  EXPECT_EQ(table[1].first_units, 1100);
  EXPECT_EQ(table[1].second_units, 999999);
  EXPECT_EQ(table[1].answer, 0.0011);
  EXPECT_EQ(FormatField(BuildProductFormats(3).answer_format, table[1].answer),
            "         0.001100");
  EXPECT_EQ(rig.random.fed_left(), 0u);
}

TEST(DecimalProducts, PoolsThatCannotServeAreFilledAnew) {
  for (Operation operation : {Operation::kMultiply, Operation::kDivide}) {
    TestRig rig;
    rig.random.Seed(5);
    Job job = MakeJob(operation, 2, 2, 2);
    // Every first operand equals the previous one (10.00 -> 11.10), and
    // every second operand equals the previous second.
    for (int k = 1; k < kPoolSize; ++k) {
      job.first_pool[k] = 1000;
      job.second_pool[k] = 250;
    }
    DecimalProductTable table(4);
    table[1].first_units = 1110;
    table[1].second_units = 250;
    for (int i = 2; i <= 3; ++i) MakeDecimalProduct(rig.ctx, job, table, i);
    for (int i = 2; i <= 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NE(table[i].first_units, table[i - 1].first_units);
      EXPECT_NE(table[i].second_units, table[i - 1].second_units);
      EXPECT_GT(table[i].second_units, 0);
      EXPECT_EQ(table[i].answer,
                TrueAnswer(operation, table[i].first_units, table[i].second_units, 2));
      EXPECT_LE(NumberText(table[i].answer).size(), 16u);
    }
    // The pools were filled anew, as FillOperandPools fills them.
    int refilled = 0;
    for (int k = 1; k < kPoolSize; ++k) {
      if (job.first_pool[k] != 1000 || job.second_pool[k] != 250) ++refilled;
      EXPECT_LT(job.first_pool[k], 10000);
      EXPECT_LT(job.second_pool[k], 10000);
    }
    EXPECT_GT(refilled, 90);
  }
}

}  // namespace
}  // namespace drillsmith
