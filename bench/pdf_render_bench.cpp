// SPDX-License-Identifier: MIT
// Benchmarks of turning printed worksheets into a PDF: decoding the printer
// stream and rendering its pages. The goal: 30 copies of a 99-problem sheet
// with keys (about 270 pages) into one PDF in under a second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kinds/whole/whole_job.h"
#include "platform/printers/pdf_render.h"
#include "platform/printers/printer_stream.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

// The printer stream of one real 99-problem whole-number sheet (9 pages).
const std::string& SheetStream() {
  static const std::string bytes = [] {
    testing::TestRig rig;
    rig.ctx.state.site_banner =
        "\x90"
        "cole Saint-R\x82mi";
    for (const char* keys : {"1", "3", "3", "99\r", " "}) rig.keys.Type(keys);
    RunWorksheetJob(rig.ctx, *MakeWholeNumberKind());
    return rig.printer_device.bytes();
  }();
  return bytes;
}

std::string Copies(int sheets) {
  std::string bytes;
  for (int k = 0; k < sheets; ++k) bytes += SheetStream();
  return bytes;
}

void BM_DecodePrinterStream(benchmark::State& state) {
  const std::string bytes = Copies(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(DecodePrinterStream(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodePrinterStream)->Arg(1)->Arg(30);

// Renders the pages, with the file's size and its size per page.
void RenderPages(benchmark::State& state, const std::vector<PrintedPage>& pages, Paper paper) {
  size_t size = 0;
  for (auto _ : state) {
    const std::string pdf = RenderPdf(pages, {"ARITHMETIC - WHOLE NUMBER ADDITION", paper});
    size = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["pages"] = static_cast<double>(pages.size());
  state.counters["pdf_bytes"] = static_cast<double>(size);
  state.counters["bytes_per_page"] = static_cast<double>(size) / static_cast<double>(pages.size());
}

void BM_RenderPdf(benchmark::State& state) {
  RenderPages(state, DecodePrinterStream(Copies(static_cast<int>(state.range(0)))),
              state.range(1) == 0 ? Paper::kLetter : Paper::kA4);
}
BENCHMARK(BM_RenderPdf)->Args({1, 0})->Args({30, 0})->Args({30, 1})->Unit(benchmark::kMillisecond);

// Pages full to the last column and line (66 lines of 80 characters, runs
// of letters and digits with a space now and then): the most text, and the
// most glyphs side by side, a page can hold.
void BM_RenderPdfFullPages(benchmark::State& state) {
  PrintedPage page;
  for (int line = 0; line < kPageLines; ++line) {
    std::string text;
    for (int column = 0; column < kPageColumns; ++column) {
      const int k = line * kPageColumns + column;
      text += k % 9 == 8 ? ' ' : static_cast<char>(k % 3 == 0 ? 'A' + k % 26 : '0' + k % 10);
    }
    page.lines.push_back(text);
  }
  RenderPages(state, std::vector<PrintedPage>(static_cast<size_t>(state.range(0)), page),
              Paper::kLetter);
}
BENCHMARK(BM_RenderPdfFullPages)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drillsmith
