// SPDX-License-Identifier: MIT
// Whole-number problems: how each problem's two numbers are drawn from the
// operand pools, the exact answers, and the print formats by digit count.
#ifndef DRILLSMITH_KINDS_WHOLE_WHOLE_PROBLEMS_H_
#define DRILLSMITH_KINDS_WHOLE_WHOLE_PROBLEMS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/context.h"
#include "worksheet/job.h"
#include "worksheet/problem_rows.h"

namespace drillsmith {

struct WholeProblem {
  float first = 0;   // the dividend in division
  float second = 0;  // the divisor in division
  int32_t answer = 0;
  std::string number_pad;  // division answer key: spaces after "k ."
  float remainder = 0;     // division only
};

// Rows 0 to the count; row 0 holds the comparison value for problem 1.
using WholeProblemTable = std::vector<WholeProblem>;

// Makes problem i from the job's pools. The numbers keep these rules:
// 2 <= first < 10^digits, 1 <= second < first, first differs from the
// previous problem's first (2 for problem 1). While the pools hold values
// that fit, the numbers are drawn by those rules alone, so a seed always
// gives the same sheet. Only when the second pool holds no partner for the
// first number drawn is the first number drawn again (among those that
// have one), and only when no first number can serve are the pools filled
// anew: a job always finishes.
void MakeWholeProblem(Context& ctx, Job& job, WholeProblemTable& table, int i);

// The formats for a first-number digit count of 2 to 4: the operand field
// of L positions, the answer rule of five spaces and L + 2 underscores, the
// division bar of L + 1 underscores.
StackedFormats BuildWholeFormats(int first_digits);

// Division answer key: two spaces after problem numbers 1 to 9, three after
// 10 to 99.
std::string WholeNumberPad(int problem);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_WHOLE_WHOLE_PROBLEMS_H_
