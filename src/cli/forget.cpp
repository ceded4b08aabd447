// SPDX-License-Identifier: MIT
// `drillsmith forget --before YYYY-MM-DD`: the records printed before that
// day taken out of the sheet journal (with --class, only that class's),
// or with --dry-run only listed.
#include <errno.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/forget_command.h"
#include "cli/commands.h"
#include "cli/run_support.h"
#include "cli/standard_output.h"
#include "config/settings_file.h"
#include "platform/config_files.h"
#include "runtime/fault.h"

namespace drillsmith::cli {

int RunForgetCommand(const Args& args) {
  const ForgetArgs parsed = ParseForgetArguments(args);
  if (parsed.help) return RunForgetHelp();
  if (!parsed.error.empty()) return UsageError("forget", parsed.error);
  try {
    ConfigFileReader files;
    Settings settings = LoadSettings(files);
    // A journal that is not there is not made, nor its directory.
    ResolveJournal(settings, /*writing=*/false);
    const std::unique_ptr<SqliteJournal> journal = SettingsJournal(settings, "forget");
    if (!journal) return kExitFault;
    // Looked at without following a link: a link to nothing is the
    // journal's to refuse.
    struct stat info;
    const bool there =
        lstat(settings.journal.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
    const std::string warning =
        ForgetRecords(parsed, *journal, journal->Name(), there,
                      [](const std::string& text) { WriteStandardOutput(text); });
    if (!warning.empty()) std::fprintf(stderr, "drillsmith forget: %s\n", warning.c_str());
    // What the journal has to say of itself (a rollback journal kept where
    // WAL cannot work).
    if (const std::string problem = journal->Problem(); !problem.empty()) {
      std::fprintf(stderr, "drillsmith: %s\n", problem.c_str());
    }
  } catch (const RunFault& fault) {
    std::fprintf(stderr, "drillsmith: %s\n", fault.what());
    return kExitFault;
  }
  return kExitOk;
}

}  // namespace drillsmith::cli
