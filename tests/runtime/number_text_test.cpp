#include "runtime/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
