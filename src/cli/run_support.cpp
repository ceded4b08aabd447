// SPDX-License-Identifier: MIT
#include "cli/run_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "cli/commands.h"
#include "cli/standard_output.h"
#include "config/settings_file.h"
#include "config/site_file.h"
#include "platform/config_files.h"
#include "platform/posix.h"
#include "platform/process_signals.h"
#include "platform/sha256.h"
#include "platform/system_clock.h"
#include "runtime/class_name.h"
#include "runtime/fault.h"
#include "runtime/outside_text.h"

namespace drillsmith::cli {

// Carries a printing run from its settings to its exit status. A command settles the journal with
// ResolveJournal, checks the printer target with RefusePrinterOnOwnFiles, then builds a RunJournal
// and prints through the device Around returns. Sheets reported in the shared PrintedSheets list
// reach the journal through a listener. An exception that ends the run becomes a status and a line
// in EndOf, and ReportEnd writes the results once the RunJournal is gone. The list and the problem
// string are held by reference and must outlive it.
RunJournal::RunJournal(const Settings& settings, std::string origin, PrintedSheets& printed,
                       std::string& problem)
    : printed_(printed), problem_(problem) {
  // With no journal the pointers stay null. The other methods test for that, so callers can use
  // the object either way.
  if (settings.journal.empty()) return;
  journal_path_ = settings.journal;
  // A stop signal ends a wait for another run's lock at once; the run then
  // ends on it as it always does.
  journal_ =
      std::make_unique<SqliteJournal>(settings.journal, SqliteJournal::kDefaultBusyTimeout,
                                      [] { return process_signals::StopSignalNoted() != 0; });
  // Compared here because origin is moved from just below. "screen" gives a hold of zero, "make"
  // and "reprint" 50 ms.
  const std::chrono::steady_clock::duration hold =
      origin == "screen" ? std::chrono::steady_clock::duration{} : kHoldRecordsFor;
  journaling_ =
      std::make_unique<SheetJournaling>(JournalingServices{*journal_, Sha256Hex, LocalDateTimeText},
                                        settings.printer, std::move(origin), hold);
  // The listener captures this, so it must be removed before the object goes. The last argument is
  // true when the sheet has no failure text.
  printed_.SetListener([this](const PrintedSheet& sheet) {
    journaling_->Delivered(sheet.job, ReceivedBy(sheet), sheet.unfinished, sheet.failure.empty());
  });
}

void RunJournal::Flush() {
  if (journaling_) journaling_->Flush();
}

std::string RunJournal::SetLine(const std::string& class_name) {
  Flush();
  // Checked after the flush, since held records may be the first of the set; an id of 0 means
  // nothing was recorded.
  if (!journaling_ || journaling_->SetId() == 0) return "";
  const int sheets = journaling_->Recorded();
  return "drillsmith: set " + std::to_string(journaling_->SetId()) + " (" + std::to_string(sheets) +
         (sheets == 1 ? " sheet" : " sheets") + ClassSuffix(class_name) + ") in sheet journal " +
         ShownText(journal_path_);
}

// The listener goes first, so that no later report reaches a dead object. The problem is read
// last, because the flush itself may cause one.
RunJournal::~RunJournal() {
  printed_.SetListener(nullptr);
  Flush();
  if (journal_) problem_ = journal_->Problem();
}

WaitOptions RunWaits(const std::function<bool()>& stopped, RunJournal& journal) {
  WaitOptions waits;
  // The journal is captured by reference and must outlive the waits. Flushing before the throw
  // records the sheets already handed on even when the run breaks off.
  waits.while_waiting = [stopped, &journal] {
    journal.Flush();
    if (stopped()) throw BreakRequested();
  };
  return waits;
}

PrinterDevice& RunJournal::Around(PrinterDevice& device) {
  if (!journaling_) return device;
  // The wrapper belongs to this object, and a second call replaces it, so a reference from an
  // earlier call would dangle.
  tee_ = std::make_unique<JournalingPrinter>(device, *journaling_);
  return *tee_;
}

int ReportEnd(const PrintedSheets& printed, int status, const std::string& ending,
              const std::string& journal_problem, const std::string& set_line) {
  // Written past stdio: a stop signal that comes while a full pipe holds a
  // line back interrupts the write, and stdio would drop the line; WriteAll
  // writes it on.
  std::fflush(stderr);
  for (const PrintedSheet& sheet : printed) {
    if (sheet.failure.empty()) {
      WriteStandardOutput(SummaryLine(sheet) + "\n");
    } else {
      posix::WriteAll(STDERR_FILENO, SummaryLine(sheet) + "\n");
    }
  }
  if (!set_line.empty()) WriteStandardOutput(set_line + "\n");
  if (!journal_problem.empty()) {
    posix::WriteAll(STDERR_FILENO, "drillsmith: " + journal_problem + "\n");
  }
  if (!ending.empty()) posix::WriteAll(STDERR_FILENO, ending + "\n");
  // The status passes through unchanged: a journal problem is reported but does not alter it.
  return status;
}

std::pair<int, std::string> EndOf(std::exception_ptr error) {
  try {
    // Rethrowing lets the handlers sort the exception by type. The pointer must not be null, which
    // holds for callers that pass std::current_exception() from inside a handler.
    std::rethrow_exception(error);
  } catch (const RunFault& fault) {
    return {kExitFault, std::string("drillsmith: ") + fault.what()};
  } catch (const BreakRequested&) {
    return {kExitBreak, "drillsmith: Break"};
  } catch (const std::exception& other) {
    return {kExitFault, std::string("drillsmith: ") + other.what()};
  } catch (...) {
    return {kExitFault, "drillsmith: the run ended on an unknown failure"};
  }
}

std::unique_ptr<SqliteJournal> SettingsJournal(const Settings& settings, const char* command) {
  if (settings.journal.empty()) {
    std::fprintf(stderr,
                 "drillsmith %s: no sheet journal is kept (the settings file says journal = "
                 "false)\n",
                 command);
    return nullptr;
  }
  return std::make_unique<SqliteJournal>(settings.journal);
}

void ResolveJournal(Settings& settings, bool writing) {
  // A choice in the settings stands as it is, including an empty path for no journal.
  if (settings.journal_chosen) return;
  settings.journal = StandardJournalPath(std::string(Settings::kDefaultJournal));
  if (writing && settings.journal != Settings::kDefaultJournal)
    MakeJournalDirectory(settings.journal);
}

void RefusePrinterOnOwnFiles(const Settings& settings) {
  std::string setting, target;
  if (settings.printer == PrinterKind::kText) {
    setting = "printer_file", target = settings.printer_file;
  } else if (settings.printer == PrinterKind::kDevice) {
    setting = "printer_device", target = settings.printer_device;
  } else {
    return;
  }
  struct stat printer_file;
  // Needs the final printer and journal, so callers apply --printer and ResolveJournal first. stat
  // follows symbolic links, so a link to the journal is compared as the journal itself.
  if (stat(target.c_str(), &printer_file) != 0) return;  // made anew: none of them
  const std::pair<std::string, std::string> kOwnFiles[] = {
      {settings.journal, "the sheet journal"},
      {kSiteFileName, "the site file"},
      {kSettingsFileName, "the settings file"},
  };
  for (const auto& [path, what] : kOwnFiles) {
    struct stat own;
    // An empty path (no journal kept) or a file that is not there cannot be the printer's target,
    // so the next one is tried.
    if (path.empty() || stat(path.c_str(), &own) != 0) continue;
    if (own.st_dev == printer_file.st_dev && own.st_ino == printer_file.st_ino) {
      throw RunFault(kBadFileData, std::string(kSettingsFileName) + ": " + setting + " \"" +
                                       ShownText(target) + "\" is " + what + " (" +
                                       ShownText(path) + "); printing into it would destroy it");
    }
  }
}

int UsageError(const char* command, const std::string& message) {
  std::fprintf(stderr, "drillsmith %s: %s\n(drillsmith --help shows the options)\n", command,
               message.c_str());
  return kExitUsage;
}

}  // namespace drillsmith::cli
