#include "kinds/whole/whole_problems.h"

#include <optional>

#include "shell/routines.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

// Draws per number before the pools count as unable to serve it. With 100
// pool entries, a value that is in the pool is missed this often with a
// chance of about 0.99^400, below 2%.
constexpr int kDrawLimit = 400;
// First numbers tried before the pools are filled anew.
constexpr int kFirstNumbersPerFill = 8;

float DrawFromPool(Context& ctx, const OperandPool& pool) {
  return pool[RandomBelow(ctx, 100) + 1];
}

std::optional<float> DrawFirst(Context& ctx, float previous) {
  for (int draw = 0; draw < kDrawLimit; ++draw) {
    const float first = DrawFromPool(ctx, ctx.state.first_pool);
    if (first > 1 && first != previous) return first;
  }
  return std::nullopt;
}

std::optional<float> DrawSecond(Context& ctx, float first) {
  for (int draw = 0; draw < kDrawLimit; ++draw) {
    const float second = DrawFromPool(ctx, ctx.state.second_pool);
    if (second >= 1 && second < first) return second;
  }
  return std::nullopt;
}

}  // namespace

int32_t WholeAnswer(int16_t operation, int32_t first, int32_t second, int32_t* remainder) {
  *remainder = 0;
  switch (operation) {
    case kAdd:
      return first + second;
    case kSubtract:
      return first - second;
    case kMultiply:
      return first * second;
    default:
      *remainder = first % second;
      return first / second;
  }
}

void MakeWholeProblem(Context& ctx, int16_t operation, int first_digits, int second_digits,
                      WholeProblemTable& table, int i) {
  table[0].first = 2;
  for (;;) {
    for (int tried = 0; tried < kFirstNumbersPerFill; ++tried) {
      const std::optional<float> first = DrawFirst(ctx, table[i - 1].first);
      if (!first) break;
      const std::optional<float> second = DrawSecond(ctx, *first);
      if (!second) continue;
      WholeProblem& problem = table[i];
      problem.first = *first;
      problem.second = *second;
      int32_t remainder = 0;
      problem.answer = WholeAnswer(operation, static_cast<int32_t>(*first),
                                   static_cast<int32_t>(*second), &remainder);
      problem.remainder = static_cast<float>(remainder);
      return;
    }
    FillOperandPools(ctx, first_digits, second_digits);
  }
}

WholeFormats BuildWholeFormats(int first_digits) {
  WholeFormats f;
  switch (first_digits) {
    case 2:
      f.operand_format = "###";
      f.answer_format = "##,###";
      break;
    case 3:
      f.operand_format = "####,";
      f.answer_format = "#,###,###";
      break;
    default:
      f.operand_format = "#,###";
      f.answer_format = "###,###,###";
      break;
  }
  f.operand_width = static_cast<int>(f.operand_format.size());
  f.answer_rule = std::string(5, ' ') + std::string(f.operand_width + 2, '_');
  f.division_bar = std::string(f.operand_width + 1, '_');
  return f;
}

std::string WholeNumberPad(int problem) { return problem <= 9 ? "  " : "   "; }

}  // namespace drillsmith
