// SPDX-License-Identifier: MIT
// What the commands that print share: the run's sheet journal, how the
// exception that ended a run is reported, and the lines after the run.
#ifndef DRILLSMITH_CLI_RUN_SUPPORT_H_
#define DRILLSMITH_CLI_RUN_SUPPORT_H_

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/sheet_journaling.h"
#include "platform/journal/sqlite_journal.h"
#include "platform/printers/printed_sheet.h"
#include "runtime/services.h"
#include "runtime/settings.h"

namespace drillsmith::cli {

// How long a make or reprint run keeps the records of the sheets it has
// handed on back, to record them together: a run killed outright (not by
// Ctrl+C or a stop signal, which end it as usual) loses at most the records
// of that long. A screen job's sheet is recorded at once.
inline constexpr std::chrono::milliseconds kHoldRecordsFor{50};

// The run's sheet journal, when the settings keep one: it records each
// sheet `printed` reports as it is handed on. Made before the run's printer
// destination, so that it is still there when the destination hands on
// what it holds as the run ends. When it goes, the journal's problem, if
// any, is left in `problem` for the end of the run.
class RunJournal {
 public:
  RunJournal(const Settings& settings, std::string origin, PrintedSheets& printed,
             std::string& problem);
  ~RunJournal();
  RunJournal(const RunJournal&) = delete;
  RunJournal& operator=(const RunJournal&) = delete;

  // What the run prints to: `device`, seen by the journal.
  PrinterDevice& Around(PrinterDevice& device);
  SheetJournaling* Journaling() { return journaling_.get(); }
  // The journal, or null when the settings keep none.
  SheetJournal* Journal() { return journal_.get(); }
  // Records the sheets kept back (a run's sheets after the first are
  // recorded together, up to kHoldRecordsFor after the first of them): as
  // the run ends, and while its printer waits.
  void Flush();
  // "drillsmith: set 41 (30 sheets, class 5A) in sheet journal PATH" once
  // the run has recorded sheets; "" before. Flushes first.
  std::string SetLine(const std::string& class_name);

 private:
  PrintedSheets& printed_;
  std::string& problem_;
  std::string journal_path_;
  std::unique_ptr<SqliteJournal> journal_;
  std::unique_ptr<SheetJournaling> journaling_;
  std::unique_ptr<JournalingPrinter> tee_;
};

// How a run's printer waits for a printer that takes nothing: the records
// kept back are taken first, and a stop signal (`stopped`) ends the wait.
WaitOptions RunWaits(const std::function<bool()>& stopped, RunJournal& journal);

// Where each printed sheet went (standard output; a sheet that could not be
// saved on standard error), then the journal's problem and how the run
// ended; returns `status`.
// `set_line`, when given, follows the sheets' lines.
int ReportEnd(const PrintedSheets& printed, int status, const std::string& ending,
              const std::string& journal_problem = "", const std::string& set_line = "");

// How the exception that ended a run is reported: its exit status and the
// line on standard error.
std::pair<int, std::string> EndOf(std::exception_ptr error);

// The journal the settings keep, for the commands that read it; nullptr,
// with the message said, when they keep none.
std::unique_ptr<SqliteJournal> SettingsJournal(const Settings& settings, const char* command);

// Settles which sheet journal the run uses: the settings' choice, else
// the standard one (StandardJournalPath). A run that records (`writing`)
// has the state directory made for it when it is missing.
void ResolveJournal(Settings& settings, bool writing);

// Refuses (a RunFault "Bad file data" naming the settings file) a printer
// file or device that is one of the program's own files: the sheet
// journal, the site file or the settings file (the same file, by device
// and inode, whatever the name). Called before anything is printed: the
// stream written into one of them would destroy it.
void RefusePrinterOnOwnFiles(const Settings& settings);

// "drillsmith COMMAND: MESSAGE" and the pointer to --help, on standard
// error; returns kExitUsage.
int UsageError(const char* command, const std::string& message);

}  // namespace drillsmith::cli

#endif  // DRILLSMITH_CLI_RUN_SUPPORT_H_
