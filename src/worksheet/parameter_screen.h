// SPDX-License-Identifier: MIT
// The parameter screen: the questions a kind asks, with a sample in the
// sample box, then the problem count.
//
// Two forms exist. The digits form asks for the digits of the first and the
// second number (and, for decimals, the decimal places first, on row 4,
// which moves everything below one row down); the maxima form asks for a
// maximum denominator and numerator as typed numbers, with a sample
// fraction. Both end with the same count block, whose rows follow the form.
#ifndef DRILLSMITH_WORKSHEET_PARAMETER_SCREEN_H_
#define DRILLSMITH_WORKSHEET_PARAMETER_SCREEN_H_

#include <variant>

#include "runtime/context.h"

namespace drillsmith {

struct Job;
class WorksheetKind;

// The questions of a digits form, their ranges, and the values make takes
// when its options leave a question out. The second number has from 1 to
// the first number's digits.
struct DigitsForm {
  int min_first_digits = 2;
  int max_first_digits = 4;
  // The decimal-places question on row 4; the rest of the screen lies one
  // row lower, and with the most places the first number has fewer digits.
  bool asks_places = false;
  int min_places = 1;
  int max_places = 3;
  int max_first_digits_at_most_places = 3;
  int symbol_column = 60;  // the operator in the sample box
  int default_first_digits = 2;
  int default_second_digits = 1;
  int default_places = 1;

  // The most digits the first number may have with `places` places.
  int MaxFirstDigits(int places) const {
    return asks_places && places == max_places ? max_first_digits_at_most_places : max_first_digits;
  }
};

// A maximum denominator and a maximum numerator from the least numerator
// up to the denominator, and the values make takes by default.
struct MaximaForm {
  int min_denominator = 10;
  int max_denominator = 50;
  int min_numerator = 10;
  int default_denominator = 10;
  int default_numerator = 10;
};

using ParameterForm = std::variant<DigitsForm, MaximaForm>;

// Draws the form of the job's operation of `kind` and the count block, and
// takes the entries into `job` (digits or maxima, the count, the progress
// row). Returns false when the user leaves the job (a count of 0).
bool ReadParameters(Context& ctx, const WorksheetKind& kind, Job& job);

// One blank row of the sample box at the cursor: 20 spaces in black on
// white and the black shadow cell after them; black on white stays current.
void BoxBlank(ScreenModel& screen);

// The count entry at `row` (field in columns 44 to 47): reads until the
// entry is 0 or a whole multiple of 3 from 3 to 99; a refused entry blanks
// the field and is read again. Returns the count, or 0 to leave the job.
float ReadProblemCount(Context& ctx, int row);

// Whether a typed count is one the job takes (0 leaves the job and is not
// a count). Only whole counts are taken: a count such as 5.5 would round
// to a multiple of 3 that the problem loop never reaches.
bool IsAcceptedCount(float value);

// Whether a typed maximum is taken: a whole number from `low` to `high`.
// A maximum such as 12.5 would give bars and pools that disagree.
bool IsAcceptedMaximum(float value, float low, float high);

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_PARAMETER_SCREEN_H_
