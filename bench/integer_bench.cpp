// SPDX-License-Identifier: MIT
// Benchmark of the integer kind's generation: the 99 problems of a job
// drawn from its pools, signs and retries included, for the digit counts
// where drawing needs the most retries (one-digit pools hold 0 and 1 most
// often) and the least.
#include <benchmark/benchmark.h>

#include "kinds/integer/integer_problems.h"
#include "support/fakes.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

void BM_IntegerGeneration(benchmark::State& state) {
  const int d1 = static_cast<int>(state.range(0));
  const int d2 = static_cast<int>(state.range(1));
  testing::TestRig b;
  uint32_t seed = 0;
  IntegerProblemTable table(100);
  for (auto _ : state) {
    b.random.Seed(++seed);
    Job job;
    job.operation = Operation::kDivide;
    job.first_digits = static_cast<int16_t>(d1);
    job.second_digits = static_cast<int16_t>(d2);
    FillOperandPools(b.ctx, job, d1, d2);
    for (int i = 1; i <= 99; ++i) MakeIntegerProblem(b.ctx, job, table, i);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_IntegerGeneration)->Args({1, 1})->Args({2, 2})->Args({4, 4});

}  // namespace
}  // namespace drillsmith
