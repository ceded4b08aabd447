// SPDX-License-Identifier: MIT
// `drillsmith sheets`: the sheet journal as a table or as CSV.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/sheets_listing.h"
#include "cli/commands.h"
#include "cli/run_support.h"
#include "cli/standard_output.h"
#include "config/settings_file.h"
#include "kinds/kinds.h"
#include "platform/config_files.h"
#include "runtime/fault.h"

namespace drillsmith::cli {

int RunSheetsCommand(const Args& args) {
  const SheetsArgs parsed = ParseSheetsArguments(args, ShippedKinds());
  if (parsed.help) return RunSheetsHelp();
  if (!parsed.error.empty()) return UsageError("sheets", parsed.error);
  try {
    ConfigFileReader files;
    Settings settings = LoadSettings(files);
    ResolveJournal(settings, /*writing=*/false);
    const std::unique_ptr<SqliteJournal> journal = SettingsJournal(settings, "sheets");
    if (!journal) return kExitFault;
    // Streamed: the rows are read one at a time (the table's columns sized
    // first by the journal's longest values) and written in blocks, so a
    // journal of many school years costs no more memory than a few rows.
    std::string block;
    const auto put = [&block](const std::string& text) {
      block += text;
      if (block.size() >= 64 * 1024) {
        WriteStandardOutput(block);
        block.clear();
      }
    };
    size_t rows = 0;
    if (parsed.csv) {
      put(SheetsCsvHeader());
      journal->Each(parsed.query, [&](const SheetRecord& record) {
        put(SheetsCsvRow(record));
        ++rows;
      });
    } else {
      // The table shows no checksums: they are not read.
      SheetQuery listed = parsed.query;
      listed.listed_only = true;
      SheetsTableLayout layout;
      layout.Measure(journal->Longest(listed));
      put(layout.HeaderLine());
      journal->Each(listed, [&](const SheetRecord& record) {
        put(layout.Line(record));
        ++rows;
      });
    }
    WriteStandardOutput(block);
    const SheetQuery& q = parsed.query;
    if (rows == 0 && !q.number && !q.since && !q.until && !q.kind && !q.operation &&
        !q.class_name && !q.set && !q.id) {
      // An empty or missing journal: say which one was read, so that a run
      // from another directory is not taken for an empty term.
      struct stat info;
      const bool there = stat(settings.journal.c_str(), &info) == 0;
      std::fprintf(
          stderr, "drillsmith sheets: %s %s\n",
          there ? "the sheet journal holds no sheets yet:" : "there is no sheet journal yet at",
          settings.journal.c_str());
    }
  } catch (const RunFault& fault) {
    std::fprintf(stderr, "drillsmith: %s\n", fault.what());
    return kExitFault;
  }
  return kExitOk;
}

}  // namespace drillsmith::cli
