// `drillsmith sheets`: the sheet journal as a table or as CSV.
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
#include "platform/file_reader.h"
#include "runtime/fault.h"

namespace drillsmith::cli {

int RunSheetsCommand(const Args& args) {
  const SheetsArgs parsed = ParseSheetsArguments(args, ShippedKinds());
  if (parsed.help) return RunSheetsHelp();
  if (!parsed.error.empty()) return UsageError("sheets", parsed.error);
  try {
    SystemFileReader files;
    const Settings settings = LoadSettings(files);
    const std::unique_ptr<SqliteJournal> journal = SettingsJournal(settings, "sheets");
    if (!journal) return kExitFault;
    const std::vector<SheetRecord> records = journal->Find(parsed.query);
    const std::string text = parsed.csv ? SheetsCsv(records) : SheetsTable(records);
    WriteStandardOutput(text);
  } catch (const RunFault& fault) {
    std::fprintf(stderr, "drillsmith: %s\n", fault.what());
    return kExitFault;
  }
  return kExitOk;
}

}  // namespace drillsmith::cli
