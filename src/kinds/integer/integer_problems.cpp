// SPDX-License-Identifier: MIT
#include "kinds/integer/integer_problems.h"

#include <cmath>

#include "runtime/random_draws.h"

namespace drillsmith {
namespace {

// +1 when a RandomWhole(10) draw is even, -1 when it is odd: five of the
// ten values each, so both signs have even odds.
float DrawSign(Context& ctx) { return RandomWhole(ctx, 10) % 2 == 0 ? 1.0f : -1.0f; }

// One signed operand: sign and pool index drawn together, again and again,
// until the magnitude is at least 2 and `accept` takes the signed value.
// The caller has made sure the pool can serve.
template <typename Accept>
float DrawSigned(Context& ctx, const OperandPool& pool, Accept accept) {
  for (;;) {
    const float sign = DrawSign(ctx);
    const float magnitude = DrawFromPool(ctx, pool);
    const float value = sign * magnitude;
    if (magnitude >= 2 && accept(value)) return value;
  }
}

}  // namespace

bool IntegerPoolCanServe(const OperandPool& pool) {
  for (int k = 1; k < kPoolSize; ++k) {
    if (pool[k] >= 2) return true;
  }
  return false;
}

void RefillUnservableIntegerPool(Context& ctx, OperandPool& pool, int digits) {
  if (IntegerPoolCanServe(pool)) return;
  const double span = std::pow(10.0, digits) - 2;
  for (int k = 1; k < kPoolSize; ++k) pool[k] = static_cast<float>(2 + RandomBelow(ctx, span));
}

void MakeIntegerProblem(Context& ctx, Job& job, IntegerProblemTable& table, int i) {
  const float previous = table[i - 1].first;
  RefillUnservableIntegerPool(ctx, job.first_pool, job.first_digits);
  const float first =
      DrawSigned(ctx, job.first_pool, [previous](float value) { return value != previous; });
  RefillUnservableIntegerPool(ctx, job.second_pool, job.second_digits);
  const float second = DrawSigned(ctx, job.second_pool, [](float) { return true; });

  SetWholeOperands(table[i], job.operation, static_cast<int64_t>(first),
                   static_cast<int64_t>(second));
}

StackedFormats BuildIntegerFormats(int first_digits, Operation operation) {
  StackedFormats f;
  switch (first_digits) {
    case 1:
    case 2:
      f.operand_format = "###";
      break;
    case 3:
      f.operand_format = "####,";
      break;
    default:
      f.operand_format = "##,###";
      break;
  }
  f.operand_width = static_cast<int>(f.operand_format.size());
  f.answer_format = operation == Operation::kMultiply ? "###,###,###" : "###,###";
  f.answer_rule = std::string(4, ' ') + std::string(f.operand_width + 2, '_');
  f.division_bar = std::string(f.operand_width + 1, '_');
  return f;
}

}  // namespace drillsmith
