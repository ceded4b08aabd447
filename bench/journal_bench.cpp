// SPDX-License-Identifier: MIT
// The sheet journal on disk: what recording one printed sheet costs a run
// (goal: well under 5 ms), and what `drillsmith sheets` costs on a journal
// of 100,000 sheets, a good many school years, to read every record and lay
// out the table (goal: under 100 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/sheets_listing.h"
#include "platform/journal/sqlite_journal.h"

namespace drillsmith {
namespace {

// A directory of the system's temporary directory (on disk, not in
// memory, wherever TMPDIR points), removed when the benchmark ends.
class BenchDir {
 public:
  explicit BenchDir(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              (name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~BenchDir() { std::filesystem::remove_all(path_); }
  std::string PathOf(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

SheetRecord Sheet(int n) {
  SheetRecord r;
  r.printed_at = "2024-09-02 08:15:03";
  r.sheet_number = n % 1000;
  r.spec.kind = "whole";
  r.spec.operation = Operation::kAdd;
  r.parameters = "digits 3 2";
  r.spec.parameters.first_digits = 3;
  r.spec.parameters.second_digits = 2;
  r.spec.count = 24;
  r.spec.seed = static_cast<uint32_t>(n);
  r.origin = "make";
  r.destination = "pdf";
  r.received_by = "sheet-" + std::to_string(n % 1000) + "-whole-addition.pdf";
  r.finished = true;
  r.version = "2.3.0";
  r.sheet_sha256 = std::string(64, 'a');
  r.key_sha256 = std::string(64, 'b');
  return r;
}

// One more sheet into a journal the run has open already.
void BM_RecordOneSheet(benchmark::State& state) {
  BenchDir dir("drillsmith-journal-bench");
  SqliteJournal journal(dir.PathOf("journal.db"));
  journal.Record(Sheet(0));
  int n = 1;
  for (auto _ : state) journal.Record(Sheet(n++));
  if (!journal.Problem().empty()) state.SkipWithError(journal.Problem().c_str());
}
BENCHMARK(BM_RecordOneSheet)->Unit(benchmark::kMicrosecond);

// The first sheet of a run: the journal is opened, checked and written.
void BM_FirstSheetOfARun(benchmark::State& state) {
  BenchDir dir("drillsmith-journal-bench");
  const std::string path = dir.PathOf("journal.db");
  SqliteJournal(path).Record(Sheet(0));
  int n = 1;
  for (auto _ : state) {
    SqliteJournal journal(path);
    journal.Record(Sheet(n++));
    if (!journal.Problem().empty()) state.SkipWithError(journal.Problem().c_str());
  }
}
BENCHMARK(BM_FirstSheetOfARun)->Unit(benchmark::kMicrosecond);

// `sheets` on 100,000 records: open the journal, read them all, lay out
// the table.
void BM_ListAHundredThousandSheets(benchmark::State& state) {
  BenchDir dir("drillsmith-journal-bench");
  const std::string path = dir.PathOf("journal.db");
  {
    SqliteJournal journal(path);
    for (int n = 0; n < 100000; ++n) journal.Record(Sheet(n));
    if (!journal.Problem().empty()) state.SkipWithError(journal.Problem().c_str());
  }
  for (auto _ : state) {
    SqliteJournal journal(path);
    const std::string table = SheetsTable(journal.Find({}));
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_ListAHundredThousandSheets)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drillsmith
