// SPDX-License-Identifier: MIT
#include "pupil/notation.h"

#include <numeric>

namespace drillsmith {
namespace {

// Formats exact numbers, remainders and answers as the text a pupil reads. AnswerText is the
// outermost step: it sends fractions to FractionAnswerParts and other numbers through NumberText
// to PartsOf, then adds a remainder if there is one. Digits are handled as unsigned magnitudes and
// the sign is put in front afterwards. Magnitude adds 1 before negating, so that even the lowest
// int64_t, whose negation does not fit, converts correctly.
uint64_t Magnitude(int64_t value) {
  return value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
}

std::string Signed(int64_t value, const std::string& digits) {
  return value < 0 ? std::string(kMinusSign) + digits : digits;
}

}  // namespace

std::string_view OperationSign(Operation operation) {
  switch (operation) {
    case Operation::kAdd:
      return "+";
    case Operation::kSubtract:
      return kMinusSign;
    case Operation::kMultiply:
      return kTimesSign;
    case Operation::kDivide:
      return kDivisionSign;
  }
  return "";
}

std::string GroupedDigits(uint64_t magnitude) {
  const std::string digits = std::to_string(magnitude);
  std::string grouped;
  for (size_t k = 0; k < digits.size(); ++k) {
    // A comma goes in where the digits left are a multiple of three: in 1855, at k = 1, three are
    // left, giving 1,855.
    if (k > 0 && (digits.size() - k) % 3 == 0) grouped += ',';
    grouped += digits[k];
  }
  return grouped;
}

NumberParts PartsOf(const ExactNumber& number) {
  if (number.is_fraction) {
    return {Signed(number.units, std::to_string(Magnitude(number.units))) + "/" +
                std::to_string(number.denominator),
            ""};
  }
  uint64_t scale = 1;
  for (int k = 0; k < number.places; ++k) scale *= 10;
  const uint64_t magnitude = Magnitude(number.units);
  // The sign comes from the units, not the whole part, so -5 with 2 places keeps it: "−0" and
  // ".05".
  NumberParts parts{Signed(number.units, GroupedDigits(magnitude / scale)), ""};
  if (number.places > 0) {
    std::string after = std::to_string(magnitude % scale);
    // Restores the zeros lost by the division: 1205 with 2 places leaves 5, padded to "05". The
    // rest is below scale, so it never has more digits than places.
    after.insert(0, static_cast<size_t>(number.places) - after.size(), '0');
    parts.fraction = "." + after;
  }
  return parts;
}

std::string NumberText(const ExactNumber& number) { return PartsOf(number).Text(); }

std::string OperandAfterSign(const ExactNumber& number) {
  const std::string text = NumberText(number);
  return number.units < 0 ? "(" + text + ")" : text;
}

std::string FractionParts::Text() const {
  if (numerator.empty()) return whole;
  const std::string fraction = numerator + "/" + denominator;
  return whole.empty() ? fraction : whole + " " + fraction;
}

// The denominator must not be zero. With `mixed`, 14/-6 becomes -14/6, then -7/3, and reads "−2
// 1/3".
FractionParts FractionAnswerParts(const ExactNumber& fraction, bool mixed) {
  int64_t numerator = fraction.units;
  int64_t denominator = fraction.denominator;
  if (denominator < 0) numerator = -numerator, denominator = -denominator;
  const int64_t divisor = std::gcd(numerator, denominator);
  if (divisor > 1) numerator /= divisor, denominator /= divisor;
  const bool negative = numerator < 0;
  const uint64_t top = Magnitude(numerator);
  const uint64_t bottom = static_cast<uint64_t>(denominator);
  const std::string sign = negative ? std::string(kMinusSign) : "";
  // Zero ends here too: gcd(0, 5) is 5, so 0/5 reduces to 0/1 and reads "0".
  if (top % bottom == 0) return {sign + GroupedDigits(top / bottom), "", ""};
  if (mixed && top > bottom) {
    return {sign + GroupedDigits(top / bottom), GroupedDigits(top % bottom), GroupedDigits(bottom)};
  }
  return {"", sign + GroupedDigits(top), GroupedDigits(bottom)};
}

std::string RemainderText(int64_t remainder) {
  return "R " + Signed(remainder, GroupedDigits(Magnitude(remainder)));
}

std::string AnswerText(const ProblemData& problem, bool mixed_numbers) {
  // A fraction answer returns here, so a remainder is added only to other answers.
  if (problem.answer.is_fraction) return FractionAnswerParts(problem.answer, mixed_numbers).Text();
  std::string text = NumberText(problem.answer);
  if (problem.remainder) text += " " + RemainderText(*problem.remainder);
  return text;
}

}  // namespace drillsmith
