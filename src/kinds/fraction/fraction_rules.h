// SPDX-License-Identifier: MIT
// Fraction problems under number rules.
//
// A sheet with rules draws each fraction's denominator and numerator
// straight from the values the rules allow, evenly, instead of from the
// pools (which are still filled, so the seed gives the same sheet number
// as without rules). The kind's own rules hold as well: numerators from 1
// below the maximum numerator, denominators from 2 below the maximum
// denominator and never equal to their numerator, the second fraction
// reduced, and no negative difference.
//
// Like denominators are the ones the sheet prints: the second fraction is
// drawn in lowest terms over the first one's denominator, so reducing it
// leaves it as it is.
#ifndef DRILLSMITH_KINDS_FRACTION_FRACTION_RULES_H_
#define DRILLSMITH_KINDS_FRACTION_FRACTION_RULES_H_

#include <array>
#include <compare>
#include <vector>

#include "kinds/fraction/fraction_problems.h"
#include "runtime/context.h"
#include "runtime/sheet_rules.h"
#include "worksheet/job.h"

namespace drillsmith {

// A fraction problem as printed: the first fraction, then the second in
// lowest terms.
struct PrintedFractions {
  Fraction first;
  Fraction second;

  auto operator<=>(const PrintedFractions& other) const {
    const auto key = [](const PrintedFractions& p) {
      return std::array<int16_t, 4>{p.first.numerator, p.first.denominator, p.second.numerator,
                                    p.second.denominator};
    };
    return key(*this) <=> key(other);
  }
  bool operator==(const PrintedFractions&) const = default;
};

// Every operation takes no trivial problems (fractions are never 0 or 1),
// no repeats, like denominators and proper fractions.
RuleSet FractionRulesTaken(Operation operation);

// Makes problem i of `table` under the job's rules; `seen` holds the
// problems made so far (for no-repeats).
void MakeRuledFractionProblem(Context& ctx, const Job& job, FractionProblemTable& table,
                              std::vector<PrintedFractions>& seen, int i);

// The different problems the job's ranges hold under its rules, up to
// `enough`.
int FractionProblemsUnderRules(const Job& job, int enough);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_FRACTION_FRACTION_RULES_H_
