// SPDX-License-Identifier: MIT
// Benchmarks of a fraction job's generation: the pools and 99 problems for
// each operation (subtraction draws a problem again when its difference
// would be negative), with the smallest and the largest maxima.
#include <benchmark/benchmark.h>

#include "kinds/fraction/fraction_problems.h"
#include "support/fakes.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

// The test rig's in-memory services: no terminal, no printer file, and a
// clock that stands still unless something waits.
using BenchContext = testing::TestRig;

// Arguments: operation, maximum denominator, maximum numerator.
void BM_FractionGeneration(benchmark::State& state) {
  BenchContext b;
  uint32_t seed = 0;
  FractionProblemTable table(100);
  for (auto _ : state) {
    b.random.Seed(++seed);
    Job job;
    job.operation = static_cast<Operation>(state.range(0));
    job.max_denominator = static_cast<float>(state.range(1));
    job.max_numerator = static_cast<float>(state.range(2));
    FillFractionPools(b.ctx, job);
    for (int i = 1; i <= 99; ++i) MakeFractionProblem(b.ctx, job, table, i);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_FractionGeneration)
    ->ArgNames({"op", "max_den", "max_num"})
    ->Args({OperationKey(Operation::kAdd), 10, 10})
    ->Args({OperationKey(Operation::kSubtract), 10, 10})
    ->Args({OperationKey(Operation::kSubtract), 50, 50})
    ->Args({OperationKey(Operation::kMultiply), 50, 50})
    ->Args({OperationKey(Operation::kDivide), 50, 10});

void BM_GreatestCommonDivisor(benchmark::State& state) {
  int16_t a = 4802;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GreatestCommonDivisor(a, 2352));
    a = static_cast<int16_t>(a == 1 ? 4802 : a - 1);
  }
}
BENCHMARK(BM_GreatestCommonDivisor);

}  // namespace
}  // namespace drillsmith
