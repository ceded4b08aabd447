// SPDX-License-Identifier: MIT
// Decimal problems under number rules.
//
// A sheet with rules draws its operands straight from the values the rules
// allow, evenly and in place units (12.5 with 1 place is 125), instead of
// from the operand pools (which are still filled, so the seed gives the
// same sheet number as without rules). Every operand then has exactly the
// places asked for. The kind's own rules hold as well: in sums the first
// number is above 10 and the second above 1 and below the first; in
// products and quotients the first is at least 1.1, the second is never 0,
// neighbours never share an operand and every answer is short.
#ifndef DRILLSMITH_KINDS_DECIMAL_DECIMAL_RULES_H_
#define DRILLSMITH_KINDS_DECIMAL_DECIMAL_RULES_H_

#include <vector>

#include "kinds/decimal/decimal_products.h"
#include "kinds/decimal/decimal_sums.h"
#include "runtime/context.h"
#include "runtime/sheet_rules.h"
#include "worksheet/job.h"
#include "worksheet/ruled_draws.h"

namespace drillsmith {

// Every operation takes exact digits (before the point), no trivial
// problems and no repeats; addition and subtraction take carrying
// (borrowing) on or off, division whole quotients: quotients that end
// within the places asked for.
RuleSet DecimalRulesTaken(Operation operation);

// Makes problem i of a sum or product table under the job's rules; `seen`
// holds the problems made so far (for no-repeats), in place units.
void MakeRuledDecimalSum(Context& ctx, const Job& job, DecimalSumTable& table,
                         std::vector<Operands>& seen, int i);
void MakeRuledDecimalProduct(Context& ctx, const Job& job, DecimalProductTable& table,
                             std::vector<Operands>& seen, int i);

// The different problems the job's ranges hold under its rules, up to
// `enough`.
int DecimalProblemsUnderRules(const Job& job, int enough);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_DECIMAL_DECIMAL_RULES_H_
