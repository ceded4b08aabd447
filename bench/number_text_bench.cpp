// SPDX-License-Identifier: MIT
// Benchmarks of the whole numbers' text: every whole-number and integer
// sheet prints its problems and answers through NumberText and FormatField.
// The digits of a whole number are written with integer code; the
// *Printf benchmark is the "%.0f" they were written with before, on the
// same values, for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "runtime/number_text.h"

namespace drillsmith {
namespace {

// 1,024 whole values of a worksheet's sizes (up to eight digits, a third of
// them negative), or, for `large`, int64 values of every size.
std::vector<int64_t> Values(bool large) {
  std::mt19937_64 random(417);
  std::vector<int64_t> values(1024);
  for (int64_t& v : values) {
    const uint64_t bits = random();
    v = large ? static_cast<int64_t>(bits >> (bits % 63))
              : static_cast<int64_t>(bits % 100000000) * (bits % 3 == 0 ? -1 : 1);
  }
  return values;
}

void BM_WholeDigits(benchmark::State& state) {
  const std::vector<int64_t> values = Values(state.range(0) != 0);
  std::string text;
  for (auto _ : state) {
    for (const int64_t v : values) {
      text.clear();
      AppendWholeDigits(text, static_cast<double>(v));
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_WholeDigits)->Arg(0)->Arg(1);

// The old way, for comparison: printf's "%.0f" of the magnitude.
void BM_WholeDigitsPrintf(benchmark::State& state) {
  const std::vector<int64_t> values = Values(state.range(0) != 0);
  std::string text;
  for (auto _ : state) {
    for (const int64_t v : values) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.0f", std::fabs(static_cast<double>(v)));
      text = buf;
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_WholeDigitsPrintf)->Arg(0)->Arg(1);

void BM_NumberTextWhole(benchmark::State& state) {
  const std::vector<int64_t> values = Values(state.range(0) != 0);
  for (auto _ : state) {
    for (const int64_t v : values) benchmark::DoNotOptimize(NumberText(v));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_NumberTextWhole)->Arg(0)->Arg(1);

// A whole field with grouping, as the answer keys print them.
void BM_FormatFieldWhole(benchmark::State& state) {
  const std::vector<int64_t> values = Values(false);
  for (auto _ : state) {
    for (const int64_t v : values) benchmark::DoNotOptimize(FormatField("###,###,###", v));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatFieldWhole);

}  // namespace
}  // namespace drillsmith
