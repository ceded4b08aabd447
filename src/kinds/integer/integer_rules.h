// SPDX-License-Identifier: MIT
// Integer problems under number rules.
//
// A sheet with rules draws each operand's sign as the kind does (even odds
// from RandomWhole(10)) and its magnitude straight from the values the
// rules allow, evenly, instead of from the operand pools (which are still
// filled, so the seed gives the same sheet number as without rules). The
// kind's own rules hold as well: magnitudes are at least 2, and the first
// number differs from the previous problem's.
#ifndef DRILLSMITH_KINDS_INTEGER_INTEGER_RULES_H_
#define DRILLSMITH_KINDS_INTEGER_INTEGER_RULES_H_

#include <vector>

#include "kinds/integer/integer_problems.h"
#include "runtime/context.h"
#include "runtime/sheet_rules.h"
#include "worksheet/job.h"
#include "worksheet/ruled_draws.h"

namespace drillsmith {

// Every operation takes exact digits, no trivial problems, no repeats and
// no negative answers; multiplication and division take tables, and
// division whole quotients.
RuleSet IntegerRulesTaken(Operation operation);

// Makes problem i of `table` under the job's rules; `seen` holds the
// problems made so far (for no-repeats).
void MakeRuledIntegerProblem(Context& ctx, const Job& job, IntegerProblemTable& table,
                             std::vector<Operands>& seen, int i);

// The different problems the job's ranges hold under its rules, up to
// `enough`.
int IntegerProblemsUnderRules(const Job& job, int enough);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_INTEGER_INTEGER_RULES_H_
