// SPDX-License-Identifier: MIT
// Drawing a sheet's problems under number rules.
//
// A kind that takes rules draws each problem through a source of its own
// (see ProblemSource below): one draw within the rules on single operands
// (digit counts, tables, a dividend built from its divisor and a whole
// quotient), and a test of the rules between the operands (carrying, the
// sign of the answer, ...). DrawRuled draws from the source, all from the
// sheet's one random stream, until a problem passes, is not on the sheet
// already when no-repeats is set, and keeps the kind's rule for
// neighbours. So the same seed and rules give the same sheet.
//
// A rule met only rarely would keep such draws going: after kRuledTries
// draws the problem is chosen, with one more draw, among all the problems
// that pass, as the source lists them (ranges too wide to list, where the
// rules are not rare, go on drawing). The same listing counts the
// different problems the ranges hold (CountUnderRules), so that a sheet
// whose rules cannot be met, or that asks for more different problems
// than there are, is refused before anything is drawn.
#ifndef DRILLSMITH_WORKSHEET_RULED_DRAWS_H_
#define DRILLSMITH_WORKSHEET_RULED_DRAWS_H_

#include <algorithm>
#include <compare>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

#include "runtime/context.h"
#include "runtime/operation.h"
#include "runtime/sheet_rules.h"

namespace drillsmith {

// A problem of two whole operands (for decimals, in place units).
struct Operands {
  int64_t first = 0;
  int64_t second = 0;

  auto operator<=>(const Operands&) const = default;
};

// The same problem with its operands swapped.
inline Operands Swapped(const Operands& p) { return {p.second, p.first}; }

// Whether a problem and its swap are one: a sum or a product.
inline bool SwapIsSame(Operation operation) {
  return operation == Operation::kAdd || operation == Operation::kMultiply;
}

// A whole number drawn evenly from [low, high] (low <= high).
int64_t RandomIn(Context& ctx, int64_t low, int64_t high);

// The operands 10^(digits - 1) to 10^digits - 1 under --exact-digits (1 to
// 9 for one digit), else 0 to 10^digits - 1.
struct OperandRange {
  int64_t low = 0;
  int64_t high = -1;

  bool Empty() const { return low > high; }
  bool Holds(int64_t v) const { return v >= low && v <= high; }
};
OperandRange DigitsRange(int digits, bool exact);
// `range` with its low end raised to at least `low`.
OperandRange AtLeast(OperandRange range, int64_t low);
// The times tables of `tables` that `range` holds, in their order.
std::vector<int64_t> TablesIn(const std::vector<int>& tables, const OperandRange& range);
// A second operand: when the rules name tables (`tables_named`), one of
// `tables` (those in the range) drawn evenly, or 0 when none is (nothing
// passes, and the sheet is refused); else one of low to high.
int64_t DrawTableOr(Context& ctx, bool tables_named, const std::vector<int64_t>& tables,
                    int64_t low, int64_t high);
// Calls `f` with every second operand DrawTableOr can give (the tables, or
// the range), in order, while it returns true; false once it has not.
template <typename F>
bool EachTableOrIn(bool tables_named, const std::vector<int64_t>& tables,
                   const OperandRange& range, F f) {
  if (tables_named) return std::all_of(tables.begin(), tables.end(), f);
  for (int64_t s = range.low; s <= range.high; ++s) {
    if (!f(s)) return false;
  }
  return true;
}

// Whether a + b carries out of some column (a, b >= 0).
bool AddingCarries(int64_t a, int64_t b);
// Whether a - b borrows in some column (a >= b >= 0).
bool SubtractingBorrows(int64_t a, int64_t b);
// Whether a op b keeps the carrying rule; multiplication and division,
// and kAny, always do.
bool KeepsCarrying(Carrying carrying, Operation operation, int64_t a, int64_t b);

// A second operand of `digits` digits whose columns with `first` never
// carry (adding) or borrow (subtracting): each digit drawn evenly from
// those that keep its column, so that no such rule is rare however many
// columns there are. With `leading` the top digit is 1 or more; -1 when
// no top digit keeps its column then.
int64_t DrawNoCarryPartner(Context& ctx, int64_t first, int digits, bool leading, bool subtract);

// How many draws a problem gets before it is chosen among all that pass,
// and the most problems listed for that choice.
inline constexpr int kRuledTries = 500;
inline constexpr int64_t kMostListed = 4'000'000;

// What a kind gives DrawRuled and CountUnderRules:
//   using Problem = ...;
//   using Key = ...;                         // ordered: what makes two
//                                            // problems the same one
//   Problem Draw(Context&) const;            // one draw within the ranges
//   bool Passes(const Problem&) const;       // every rule but no-repeats,
//                                            // and the kind's own rules
//   bool Neighbourly(const Problem&) const;  // the rule for neighbours
//   Key KeyOf(const Problem&) const;         // the problem as printed, one
//                                            // form for it and its swap
//                                            // where they are one
//   template <typename F> void ForEach(F f) const;  // every problem Draw
//                                            // can give, in a fixed order,
//                                            // until f returns false

// Draws a problem from `source` that passes, keeps its neighbour rule and,
// with `no_repeats`, whose key is not in `seen`; then adds its key there.
template <typename Source>
typename Source::Problem DrawRuled(Context& ctx, const Source& source,
                                   std::vector<typename Source::Key>& seen, bool no_repeats) {
  using Problem = typename Source::Problem;
  const auto fresh = [&](const Problem& p) {
    return !no_repeats || std::find(seen.begin(), seen.end(), source.KeyOf(p)) == seen.end();
  };
  const auto take = [&](const Problem& p) {
    seen.push_back(source.KeyOf(p));
    return p;
  };
  for (;;) {
    for (int tries = 0; tries < kRuledTries; ++tries) {
      const Problem p = source.Draw(ctx);
      if (source.Passes(p) && source.Neighbourly(p) && fresh(p)) return take(p);
    }
    // Rarely met: choose among all that fit. The neighbour rule gives way
    // only when nothing else is left, which no-repeats can bring about.
    bool listed_all = true;
    for (const bool neighbourly : {true, false}) {
      std::vector<Problem> fitting;
      int64_t listed = 0;
      source.ForEach([&](const Problem& p) {
        if (++listed > kMostListed) {
          listed_all = false;
          return false;
        }
        if (source.Passes(p) && (!neighbourly || source.Neighbourly(p)) && fresh(p)) {
          fitting.push_back(p);
        }
        return true;
      });
      if (!fitting.empty()) {
        return take(fitting[RandomIn(ctx, 0, static_cast<int64_t>(fitting.size()) - 1)]);
      }
      if (!listed_all) break;
    }
    // Ranges too wide to list hold fitting problems too many to run out
    // (the sheet was refused otherwise): the draws go on.
    if (listed_all) break;
  }
  throw std::logic_error("no problem left under the sheet's rules");
}

// The different problems `source` holds under its rules, counted up to
// `enough`: a problem and its swap, where they are one, count once.
template <typename Source>
int CountUnderRules(const Source& source, int enough) {
  std::set<typename Source::Key> keys;
  source.ForEach([&](const typename Source::Problem& p) {
    if (source.Passes(p)) keys.insert(source.KeyOf(p));
    return static_cast<int>(keys.size()) < enough;
  });
  return std::min(static_cast<int>(keys.size()), enough);
}

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_RULED_DRAWS_H_
