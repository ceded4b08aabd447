// SPDX-License-Identifier: MIT
// How the pupil layout writes numbers and signs: the texts a pupil reads.
//
// Real signs (× ÷ and the minus sign −, never the hyphen, "x" or "%"),
// thousands separated by commas the same way on the sheet and its key, a
// negative number in parentheses where it follows a sign (7 − (−41)),
// decimals split at their point so that a column of them can stand on it,
// fraction answers in lowest terms, whole when they are whole and, when
// asked, mixed (2 1/3), and remainders as "R 2".
#ifndef DRILLSMITH_PUPIL_NOTATION_H_
#define DRILLSMITH_PUPIL_NOTATION_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/operation.h"
#include "runtime/problem_data.h"

namespace drillsmith {

inline constexpr std::string_view kMinusSign = "\u2212";
inline constexpr std::string_view kTimesSign = "\u00d7";
inline constexpr std::string_view kDivisionSign = "\u00f7";
inline constexpr std::string_view kMiddleDot = "\u00b7";

// The sign of an operation as the pupil page writes it: + − × ÷.
std::string_view OperationSign(Operation operation);

// A magnitude's digits with a comma before each group of three: 1,855.
std::string GroupedDigits(uint64_t magnitude);

// A whole number, integer or decimal split at its point: the sign and the
// grouped digits before it ("−1,234"), and the point with the digits after
// it (".50"; "" for none). A fraction is not split: its text is all in
// `whole`.
struct NumberParts {
  std::string whole;
  std::string fraction;

  std::string Text() const { return whole + fraction; }
};
NumberParts PartsOf(const ExactNumber& number);

// The number's text: "−1,234.50", "7", "3/4".
std::string NumberText(const ExactNumber& number);

// The number as an operand that follows a sign: in parentheses when it is
// negative, "(−41)"; else as NumberText.
std::string OperandAfterSign(const ExactNumber& number);

// A fraction written for a pupil: in lowest terms; whole when it is whole
// (2, never 2/1); with `mixed`, a whole part and a proper fraction when it
// is above 1 (2 1/3). `whole` is "" for a proper fraction, `numerator` and
// `denominator` "" for a whole number.
struct FractionParts {
  std::string whole;
  std::string numerator;
  std::string denominator;

  // "2 1/3", "7/3", "2", "0".
  std::string Text() const;
};
FractionParts FractionAnswerParts(const ExactNumber& fraction, bool mixed);

// A remainder: "R 2", "R −3".
std::string RemainderText(int64_t remainder);

// A problem's answer as its key gives it: "1,333 R 2", "−41", "12.0625",
// "2 1/3".
std::string AnswerText(const ProblemData& problem, bool mixed_numbers);

}  // namespace drillsmith

#endif  // DRILLSMITH_PUPIL_NOTATION_H_
