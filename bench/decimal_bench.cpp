// SPDX-License-Identifier: MIT
// Benchmarks of the decimal kind's generation: 99 problems of each half
// (single-precision sums, double-precision products and quotients with
// their exact rounding and cleaning), for the parameter combinations where
// drawing does the most work, and the answer computation on its own.
#include <benchmark/benchmark.h>

#include "kinds/decimal/decimal_products.h"
#include "kinds/decimal/decimal_sums.h"
#include "support/fakes.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

Job BenchJob(Operation operation, const benchmark::State& state) {
  Job job;
  job.operation = operation;
  job.decimal_places = static_cast<int16_t>(state.range(0));
  job.first_digits = static_cast<int16_t>(state.range(1));
  job.second_digits = static_cast<int16_t>(state.range(2));
  return job;
}

// Pools filled and 99 sums drawn, per iteration.
void BM_DecimalSums(benchmark::State& state) {
  testing::TestRig rig;
  uint32_t seed = 0;
  DecimalSumTable table(100);
  for (auto _ : state) {
    rig.random.Seed(++seed);
    Job job = BenchJob(Operation::kSubtract, state);
    FillOperandPools(rig.ctx, job, job.first_digits + job.decimal_places,
                     job.second_digits + job.decimal_places);
    for (int i = 1; i <= 99; ++i) MakeDecimalSum(rig.ctx, job, table, i);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_DecimalSums)->Args({1, 2, 2})->Args({2, 4, 4})->Args({3, 3, 3});

// Pools filled and 99 products or quotients drawn, per iteration.
void BM_DecimalProducts(benchmark::State& state) {
  testing::TestRig rig;
  const Operation operation = state.range(3) == 0 ? Operation::kMultiply : Operation::kDivide;
  uint32_t seed = 0;
  DecimalProductTable table(100);
  for (auto _ : state) {
    rig.random.Seed(++seed);
    Job job = BenchJob(operation, state);
    FillOperandPools(rig.ctx, job, job.first_digits + job.decimal_places,
                     job.second_digits + job.decimal_places);
    for (int i = 1; i <= 99; ++i) MakeDecimalProduct(rig.ctx, job, table, i);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_DecimalProducts)
    ->Args({1, 2, 1, 0})
    ->Args({2, 4, 4, 0})
    ->Args({3, 3, 3, 0})
    ->Args({1, 2, 1, 1})
    ->Args({2, 4, 4, 1})
    ->Args({3, 3, 3, 1});

// One answer with its cleaning and the check of its text's length.
void BM_DecimalProductAnswer(benchmark::State& state) {
  const Operation operation = state.range(0) == 0 ? Operation::kMultiply : Operation::kDivide;
  int64_t first = 123456;
  for (auto _ : state) {
    const double answer = DecimalProductAnswer(operation, first, 98765, 3);
    benchmark::DoNotOptimize(IsShortAnswer(answer));
    first = first % 999000 + 7;
  }
}
BENCHMARK(BM_DecimalProductAnswer)->Arg(0)->Arg(1);

}  // namespace
}  // namespace drillsmith
