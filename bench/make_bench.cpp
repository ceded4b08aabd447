// SPDX-License-Identifier: MIT
// A class set from the command line: 30 copies of a 99-problem sheet with
// their answer keys, made by the make command and rendered into one PDF
// file, as `drillsmith make whole add --count 99 --copies 30 --key` does.
// Goal: well under one second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/make_command.h"
#include "kinds/kinds.h"
#include "platform/printers/printer_destination.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

void BM_ClassSetToOnePdf(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "drillsmith-make-bench";
  std::filesystem::create_directories(dir);
  testing::MemoryFileReader files;
  files.Put("CDE.DAT", "SCHOOL01Maplewood Elementary School\r\nHarbor Valley School District\r\n");
  const MakeParse parse = ParseMakeArguments(
      {"whole", "add", "--digits", "4", "3", "--count", "99", "--copies", "30", "--key"},
      ShippedKinds());
  Settings settings;
  settings.printer = PrinterKind::kPdf;
  settings.pdf_directory = dir.string();
  MakeRequest request = *parse.request;
  request.spec.seed = 1;
  for (auto _ : state) {
    PrintedSheets printed;
    {
      std::unique_ptr<PrinterDevice> printer = MakePrinterDestination(settings, printed, {}, 30);
      RunMake(request, ShippedKinds(), settings, files, *printer);
      ++request.spec.seed;
    }
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ClassSetToOnePdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drillsmith
