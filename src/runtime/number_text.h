// SPDX-License-Identifier: MIT
// Number rules: how numbers become text and text becomes numbers.
//
// Every printed column of a worksheet depends on these conversions, so they
// are exact and pure: NumberText (the text of a number, with its leading
// sign position), FormatField (a number laid out in a "#,##.##" style field),
// TextValue (the number at the start of a text) and the two roundings.
#ifndef DRILLSMITH_RUNTIME_NUMBER_TEXT_H_
#define DRILLSMITH_RUNTIME_NUMBER_TEXT_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace drillsmith {

// A number together with the precision it is shown in: singles show at most
// 7 significant digits, doubles 16, whole numbers all their digits.
class Number {
 public:
  enum class Kind { kWhole, kSingle, kDouble };

  Number(int value) : kind_(Kind::kWhole), value_(value) {}           // NOLINT
  Number(int64_t value) : kind_(Kind::kWhole), value_(double(value)) {}  // NOLINT
  Number(float value) : kind_(Kind::kSingle), value_(value) {}         // NOLINT
  Number(double value) : kind_(Kind::kDouble), value_(value) {}        // NOLINT

  Kind kind() const { return kind_; }
  double value() const { return value_; }

 private:
  Kind kind_;
  double value_;
};

// Text of a number: " " for zero or more, "-" for negative, then the digits.
// Whole values have no point; fractions drop trailing zeros and show no
// leading zero (" .5"); values beyond the plain form use an exponent with
// "E" (single) or "D" (double), for example " 1.234568E+07".
std::string NumberText(Number x);

// The number as a print item: its text followed by one space.
std::string NumberItemText(Number x);

// Formats the numbers through a format string of "#", "," and "." fields;
// other characters of the format are copied. The format is reused from its
// beginning when it runs out of fields. A number too wide for its field is
// printed after a "%" in the width it needs.
std::string FormatField(std::string_view format, std::initializer_list<Number> values);
std::string FormatField(std::string_view format, Number value);

// The number at the start of a text: leading spaces skipped, then an optional
// sign, digits with an optional point and an optional exponent (E or D). A
// text that does not start with a number gives 0.
double TextValue(std::string_view text);

// Whether a whole entry is a number as typed at a numeric prompt (spaces
// around it allowed, nothing else). Gives its value when it is.
bool ParseNumberEntry(std::string_view text, float* value);

// Appends the digits of |x| as printf's "%.0f" writes them (at most 63
// characters): the whole numbers' digits that NumberText and FormatField
// show. Whole values below 2^64 are written with integer code; any other
// value (a fraction, a larger one, infinity, NaN) by printf itself.
void AppendWholeDigits(std::string& out, double x);

// Nearest whole number, an exact half going to the even neighbour.
int32_t RoundToWhole(double x);

// The floor of x as a whole number.
int32_t FloorOf(double x);

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_NUMBER_TEXT_H_
