// SPDX-License-Identifier: MIT
#include "worksheet/ruled_draws.h"

#include "runtime/random_draws.h"

namespace drillsmith {

int64_t RandomIn(Context& ctx, int64_t low, int64_t high) {
  // The + 1 makes `high` reachable: 3 to 5 draws an offset of 0 to 2.
  return low + RandomBelow(ctx, static_cast<double>(high - low + 1));
}

OperandRange DigitsRange(int digits, bool exact) {
  int64_t top = 1;
  for (int k = 0; k < digits; ++k) top *= 10;
  // Three digits give top = 1000, hence 100 to 999 when exact and 0 to 999 otherwise.
  return {exact ? (digits == 1 ? 1 : top / 10) : 0, top - 1};
}

OperandRange AtLeast(OperandRange range, int64_t low) {
  range.low = std::max(range.low, low);
  return range;
}

std::vector<int64_t> TablesIn(const std::vector<int>& tables, const OperandRange& range) {
  std::vector<int64_t> held;
  for (const int64_t table : tables) {
    if (range.Holds(table)) held.push_back(table);
  }
  return held;
}

int64_t DrawTableOr(Context& ctx, bool tables_named, const std::vector<int64_t>& tables,
                    int64_t low, int64_t high) {
  if (!tables_named) return RandomIn(ctx, low, high);
  // Returning here also keeps size() - 1 from becoming -1 as the upper bound of the draw.
  if (tables.empty()) return 0;
  return tables[RandomIn(ctx, 0, static_cast<int64_t>(tables.size()) - 1)];
}

bool AddingCarries(int64_t a, int64_t b) {
  for (; a > 0 || b > 0; a /= 10, b /= 10) {
    // No carry needs adding in: a lower column that carried has already returned true. For 27 +
    // 15, 7 + 5 = 12 decides at once.
    if (a % 10 + b % 10 >= 10) return true;
  }
  return false;
}

bool SubtractingBorrows(int64_t a, int64_t b) {
  // Once b runs out, the remaining columns subtract 0 and cannot borrow.
  for (; b > 0; a /= 10, b /= 10) {
    if (a % 10 < b % 10) return true;
  }
  return false;
}

int64_t DrawNoCarryPartner(Context& ctx, int64_t first, int digits, bool leading, bool subtract) {
  int64_t partner = 0;
  int64_t place = 1;
  for (int column = 0; column < digits; ++column, first /= 10, place *= 10) {
    const int64_t digit = first % 10;
    const int64_t highest = subtract ? digit : 9 - digit;
    const int64_t lowest = leading && column == digits - 1 ? 1 : 0;
    // Adding to 95 with two digits and `leading`, the tens column allows at most 9 - 9 = 0 but
    // needs 1, so the result is -1, after the units digit was already drawn.
    if (lowest > highest) return -1;
    partner += RandomIn(ctx, lowest, highest) * place;
  }
  return partner;
}

bool KeepsCarrying(Carrying carrying, Operation operation, int64_t a, int64_t b) {
  if (carrying == Carrying::kAny) return true;
  bool carries = false;
  if (operation == Operation::kAdd) {
    carries = AddingCarries(a, b);
  } else if (operation == Operation::kSubtract) {
    carries = SubtractingBorrows(a, b);
  } else {
    return true;
  }
  // kCarry needs a carry or borrow; otherwise there must be none.
  return carries == (carrying == Carrying::kCarry);
}

}  // namespace drillsmith
