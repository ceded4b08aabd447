// SPDX-License-Identifier: MIT
// Benchmarks of the work a job does between the count entry and the
// printer: number formatting and problem generation, including the pools
// of two-digit numbers where drawing needs the most retries.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "kinds/whole/whole_problems.h"
#include "support/fakes.h"
#include "runtime/number_text.h"
#include "runtime/printer.h"
#include "runtime/random.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

// The test rig's in-memory services: no terminal, no printer file, and a
// clock that stands still unless something waits.
using BenchContext = testing::TestRig;

void BM_FormatField(benchmark::State& state) {
  float value = 1234.5f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatField("###,###,###", Number(99970002)));
    benchmark::DoNotOptimize(FormatField("######,.##", value));
    value += 1.25f;
  }
}
BENCHMARK(BM_FormatField);

void BM_NumberTextDouble(benchmark::State& state) {
  double value = 345.6 * 1.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberText(value));
    value += 0.01;
  }
}
BENCHMARK(BM_NumberTextDouble);

// A 99-problem whole-number job's generation for the given digit counts.
void BM_WholeGeneration(benchmark::State& state) {
  const int d1 = static_cast<int>(state.range(0));
  const int d2 = static_cast<int>(state.range(1));
  BenchContext b;
  uint32_t seed = 0;
  WholeProblemTable table(100);
  for (auto _ : state) {
    b.random.Seed(++seed);
    Job job;
    job.operation = Operation::kSubtract;
    job.first_digits = static_cast<int16_t>(d1);
    job.second_digits = static_cast<int16_t>(d2);
    FillOperandPools(b.ctx, job, d1, d2);
    for (int i = 1; i <= 99; ++i) MakeWholeProblem(b.ctx, job, table, i);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_WholeGeneration)->Args({2, 2})->Args({3, 2})->Args({4, 4});

}  // namespace
}  // namespace drillsmith
