// SPDX-License-Identifier: MIT
#include "runtime/number_text.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace drillsmith {
namespace {

struct FormatCase {
  const char* format;
  Number value;
  const char* printed;
};

void ExpectFormats(const FormatCase* begin, const FormatCase* end) {
  for (const FormatCase* c = begin; c != end; ++c) {
    EXPECT_EQ(FormatField(c->format, c->value), c->printed)
        << "format \"" << c->format << "\", value " << c->value.value();
  }
}

// The examples that fix the meaning of a field.
TEST(FormatFieldTest, BasicExamples) {
  const FormatCase kCases[] = {
      {"##", 7, " 7"},
      {"###", 250, "250"},
      {"####,", 4567, "4,567"},
      {"#,###,###", 4521, "    4,521"},
      {"###,###,###", 12345678, " 12,345,678"},
      {"##", 123, "%123"},
  };
  ExpectFormats(std::begin(kCases), std::end(kCases));
}

// Whole-number and integer fields with the values the worksheets print.
TEST(FormatFieldTest, WholeFieldsRightAlignWithGrouping) {
  const FormatCase kCases[] = {
      {"#", 9, "9"},
      {"##", 0, " 0"},
      {"##", 12, "12"},
      {"###", 7, "  7"},
      {"###", -7, " -7"},
      {"###", -99, "-99"},
      {"####,", 999, "  999"},
      {"####,", 1000, "1,000"},
      {"####,", 4802, "4,802"},
      {"####,", 12, "   12"},
      {"#,###", 5, "    5"},
      {"#,###", 9999, "9,999"},
      {"##,###", -4521, "-4,521"},
      {"##,###", 19998, "19,998"},
      {"##,###", 0, "     0"},
      {"###,###", -19998, "-19,998"},
      {"###,###", 9801, "  9,801"},
      {"###,###", -3, "     -3"},
      {"#,###,###", 1234567, "1,234,567"},
      {"#,###,###", 998001, "  998,001"},
      {"###,###,###", 99970002, " 99,970,002"},
      {"###,###,###", -99980001, "-99,980,001"},
      {"###,###,###", 0, "          0"},
      // Singles holding whole numbers, as the operand columns do.
      {"#,###", 9999.0f, "9,999"},
      {"###", -7.0f, " -7"},
  };
  ExpectFormats(std::begin(kCases), std::end(kCases));
}

// Decimal fields of the decimal worksheets and answer keys.
TEST(FormatFieldTest, DecimalFieldsPadTheirDecimals) {
  const FormatCase kCases[] = {
      {"####,.#", 4321.5f, "4,321.5"},
      {"####,.#", 1234.5f, "1,234.5"},
      {"####,.#", 12.3f, "   12.3"},
      {"####,.#", 1.1f, "    1.1"},
      {"####,.#", 0.0f, "    0.0"},
      {"####,.##", 12.3f, "   12.30"},
      {"####,.##", 4.56f, "    4.56"},
      {"####,.##", 1.1f, "    1.10"},
      {"####,.###", 1.1f, "    1.100"},
      {"####,.###", 999.999f, "  999.999"},
      {"######,.#", 19876.5f, " 19,876.5"},
      {"######,.##", 19876.54f, " 19,876.54"},
      {"######,.###", 10.2f, "     10.200"},
      {"########,.##", 380.16, "      380.16"},
      {"########,.##", 6.67, "        6.67"},
      {"########,.##", 3086.25, "    3,086.25"},
      {"########,.####", 15.625, "       15.6250"},
      {"#########,.######", 6.666667, "         6.666667"},
      {"#########,.######", 1234.567, "     1,234.567000"},
  };
  ExpectFormats(std::begin(kCases), std::end(kCases));
}

TEST(FormatFieldTest, ValuesBelowOneGetAZeroWhenThereIsRoom) {
  const FormatCase kCases[] = {
      {"########,.##", 0.13, "        0.13"},
      {"####,.##", 0.5f, "    0.50"},
      {"####,.###", 0.0004f, "    0.000"},  // below half of the last place
      {"####,.#", -0.5f, "   -0.5"},
      {".##", 0.5, ".50"},     // no integer position for the 0
      {"#.##", -0.5, "-.50"},  // the sign takes the only one
  };
  ExpectFormats(std::begin(kCases), std::end(kCases));
}

TEST(FormatFieldTest, RoundsToTheFieldsDecimals) {
  const FormatCase kCases[] = {
      {"##", 7.4f, " 7"},
      {"##", 7.6f, " 8"},
      {"###", -7.6f, " -8"},
      {"####,.#", 12.34f, "   12.3"},
      {"####,.#", 12.36f, "   12.4"},
      {"####,.#", 12.351f, "   12.4"},  // just above the half
      {"##", 7.51f, " 8"},
      {"####,.#", 999.96f, "1,000.0"},  // the carry adds a digit and a comma
      {"####,.##", 2.004f, "    2.00"},
      {"########,.##", 380.1600000000001, "      380.16"},
      {"##", 99.7, "%100"},  // the carry overflows the field
  };
  ExpectFormats(std::begin(kCases), std::end(kCases));
}

TEST(FormatFieldTest, OverflowPrintsPercentAndTheWholeNumber) {
  const FormatCase kCases[] = {
      {"##", -10, "%-10"},
      {"###", -100, "%-100"},
      {"#,###", 99999, "%99,999"},
      {"##,###", -99999, "%-99,999"},
      {"########,.##", 12345678.9, "%12,345,678.90"},
      {".##", 1.5, "%1.50"},
  };
  ExpectFormats(std::begin(kCases), std::end(kCases));
}

// The width of a field is its count of "#", "," and "." characters.
TEST(FormatFieldTest, EveryProgramFieldHasItsWidth) {
  const struct {
    const char* format;
    size_t width;
  } kCases[] = {
      {"##", 2},
      {"###", 3},
      {"####,", 5},
      {"#,###", 5},
      {"##,###", 6},
      {"###,###", 7},
      {"#,###,###", 9},
      {"###,###,###", 11},
      {"####,.#", 7},
      {"####,.##", 8},
      {"####,.###", 9},
      {"######,.#", 9},
      {"######,.##", 10},
      {"######,.###", 11},
      {"########,.##", 12},
      {"########,.####", 14},
      {"#########,.######", 17},
  };
  for (const auto& c : kCases) {
    for (const Number value : {Number(0), Number(1), Number(-1), Number(2.5f), Number(0.25)}) {
      EXPECT_EQ(FormatField(c.format, value).size(), c.width)
          << "format \"" << c.format << "\", value " << value.value();
    }
  }
}

TEST(FormatFieldTest, LiteralTextAndReuseOfTheFormat) {
  EXPECT_EQ(FormatField("##", {1, 2, 3}), " 1 2 3");
  EXPECT_EQ(FormatField("(##) ", {5}), "( 5) ");
  EXPECT_EQ(FormatField("A##B", {1, 22}), "A 1BA22B");
  EXPECT_EQ(FormatField("##x##y", {1}), " 1x");          // stops before the unused field
  EXPECT_EQ(FormatField("##|##", {123, 4}), "%123| 4");  // an overflow pushes the rest right
  EXPECT_EQ(FormatField("Total: ##", {}), "Total: ");
}

struct TextCase {
  Number value;
  const char* text;
};

TEST(NumberTextTest, WholeValuesShowNoPoint) {
  const TextCase kCases[] = {
      {0, " 0"},
      {47, " 47"},
      {-3, "-3"},
      {417, " 417"},
      {123456789, " 123456789"},  // whole numbers are exact, whatever their length
      {-99980001, "-99980001"},
      {int64_t{9876543210}, " 9876543210"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {47.0f, " 47"},
      {-3.0f, "-3"},
      {1234567.0f, " 1234567"},
      {0.0, " 0"},
      {1234567890123456.0, " 1234567890123456"},
  };
  for (const auto& c : kCases) EXPECT_EQ(NumberText(c.value), c.text) << c.value.value();
}

TEST(NumberTextTest, FractionsDropTrailingZerosAndTheLeadingZero) {
  const TextCase kCases[] = {
      {0.5f, " .5"},        {-0.5f, "-.5"},       {0.25, " .25"}, {1.5f, " 1.5"},
      {12.30f, " 12.3"},    {380.16f, " 380.16"},  // the single's binary noise lies beyond 7 digits
      {0.1f + 0.2f, " .3"}, {0.1 + 0.2, " .3"},    // the double's noise lies in the 17th digit
      {-4.25, "-4.25"},
  };
  for (const auto& c : kCases) EXPECT_EQ(NumberText(c.value), c.text) << c.value.value();
}

TEST(NumberTextTest, SinglesShowSevenAndDoublesSixteenSignificantDigits) {
  const TextCase kCases[] = {
      {3.14159265f, " 3.141593"},
      {2.0f / 3.0f, " .6666667"},
      {1.0f / 3.0f, " .3333333"},
      {2.0 / 3.0, " .6666666666666666"},
      {1.0 / 3.0, " .3333333333333333"},
      {345.6 * 1.1, " 380.1600000000001"},
      {1234567890123456.7, " 1234567890123457"},
  };
  for (const auto& c : kCases) EXPECT_EQ(NumberText(c.value), c.text) << c.value.value();
}

TEST(NumberTextTest, ExponentFormUsesEForSinglesAndDForDoubles) {
  const TextCase kCases[] = {
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {1e11f, " 1E+11"},  // the single just below 1E+11 rounds up to it
      {1e20f, " 1E+20"},
      {-2.5e-10f, "-2.5E-10"},
      {0.01234567f, " 1.234567E-02"},  // the plain form would need 8 digits
      {1e16, " 1D+16"},
      {-1.5e-20, "-1.5D-20"},
      {1.25e300, " 1.25D+300"},
  };
  for (const auto& c : kCases) EXPECT_EQ(NumberText(c.value), c.text) << c.value.value();
}

TEST(NumberTextTest, WholeTextIsTheDigitsAfterOneSpace) {
  for (const int value : {0, 7, 12, 417, 999}) {
    const std::string digits = std::to_string(value);
    EXPECT_EQ(NumberText(value), " " + digits);
    EXPECT_EQ(NumberText(static_cast<float>(value)), " " + digits);
  }
}

// The whole numbers' digits as they were written before integer code took
// over: printf's "%.0f" of |x| into a 64-byte buffer (kept here as the
// reference the new code must match byte for byte).
std::string OldWholeDigits(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", std::fabs(x));
  return buf;
}

// The old NumberText of a whole number: its sign position, then those digits.
std::string OldWholeText(double x) { return (x < 0 ? "-" : " ") + OldWholeDigits(x); }

std::string NewWholeDigits(double x) {
  std::string digits;
  AppendWholeDigits(digits, x);
  return digits;
}

std::string Bits(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", x);
  return buf;
}

// Values where integer code and printf could part: the ends of the integer
// types, the edge of exact doubles (2^53) and of uint64_t (2^64), halves,
// fractions just below a half, negative zero, the largest doubles (more
// digits than the old buffer held), infinities and NaN.
std::vector<double> TrickyValues() {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> values = {0.0,
                                -0.0,
                                1,
                                -1,
                                9,
                                10,
                                99,
                                100,
                                999,
                                1000,
                                417,
                                -99980001,
                                9876543210,
                                2147483647.0,
                                -2147483648.0,
                                4294967295.0,
                                4294967296.0,
                                9007199254740991.0,     // 2^53 - 1
                                9007199254740992.0,     // 2^53
                                9007199254740994.0,     // 2^53 + 2
                                9223372036854775807.0,  // INT64_MAX as a double: 2^63
                                -9223372036854775807.0 - 1,
                                18446744073709549568.0,  // the largest double below 2^64
                                18446744073709551616.0,  // 2^64: beyond uint64_t
                                18446744073709555712.0,  // the next double above 2^64
                                -18446744073709551616.0,
                                1e19,
                                1e20,
                                1e21,
                                1e22,
                                1e23,
                                1e100,
                                1e300,
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                0.5,
                                1.5,
                                2.5,
                                3.5,
                                -0.5,
                                -2.5,
                                99999.5,
                                0.49999999999999994,
                                0.5000000000000001,
                                4503599627370495.5,  // 2^52 - 1/2, the largest half
                                4503599627370496.5 - 1,
                                1e15 + 0.5,
                                0.1,
                                0.9,
                                1.0 / 3,
                                2.0 / 3,
                                -7.25,
                                std::nextafter(1.0, 0.0),
                                std::nextafter(1.0, 2.0),
                                std::nextafter(18446744073709551616.0, 0.0),
                                kInf,
                                -kInf,
                                kNaN,
                                -kNaN};
  for (int p = 0; p <= 70; ++p) {
    const double power = std::ldexp(1.0, p);
    for (double v : {power, std::nextafter(power, 0.0), std::nextafter(power, kInf), power - 1,
                     power + 1, power / 2 + 0.5})
      values.push_back(v);
  }
  double ten = 1;
  for (int p = 0; p <= 25; ++p, ten *= 10) {
    for (double v : {ten, ten - 1, ten + 1, ten - 0.5, ten + 0.5}) values.push_back(v);
  }
  return values;
}

// Byte for byte what "%.0f" wrote, on every value and in every rounding
// mode: the whole values by integer code, the rest still by printf.
TEST(AppendWholeDigitsTest, WritesWhatPrintfWrote) {
  const std::vector<double> values = TrickyValues();
  for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    for (const double v : values) {
      ASSERT_EQ(NewWholeDigits(v), OldWholeDigits(v)) << Bits(v) << ", rounding mode " << mode;
      ASSERT_EQ(NewWholeDigits(-v), OldWholeDigits(-v)) << Bits(-v) << ", rounding mode " << mode;
    }
  }
  std::fesetround(FE_TONEAREST);
  // The digits go after what the text already holds.
  std::string text = "-";
  AppendWholeDigits(text, -9223372036854775807.0 - 1);
  EXPECT_EQ(text, "-9223372036854775808");
  // The largest double as printf cut it: 63 of its 309 digits.
  EXPECT_EQ(NewWholeDigits(std::numeric_limits<double>::max()).size(), 63u);
  EXPECT_EQ(NewWholeDigits(0.5), "0");  // a half to even, as before
  EXPECT_EQ(NewWholeDigits(2.5), "2");
  EXPECT_EQ(NewWholeDigits(3.5), "4");
  EXPECT_EQ(NewWholeDigits(std::numeric_limits<double>::infinity()), "inf");
}

// A fixed-seed sweep: whole values of every size up to 2^64 and beyond,
// and doubles from random bits (fractions, huge values, NaNs).
TEST(AppendWholeDigitsTest, MatchesPrintfOnASweep) {
  std::mt19937_64 random(20240917);
  for (int k = 0; k < 100000; ++k) {
    const uint64_t bits = random();
    const double whole = std::ldexp(static_cast<double>(bits >> (bits % 64)), k % 12);
    ASSERT_EQ(NewWholeDigits(whole), OldWholeDigits(whole)) << Bits(whole);
    double any;
    static_assert(sizeof any == sizeof bits);
    std::memcpy(&any, &bits, sizeof any);
    ASSERT_EQ(NewWholeDigits(any), OldWholeDigits(any)) << Bits(any);
    const double small = static_cast<double>(static_cast<int64_t>(bits) >> (k % 63)) / 4;
    ASSERT_EQ(NewWholeDigits(small), OldWholeDigits(small)) << Bits(small);
  }
}

// The whole numbers the program holds (int and int64_t) read as before in
// NumberText, NumberItemText and a whole field, at the ends of their range.
TEST(NumberTextTest, WholeNumbersReadAsBeforeIntegerCode) {
  const int64_t kValues[] = {0,
                             1,
                             -1,
                             7,
                             -99,
                             100,
                             417,
                             int64_t{std::numeric_limits<int32_t>::max()},
                             int64_t{std::numeric_limits<int32_t>::min()},
                             int64_t{1} << 53,
                             (int64_t{1} << 53) + 1,  // not a double: held as 2^53
                             -(int64_t{1} << 53) - 1,
                             int64_t{999999999999999999},
                             std::numeric_limits<int64_t>::max(),  // held as 2^63
                             std::numeric_limits<int64_t>::min() + 1,
                             std::numeric_limits<int64_t>::min()};
  for (const int64_t v : kValues) {
    const double held = static_cast<double>(v);
    const std::string old_text = OldWholeText(held);
    EXPECT_EQ(NumberText(v), old_text) << v;
    EXPECT_EQ(NumberItemText(v), old_text + " ") << v;
    // A field wide enough right-aligns the sign and the digits; one too
    // narrow prints them after a "%".
    const std::string body = (held < 0 ? "-" : "") + OldWholeDigits(held);
    EXPECT_EQ(FormatField("########################", v), std::string(24 - body.size(), ' ') + body)
        << v;
    EXPECT_EQ(FormatField("##", v),
              body.size() > 2 ? "%" + body : std::string(2 - body.size(), ' ') + body)
        << v;
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
      EXPECT_EQ(NumberText(static_cast<int>(v)), old_text) << v;
    }
  }
  EXPECT_EQ(NumberText(std::numeric_limits<int64_t>::max()), " 9223372036854775808");
  EXPECT_EQ(NumberText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(FormatField("##,###,###,###,###,###,###.##", std::numeric_limits<int64_t>::min()),
            "-9,223,372,036,854,775,808.00");
  EXPECT_EQ(FormatField("#,###", std::numeric_limits<int32_t>::min()), "%-2,147,483,648");
  EXPECT_EQ(FormatField("###.#", 0), "  0.0");
}

TEST(NumberItemTextTest, IsTheTextAndOneSpace) {
  const TextCase kCases[] = {
      {0, " 0 "},  {12, " 12 "},  // four columns
      {-3, "-3 "}, {5.0f, " 5 "}, {0.5f, " .5 "}, {380.16, " 380.16 "},
  };
  for (const auto& c : kCases) EXPECT_EQ(NumberItemText(c.value), c.text) << c.value.value();
}

TEST(TextValueTest, ReadsTheNumberAtTheStart) {
  const struct {
    const char* text;
    double value;
  } kCases[] = {
      {"12", 12},
      {"   12", 12},
      {"-3", -3},
      {"+4", 4},
      {" -4.5", -4.5},
      {".5", 0.5},
      {"-.25", -0.25},
      {"1e2", 100},
      {"1.5D+3", 1500},
      {"2E-1", 0.2},
      {" 380.1600000000", 380.16},
      {"12abc", 12},
      {"3.4.5", 3.4},
      {"1,2", 1},
      {"7 8", 7},
      {"1e", 1},  // an exponent mark without digits is not part of the number
      {"1e+x", 1},
      {"", 0},
      {"   ", 0},
      {"abc", 0},
      {"x12", 0},
      {"-", 0},
      {".", 0},
      {"+.", 0},
  };
  for (const auto& c : kCases) EXPECT_DOUBLE_EQ(TextValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextValueTest, SingleKeysGiveTheirDigitOrZero) {
  for (int digit = 0; digit <= 9; ++digit) {
    EXPECT_EQ(TextValue(std::string(1, static_cast<char>('0' + digit))), digit);
  }
  for (const char* key : {"a", "Z", " ", "\r", "\x1b", "-", ".", "+", "\x08"}) {
    EXPECT_EQ(TextValue(key), 0) << "key code " << int(key[0]);
  }
  EXPECT_EQ(TextValue(std::string(1, '\0')), 0);  // first byte of an arrow key
}

TEST(ParseNumberEntryTest, AcceptsNumbersWithSpacesAround) {
  const struct {
    const char* entry;
    float value;
  } kCases[] = {
      {"12", 12}, {" 12 ", 12}, {"-3", -3},     {"+7", 7}, {"4.5", 4.5f}, {".5", 0.5f},
      {"5.", 5},  {"1e2", 100}, {"2D-1", 0.2f}, {"", 0},   {"   ", 0},
  };
  for (const auto& c : kCases) {
    float value = -1234;
    EXPECT_TRUE(ParseNumberEntry(c.entry, &value)) << '"' << c.entry << '"';
    EXPECT_FLOAT_EQ(value, c.value) << '"' << c.entry << '"';
  }
}

TEST(ParseNumberEntryTest, RefusesAnythingElse) {
  for (const char* entry : {"12abc", "1,2", "-", ".", "abc", "1e", "1e+", "1 2", "--1", "+-1",
                            "1.2.3", "1e39", "1e400", "-1e400", "1d999"}) {
    float value = 0;
    EXPECT_FALSE(ParseNumberEntry(entry, &value)) << '"' << entry << '"';
  }
}

TEST(RoundToWholeTest, HalvesGoToTheEvenNeighbour) {
  const struct {
    double x;
    int32_t whole;
  } kCases[] = {
      {2.5, 2},  {3.5, 4}, {-2.5, -2}, {0.5, 0},   {1.5, 2}, {-1.5, -2},
      {-0.5, 0}, {2.4, 2}, {2.6, 3},   {-2.6, -3}, {0, 0},   {99999.5, 100000},
  };
  for (const auto& c : kCases) EXPECT_EQ(RoundToWhole(c.x), c.whole) << c.x;
}

TEST(FloorOfTest, RoundsDown) {
  const struct {
    double x;
    int32_t floor;
  } kCases[] = {
      {-2.5, -3}, {2.5, 2}, {-3, -3}, {0.9999, 0}, {-0.0001, -1}, {9.6, 9}, {0, 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(FloorOf(c.x), c.floor) << c.x;
}

}  // namespace
}  // namespace drillsmith
