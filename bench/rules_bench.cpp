// SPDX-License-Identifier: MIT
// What number rules cost a sheet. Goals: a 99-problem sheet made with
// every rule its kind and operation take costs at most twice the same
// sheet without rules (BM_Sheet, rules 0 and 1, side by side), and the
// worst of 100,000 seeds under the strictest rules stays under 5 ms
// (BM_WorstSeed reports it as worst_ms: the slowest seeds' processor time,
// each the fastest of six makings; first_pass_worst_ms is the slowest
// single making, disturbances and all).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "kinds/kinds.h"
#include "runtime/sheet_rules.h"
#include "support/fakes.h"
#include "worksheet/sheet_maker.h"

namespace drillsmith {
namespace {

struct RuledCase {
  const char* name;
  const char* kind;
  Operation operation;
  SheetParameters parameters;
  const char* rules;  // every rule the kind and operation take
  int count;
};

// The sheets with all their rules (carrying on where it is taken).
const RuledCase kAllRules[] = {
    {"whole_add",
     "whole",
     Operation::kAdd,
     {3, 2, 0, 0, 0},
     "exact-digits no-trivial no-repeats carry",
     99},
    {"whole_subtract",
     "whole",
     Operation::kSubtract,
     {3, 2, 0, 0, 0},
     "exact-digits no-trivial no-repeats carry",
     99},
    {"whole_multiply",
     "whole",
     Operation::kMultiply,
     {3, 1, 0, 0, 0},
     "exact-digits no-trivial no-repeats table 7,8",
     99},
    {"whole_divide",
     "whole",
     Operation::kDivide,
     {4, 1, 0, 0, 0},
     "exact-digits no-trivial no-repeats whole-quotients table 7,8",
     99},
    {"integer_add",
     "integer",
     Operation::kAdd,
     {2, 2, 0, 0, 0},
     "exact-digits no-trivial no-repeats no-negative",
     99},
    {"integer_subtract",
     "integer",
     Operation::kSubtract,
     {2, 2, 0, 0, 0},
     "exact-digits no-trivial no-repeats no-negative",
     99},
    {"integer_multiply",
     "integer",
     Operation::kMultiply,
     {3, 1, 0, 0, 0},
     "exact-digits no-trivial no-repeats no-negative table 7,8",
     99},
    {"integer_divide",
     "integer",
     Operation::kDivide,
     {4, 1, 0, 0, 0},
     "exact-digits no-trivial no-repeats whole-quotients no-negative table 7,8",
     99},
    {"decimal_add",
     "decimal",
     Operation::kAdd,
     {3, 2, 2, 0, 0},
     "exact-digits no-trivial no-repeats carry",
     99},
    {"decimal_subtract",
     "decimal",
     Operation::kSubtract,
     {3, 2, 2, 0, 0},
     "exact-digits no-trivial no-repeats carry",
     99},
    {"decimal_multiply",
     "decimal",
     Operation::kMultiply,
     {3, 2, 2, 0, 0},
     "exact-digits no-trivial no-repeats",
     99},
    {"decimal_divide",
     "decimal",
     Operation::kDivide,
     {3, 2, 2, 0, 0},
     "exact-digits no-trivial no-repeats whole-quotients",
     99},
    {"fraction_add",
     "fraction",
     Operation::kAdd,
     {0, 0, 0, 20, 20},
     "no-trivial no-repeats like-denominators proper",
     99},
    {"fraction_subtract",
     "fraction",
     Operation::kSubtract,
     {0, 0, 0, 20, 20},
     "no-trivial no-repeats like-denominators proper",
     99},
    {"fraction_multiply",
     "fraction",
     Operation::kMultiply,
     {0, 0, 0, 20, 20},
     "no-trivial no-repeats like-denominators proper",
     99},
    {"fraction_divide",
     "fraction",
     Operation::kDivide,
     {0, 0, 0, 20, 20},
     "no-trivial no-repeats like-denominators proper",
     99},
};

// The strictest sheets: rules met by few of the problems the ranges hold,
// or no-repeats close to using up every problem there is.
const RuledCase kStrictest[] = {
    {"whole_add_no_carry_4_4",
     "whole",
     Operation::kAdd,
     {4, 4, 0, 0, 0},
     "exact-digits no-trivial no-repeats no-carry",
     99},
    {"whole_multiply_one_table",
     "whole",
     Operation::kMultiply,
     {2, 1, 0, 0, 0},
     "exact-digits no-trivial no-repeats table 7",
     90},  // 90 of its 90 products
    {"integer_divide_tables_2_2",
     "integer",
     Operation::kDivide,
     {2, 2, 0, 0, 0},
     "exact-digits no-trivial no-repeats whole-quotients no-negative table 11,12",
     33},  // of 34
    {"decimal_add_no_carry_6_columns",
     "decimal",
     Operation::kAdd,
     {4, 4, 2, 0, 0},
     "exact-digits no-trivial no-repeats no-carry",
     99},
    {"decimal_divide_3_places",
     "decimal",
     Operation::kDivide,
     {3, 3, 3, 0, 0},
     "exact-digits no-trivial no-repeats whole-quotients",
     99},
    {"fraction_subtract_10_10",
     "fraction",
     Operation::kSubtract,
     {0, 0, 0, 10, 10},
     "no-trivial no-repeats like-denominators proper",
     87},  // of 88
};

SheetSpec SpecOf(const RuledCase& c, bool with_rules, uint32_t seed) {
  SheetSpec spec{c.kind, c.operation, c.parameters, c.count, seed, {}};
  if (with_rules) {
    std::string error;
    spec.rules = *ParseRulesText(c.rules, &error);
  }
  return spec;
}

// One sheet made from its value, as make and reprint make it: problems,
// pages and key. range(0): the case; range(1): 1 with its rules, 0 without.
void BM_Sheet(benchmark::State& state) {
  const RuledCase& c = kAllRules[state.range(0)];
  const bool with_rules = state.range(1) != 0;
  state.SetLabel(std::string(c.name) + (with_rules ? " with rules" : " without rules"));
  testing::TestRig rig;
  const KindEntry* entry = ShippedKinds().Find(c.kind);
  uint32_t seed = 0;
  for (auto _ : state) {
    const auto kind = entry->make();
    const MadeSheet made = MakeSheetFrom(rig.ctx, *kind, SpecOf(c, with_rules, ++seed));
    benchmark::DoNotOptimize(made.streams.pages.data());
  }
}
BENCHMARK(BM_Sheet)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kAllRules) - 1, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The processor time of making one sheet, in milliseconds: the thread's
// own, so that another program taking the processor for a moment does not
// count as the sheet's.
double SheetMilliseconds(testing::TestRig& rig, const KindEntry& entry, const SheetSpec& spec) {
  const auto kind = entry.make();
  timespec start{};
  timespec end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  const MadeSheet made = MakeSheetFrom(rig.ctx, *kind, spec);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  benchmark::DoNotOptimize(made.streams.pages.data());
  return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

// The slowest of 100,000 seeds for each of the strictest sheets. The
// slowest few of a first pass are made again five times each and keep
// their fastest time, so that a cache or page fault that fell on one of
// them once does not count as its draws' cost.
void BM_WorstSeed(benchmark::State& state) {
  const RuledCase& c = kStrictest[state.range(0)];
  state.SetLabel(c.name);
  testing::TestRig rig;
  const KindEntry& entry = *ShippedKinds().Find(c.kind);
  constexpr uint32_t kSeeds = 100'000;
  constexpr size_t kSlowest = 20;
  double total = 0;
  double worst = 0;
  double first_pass_worst = 0;
  uint32_t worst_seed = 0;
  for (auto _ : state) {
    std::vector<std::pair<double, uint32_t>> times;
    times.reserve(kSeeds);
    for (uint32_t seed = 0; seed < kSeeds; ++seed) {
      const double ms = SheetMilliseconds(rig, entry, SpecOf(c, true, seed));
      times.emplace_back(ms, seed);
      total += ms;
    }
    std::partial_sort(times.begin(), times.begin() + kSlowest, times.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    first_pass_worst = times.front().first;
    for (size_t k = 0; k < kSlowest; ++k) {
      double fastest = times[k].first;
      for (int again = 0; again < 5; ++again) {
        fastest =
            std::min(fastest, SheetMilliseconds(rig, entry, SpecOf(c, true, times[k].second)));
      }
      if (fastest > worst) {
        worst = fastest;
        worst_seed = times[k].second;
      }
    }
  }
  state.counters["worst_ms"] = worst;
  state.counters["first_pass_worst_ms"] = first_pass_worst;
  state.counters["worst_seed"] = worst_seed;
  state.counters["mean_ms"] = total / kSeeds;
}
BENCHMARK(BM_WorstSeed)
    ->DenseRange(0, std::size(kStrictest) - 1, 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace drillsmith
