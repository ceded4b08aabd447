// Benchmarks of the work a job does between the count entry and the
// printer: number formatting and problem generation, including the pools
// of two-digit numbers where drawing needs the most retries.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "kinds/whole/whole_problems.h"
#include "shell/keyboard.h"
#include "app/main_flow.h"
#include "shell/number_text.h"
#include "shell/printer.h"
#include "shell/random.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

class NoKeys : public KeySource {
 public:
  bool Wait(double, std::deque<uint8_t>&) override { return false; }
};
class NoPrinter : public PrinterDevice {
 public:
  void Write(std::string_view) override {}
};
class FixedClock : public Clock {
 public:
  double SecondsSinceMidnight() override { return 30000; }
};
class NoFiles : public FileReader {
 public:
  std::optional<std::string> Read(const std::string&) override { return std::nullopt; }
  std::string Where(const std::string& name) override { return name; }
};

struct BenchContext {
  BenchContext() { InitProgramState(ctx.state); }
  ScreenModel screen;
  NoKeys keys;
  Keyboard keyboard{keys};
  NoPrinter device;
  Printer printer{device};
  FixedClock clock;
  SeededRandom random;
  Settings settings;
  NoFiles files;
  Context ctx{screen, keyboard, printer, clock, random, settings, files, {}};
};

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
    FillOperandPools(b.ctx, d1, d2);
    for (int i = 1; i <= 99; ++i) MakeWholeProblem(b.ctx, kSubtract, d1, d2, table, i);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_WholeGeneration)->Args({2, 2})->Args({3, 2})->Args({4, 4});

}  // namespace
}  // namespace drillsmith
