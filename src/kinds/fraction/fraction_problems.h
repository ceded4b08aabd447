// SPDX-License-Identifier: MIT
// Fraction problems: the pools of denominators and numerators, how each
// problem's two fractions are drawn from them, and the answers in lowest
// terms by Euclid's algorithm.
//
// Every number of a fraction problem is a whole number. The first fraction
// is printed as drawn (it may be reducible, 4/6, or improper, 9/4); the
// second is reduced before it is printed (10/4 becomes 5/2, 10/2 becomes
// 5/1). Answers are proper or improper fractions in lowest terms, never
// mixed numbers; a zero answer is 0/1.
#ifndef DRILLSMITH_KINDS_FRACTION_FRACTION_PROBLEMS_H_
#define DRILLSMITH_KINDS_FRACTION_FRACTION_PROBLEMS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/context.h"
#include "worksheet/job.h"

namespace drillsmith {

struct Fraction {
  int16_t numerator = 0;
  int16_t denominator = 0;

  bool operator==(const Fraction&) const = default;
};

struct FractionProblem {
  // Never 0 over 0, 1 or itself: 1 <= numerator, 2 <= denominator, and the
  // two differ.
  Fraction first;
  // The same rule, then reduced (its denominator may become 1).
  Fraction second;
  Fraction answer;  // lowest terms, numerator >= 0, denominator >= 1
  std::string number_pad;
};

// Rows 0 to the count; row 0 is never used.
using FractionProblemTable = std::vector<FractionProblem>;

// The greatest common divisor of two non-negative numbers, not both 0, by
// Euclid's remainders (IntMod).
int16_t GreatestCommonDivisor(int16_t a, int16_t b);

// Both numbers divided by their greatest common divisor: lowest terms, and
// 0 over any denominator becomes 0 over 1. The denominator is not 0.
void ReduceFraction(int16_t& numerator, int16_t& denominator);

// The answer of first op second in lowest terms. Sums and differences go
// over the least common denominator. A subtraction whose difference would
// be negative has no answer on a worksheet: nullopt.
std::optional<Fraction> FractionAnswer(Operation operation, Fraction first, Fraction second);

// For k = 1 to 100: the first pool's entry k is floor(RandomFraction x
// maximum denominator), drawn again while it is 0, then the second pool's
// entry k is floor(RandomFraction x maximum numerator), drawn once. The
// first pool holds denominators from 1, the second numerators from 0, each
// below its maximum. Maxima that could never give a fraction (a maximum
// denominator of 2 or less, a maximum numerator of 1 or less) are an
// Illegal function call fault.
void FillFractionPools(Context& ctx, Job& job);

// Whether the pools can give a fraction at all: some numerator other than
// 0 with some denominator other than 0, 1 and itself.
bool PoolsCanServeFraction(const Job& job);

// Makes problem i from the job's pools: first numerator (a numerator pool
// draw, again while 0), first denominator (a denominator pool draw, again
// while 0, 1 or equal to the numerator), the second fraction the same way,
// then the second fraction reduced and the answer. A subtraction whose
// difference would be negative is thrown away and the whole problem drawn
// again.
//
// While the pools can serve, every draw is exactly that, so a seed always
// gives the same sheet. Only when they cannot is the rule changed, and
// only as far as needed for the job to finish:
//  - a numerator drawn without any fitting denominator in the pool is
//    drawn again (among the numerators that have one);
//  - pools that can form no fraction at all (every numerator 0, or every
//    denominator 1 or equal to each numerator) are filled anew.
// A subtraction always has a problem to find: the second fraction follows
// the first one's rule from the same pools, so each draw of a problem is at
// least as likely to be non-negative as negative.
void MakeFractionProblem(Context& ctx, Job& job, FractionProblemTable& table, int i);

// The pad after the label "k.": two spaces for problems 1 to 9, one for 10
// to 99, so the fields line up.
std::string FractionNumberPad(int problem);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_FRACTION_FRACTION_PROBLEMS_H_
