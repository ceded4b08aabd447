// SPDX-License-Identifier: MIT
// Whole-number problems under number rules.
//
// A sheet with rules draws its numbers straight from the values the rules
// allow, evenly and from the sheet's random stream, instead of from the
// operand pools (which are still filled, so the seed gives the same sheet
// number as without rules). The kind's own rules hold as well: the first
// number is at least 2 and differs from the previous problem's, the
// second is at least 1 and below the first.
#ifndef DRILLSMITH_KINDS_WHOLE_WHOLE_RULES_H_
#define DRILLSMITH_KINDS_WHOLE_WHOLE_RULES_H_

#include <vector>

#include "kinds/whole/whole_problems.h"
#include "runtime/context.h"
#include "runtime/sheet_rules.h"
#include "worksheet/job.h"
#include "worksheet/ruled_draws.h"

namespace drillsmith {

// Every operation takes exact digits, no trivial problems and no repeats;
// addition and subtraction take carrying (borrowing) on or off;
// multiplication and division take tables, and division whole quotients.
RuleSet WholeRulesTaken(Operation operation);

// Makes problem i of `table` under the job's rules; `seen` holds the
// problems made so far (for no-repeats).
void MakeRuledWholeProblem(Context& ctx, const Job& job, WholeProblemTable& table,
                           std::vector<Operands>& seen, int i);

// The different problems the job's ranges hold under its rules, up to
// `enough`.
int WholeProblemsUnderRules(const Job& job, int enough);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_WHOLE_WHOLE_RULES_H_
