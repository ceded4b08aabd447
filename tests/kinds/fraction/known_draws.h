// SPDX-License-Identifier: MIT
// Random values that make a fraction job draw known problems: the job's
// own draws (samples, sheet number, pools, problems) taken from a fed
// stream, so a scenario runs the real job and still knows every number;
// and jobs with given maxima for the problem tests.
#ifndef DRILLSMITH_TESTS_KINDS_FRACTION_KNOWN_DRAWS_H_
#define DRILLSMITH_TESTS_KINDS_FRACTION_KNOWN_DRAWS_H_

#include <vector>

#include "kinds/fraction/fraction_problems.h"
#include "worksheet/job.h"

namespace drillsmith::fraction_test {

// A job of `operation` with the given maxima, its pools empty.
inline Job FractionJob(Operation operation, float max_denominator, float max_numerator) {
  Job job;
  job.operation = operation;
  job.max_denominator = max_denominator;
  job.max_numerator = max_numerator;
  return job;
}

// The random fraction that gives `value` as floor(RandomFraction x limit).
inline float ValueDraw(int value, float limit) { return (value + 0.5f) / limit; }

// The random fraction that draws pool index k (RandomWhole(100) = k).
inline float IndexDraw(int k) { return ValueDraw(k - 1, 100); }

struct DrawnProblem {
  Fraction first, second;  // as drawn; the second is printed reduced
};

// With both maxima 50, the pools this fills hold at entry k the
// denominator 1 + (k - 1) mod 49 and the numerator (k - 1) mod 50, so any
// fraction of the rule can be drawn by its two indices.
inline std::vector<float> CountingPoolDraws() {
  std::vector<float> draws;
  for (int k = 1; k <= 100; ++k) {
    draws.push_back(ValueDraw(1 + (k - 1) % 49, 50));
    draws.push_back(ValueDraw((k - 1) % 50, 50));
  }
  return draws;
}

// The whole stream of a job with both maxima 50: the sample denominator
// and numerator, sheet number `sheet`, the pools above, then each
// problem's numerator and denominator draws.
inline std::vector<float> JobDraws(int sheet, const std::vector<DrawnProblem>& problems,
                                   int sample_denominator = 25, int sample_numerator = 9) {
  std::vector<float> draws = {ValueDraw(sample_denominator, 50), ValueDraw(sample_numerator, 50),
                              ValueDraw(sheet, 1000)};
  for (float d : CountingPoolDraws()) draws.push_back(d);
  for (const DrawnProblem& p : problems) {
    for (const Fraction& f : {p.first, p.second}) {
      draws.push_back(IndexDraw(f.numerator + 1));
      draws.push_back(IndexDraw(f.denominator));
    }
  }
  return draws;
}

}  // namespace drillsmith::fraction_test

#endif  // DRILLSMITH_TESTS_KINDS_FRACTION_KNOWN_DRAWS_H_
