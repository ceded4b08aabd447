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
    const std::vector<SheetRecord> records = journal->Find(parsed.query);
    const SheetQuery& q = parsed.query;
    if (records.empty() && !q.number && !q.since && !q.kind && !q.id) {
      // An empty or missing journal: say which one was read, so that a run
      // from another directory is not taken for an empty term.
      struct stat info;
      const bool there = stat(settings.journal.c_str(), &info) == 0;
      std::fprintf(stderr, "drillsmith sheets: %s %s\n",
                   there ? "the sheet journal holds no sheets yet:"
                         : "there is no sheet journal yet at",
                   settings.journal.c_str());
    }
    const std::string text = parsed.csv ? SheetsCsv(records) : SheetsTable(records);
    WriteStandardOutput(text);
  } catch (const RunFault& fault) {
    std::fprintf(stderr, "drillsmith: %s\n", fault.what());
    return kExitFault;
  }
  return kExitOk;
}

}  // namespace drillsmith::cli
