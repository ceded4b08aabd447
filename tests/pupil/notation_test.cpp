// SPDX-License-Identifier: MIT
// The numbers and signs of the pupil layout, as tables of values and the
// texts a pupil reads.
#include "pupil/notation.h"

#include <gtest/gtest.h>

#include "pupil/layout_text.h"

namespace drillsmith {
namespace {

// Decimal takes the digits without a point, then the number of places: 993572 with 2 places is
// 9,935.72. Only the whole part is grouped. The fraction part keeps its leading and trailing
// zeros, as 5 with 3 places gives ".005" and 1200 with 2 gives ".00".
TEST(PupilNotation, NumbersAreGroupedAndSignedWithTheMinusSign) {
  struct {
    ExactNumber number;
    const char* whole;
    const char* fraction;
  } const kCases[] = {
      {ExactNumber::Whole(7), "7", ""},
      {ExactNumber::Whole(1855), "1,855", ""},
      {ExactNumber::Whole(-41), "\u221241", ""},
      {ExactNumber::Whole(-1234567), "\u22121,234,567", ""},
      {ExactNumber::Whole(0), "0", ""},
      {ExactNumber::Decimal(993572, 2), "9,935", ".72"},
      {ExactNumber::Decimal(5, 3), "0", ".005"},
      {ExactNumber::Decimal(1200, 2), "12", ".00"},
      {ExactNumber::Decimal(120625, 4), "12", ".0625"},
  };
  for (const auto& c : kCases) {
    const NumberParts parts = PartsOf(c.number);
    EXPECT_EQ(parts.whole, c.whole);
    EXPECT_EQ(parts.fraction, c.fraction);
    // The fraction part brings its own point and is empty for a whole number, so joining the two
    // parts gives the full text.
    EXPECT_EQ(NumberText(c.number), std::string(c.whole) + c.fraction);
  }
}

// Without the parentheses, the operation's minus and the number's own would stand side by side.
TEST(PupilNotation, ANegativeOperandAfterASignIsInParentheses) {
  EXPECT_EQ(OperandAfterSign(ExactNumber::Whole(-41)), "(\u221241)");
  EXPECT_EQ(OperandAfterSign(ExactNumber::Whole(41)), "41");
  EXPECT_EQ(std::string("7 ") + std::string(OperationSign(Operation::kSubtract)) + " " +
                OperandAfterSign(ExactNumber::Whole(-41)),
            "7 \u2212 (\u221241)");
}

TEST(PupilNotation, RealSigns) {
  EXPECT_EQ(OperationSign(Operation::kAdd), "+");
  EXPECT_EQ(OperationSign(Operation::kSubtract), "\u2212");
  EXPECT_EQ(OperationSign(Operation::kMultiply), "\u00d7");
  EXPECT_EQ(OperationSign(Operation::kDivide), "\u00f7");
}

// Reducing goes along with either form: 14/6 is 7/3, so 2 1/3 when mixed. 4803/2302 holds 2302
// twice with 199 left over. A value below one has no whole part to show, and one that divides
// evenly has no fraction, whatever the flag says.
TEST(PupilNotation, FractionAnswersInLowestTermsWholeOrMixed) {
  struct {
    int64_t numerator, denominator;
    bool mixed;
    const char* text;
  } const kCases[] = {
      {2, 1, false, "2"},
      {1, 1, false, "1"},
      {0, 1, false, "0"},
      {4, 2, false, "2"},
      {7, 3, false, "7/3"},
      {7, 3, true, "2 1/3"},
      {14, 6, true, "2 1/3"},
      {2, 3, true, "2/3"},
      {6, 3, true, "2"},
      {2401, 2302, false, "2,401/2,302"},
      {4803, 2302, true, "2 199/2,302"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(
        FractionAnswerParts(ExactNumber::Fraction(c.numerator, c.denominator), c.mixed).Text(),
        c.text)
        << c.numerator << "/" << c.denominator;
  }
}

TEST(PupilNotation, AnswersAsTheKeyGivesThem) {
  // The values are the two operands, the answer and the remainder: 3 times 1333 is 3999, which
  // leaves 2 of 4001.
  const ProblemData division{ExactNumber::Whole(4001), ExactNumber::Whole(3),
                             ExactNumber::Whole(1333), 2};
  EXPECT_EQ(AnswerText(division, false), "1,333 R 2");
  // The quotient is cut toward zero and the remainder takes the dividend's sign: 7 times -12 is
  // -84, and -1 more makes -85. Rounding down would give -13 and 6 instead.
  const ProblemData negative{ExactNumber::Whole(-85), ExactNumber::Whole(7),
                             ExactNumber::Whole(-12), -1};
  EXPECT_EQ(AnswerText(negative, false), "\u221212 R \u22121");
  // With no remainder set, the answer stands alone without an R: 12.5 times 1.1 is 13.75.
  const ProblemData product{ExactNumber::Decimal(125, 1), ExactNumber::Decimal(11, 1),
                            ExactNumber::Decimal(1375, 2), std::nullopt};
  EXPECT_EQ(AnswerText(product, false), "13.75");
  // 8/5 divided by 5/8 is 64/25. The flag changes only how the answer is written, as 25 goes into
  // 64 twice with 14 left.
  const ProblemData fraction{ExactNumber::Fraction(8, 5), ExactNumber::Fraction(5, 8),
                             ExactNumber::Fraction(64, 25), std::nullopt};
  EXPECT_EQ(AnswerText(fraction, false), "64/25");
  EXPECT_EQ(AnswerText(fraction, true), "2 14/25");
}

TEST(PupilLayoutText, RoundTripsAndRefusesWhatItNeverWrites) {
  constexpr PaperSize kLetter = PaperSize::kLetter;
  struct {
    RecordedLayout recorded;
    const char* text;
  } const kCases[] = {
      {{{}, kLetter}, ""},
      {{{SheetLayout::kPupil, {}}, kLetter}, "pupil letter"},
      {{{SheetLayout::kPupil, {.large = true}}, PaperSize::kA4}, "pupil a4 large"},
      {{{SheetLayout::kPupil, {.large = true, .per_page = 8, .mixed_numbers = true}}, kLetter},
       "pupil letter large per-page 8 mixed-numbers"},
      {{{SheetLayout::kPupil, {.per_page = 12}}, PaperSize::kA4}, "pupil a4 per-page 12"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(LayoutText(c.recorded), c.text);
    EXPECT_EQ(ParseLayoutText(c.text), c.recorded) << c.text;
  }
  // Reading is strict about spacing and order as well as words: a doubled or leading space is
  // refused, and so is "large" after "mixed-numbers", though each word is valid by itself.
  for (const char* bad : {"classic", "pupil", "pupil legal", "pupil letter  large",
                          "pupil a4 per-page", "pupil a4 per-page 0", "pupil a4 per-page x",
                          "pupil a4 mixed-numbers large", "pupil a4 huge", " pupil a4"}) {
    EXPECT_EQ(ParseLayoutText(bad), std::nullopt) << bad;
  }
}

TEST(PupilLayoutText, TheRecipeNamesEveryValueOfTheSheet) {
  // After the kind, operation and parameters come the count and then the seed, here 24 and 123456.
  SheetSpec whole{"whole", Operation::kAdd, {.first_digits = 3, .second_digits = 2}, 24, 123456,
                  {}};
  EXPECT_EQ(RecipeCommand(whole, {SheetLayout::kPupil, {}}),
            "drillsmith make whole add --digits 3 2 --count 24 --seed 123456 --layout pupil");
  SheetSpec decimal{
      "decimal", Operation::kDivide, {.first_digits = 2, .second_digits = 1, .places = 2}, 12, 7,
      {}};
  EXPECT_EQ(RecipeCommand(decimal, {SheetLayout::kPupil, {.large = true, .per_page = 6}}),
            "drillsmith make decimal divide --places 2 --digits 2 1 --count 12 --seed 7 --layout "
            "pupil --large --per-page 6");
  // A seed of 0 is still written out, because the command must name the seed to make the same
  // sheet again.
  SheetSpec fraction{
      "fraction", Operation::kMultiply, {.max_denominator = 20, .max_numerator = 15}, 30, 0,
      {}};
  EXPECT_EQ(RecipeCommand(fraction, {SheetLayout::kPupil, {.mixed_numbers = true}}),
            "drillsmith make fraction multiply --max-denominator 20 --max-numerator 15 --count 30 "
            "--seed 0 --layout pupil --mixed-numbers");
  SheetSpec ruled{"whole", Operation::kMultiply, {.first_digits = 2, .second_digits = 1}, 12, 9, {}};
  ruled.rules.exact_digits = true;
  ruled.rules.no_repeats = true;
  // The tables are given as 8, 7 but expected as "7,8", so the order in which they were set does
  // not show in the command.
  ruled.rules.SetTables({8, 7});
  EXPECT_EQ(RecipeCommand(ruled, {SheetLayout::kPupil, {}}),
            "drillsmith make whole multiply --digits 2 1 --exact-digits --no-repeats --table 7,8 "
            "--count 12 --seed 9 --layout pupil");
}

}  // namespace
}  // namespace drillsmith
