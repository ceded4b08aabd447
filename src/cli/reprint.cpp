// SPDX-License-Identifier: MIT
// `drillsmith reprint N`: a sheet of the journal made again from its
// record, checked, and printed where the settings (or --printer) say;
// journalled as a reprint.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/journal_commands.h"
#include "app/sheets_listing.h"
#include "cli/commands.h"
#include "cli/run_support.h"
#include "config/settings_file.h"
#include "kinds/kinds.h"
#include "platform/config_files.h"
#include "platform/printers/printer_destination.h"
#include "platform/printers/pupil_pdf.h"
#include "platform/process_signals.h"
#include "platform/sha256.h"
#include "runtime/fault.h"

namespace drillsmith::cli {

int RunReprintCommand(const Args& args) {
  const ReprintArgs parsed = ParseReprintArguments(args, ShippedKinds());
  if (parsed.help) return RunReprintHelp();
  if (!parsed.error.empty()) return UsageError("reprint", parsed.error);
  PrintedSheets printed;
  int status = kExitOk;
  std::string ending;
  std::string journal_problem;
  std::string journal_path;
  std::string set_line;
  try {
    ConfigFileReader files;
    Settings settings = LoadSettings(files);
    ResolveJournal(settings, /*writing=*/true);
    journal_path = settings.journal;
    if (parsed.printer) settings.printer = *parsed.printer;
    ReprintChoice choice;
    std::vector<SheetRecord> set;
    {
      // Read on a connection of its own, closed before the reprint is
      // recorded: the last connection to close, the recording one, then
      // folds its write-ahead log back into the journal file.
      const std::unique_ptr<SqliteJournal> journal = SettingsJournal(settings, "reprint");
      if (!journal) return kExitFault;
      if (parsed.set) {
        set = ChooseSet(parsed, *journal);
      } else {
        choice = ChooseRecord(parsed, *journal);
      }
    }
    const KindRegistry& kinds = ShippedKinds();
    // A pupil record is made again on the paper it was set on, so that its
    // bytes are the ones its checksums name; a destination that cannot
    // print pupil pages refuses them here, before anything is printed.
    const std::vector<SheetRecord> records = parsed.set ? set : std::vector{choice.record};
    const bool recorded_pupil = std::any_of(records.begin(), records.end(), RecordIsPupil);
    const bool printed_pupil =
        parsed.layout ? *parsed.layout == SheetLayout::kPupil : recorded_pupil;
    std::unique_ptr<PupilTypesetter> typesetter;
    if (printed_pupil) {
      if (const std::string problem = PupilDestinationProblem(settings.printer); !problem.empty()) {
        return UsageError("reprint", problem);
      }
    }
    if (printed_pupil || recorded_pupil) {
      RequirePupilFont();
      typesetter = MakePupilTypesetter(RecordedPaper(records.front(), PaperOf(settings)));
    }
    const std::function<bool()> stopped = [] { return process_signals::TakeStopSignal() != 0; };
    if (parsed.set) {
      RefusePrinterOnOwnFiles(settings);
      RunJournal run_journal(settings, "reprint", printed, journal_problem);
      const WaitOptions waits = RunWaits(stopped, run_journal);
      // The sheets in one document, as make prints a set; the keys in one
      // of their own.
      std::unique_ptr<PrinterDevice> printer_device = MakePrinterDestination(
          settings, printed, waits, parsed.key_only ? 1 : static_cast<int>(set.size()));
      try {
        PrintSetReprint(
            set, parsed, kinds, settings, files, run_journal.Around(*printer_device), Sha256Hex,
            [&run_journal](int64_t id) {
              if (run_journal.Journaling() != nullptr) run_journal.Journaling()->SetReprintOf(id);
            },
            stopped, typesetter.get());
      } catch (...) {
        printer_device.reset();
        set_line = run_journal.SetLine(set.front().class_name);
        throw;
      }
      // The documents are handed on, and their sheets recorded, as the
      // destination closes.
      printer_device.reset();
      set_line = run_journal.SetLine(set.front().class_name);
    } else {
      if (!choice.others.empty()) {
        std::vector<SheetRecord> all = {choice.record};
        all.insert(all.end(), choice.others.begin(), choice.others.end());
        std::fprintf(stderr,
                     "drillsmith reprint: sheet # %d was printed %zu times; this is the newest "
                     "(id %lld), --id ID picks another:\n%s",
                     parsed.number, all.size(), static_cast<long long>(choice.record.id),
                     SheetsTable(all).c_str());
      }
      // A reprint is for the class its sheet was made for.
      settings.class_name = choice.record.class_name;
      const RemadeSheet remade = RemakeChecked(choice.record, kinds, settings, files, Sha256Hex,
                                               typesetter.get(), parsed.layout);
      RefusePrinterOnOwnFiles(settings);
      RunJournal run_journal(settings, "reprint", printed, journal_problem);
      if (run_journal.Journaling() != nullptr)
        run_journal.Journaling()->SetReprintOf(choice.record.id);
      std::unique_ptr<PrinterDevice> printer_device =
          MakePrinterDestination(settings, printed, RunWaits(stopped, run_journal));
      PrintReprint(remade, parsed, settings, files, run_journal.Around(*printer_device), stopped);
    }
  } catch (const ReprintRefused& refused) {
    // A number or id the journal does not hold: which journal was read.
    const std::string which =
        refused.status == kExitUsage ? " (in the sheet journal " + journal_path + ")" : "";
    std::fprintf(stderr, "drillsmith reprint: %s%s\n", refused.message.c_str(), which.c_str());
    return refused.status;
  } catch (...) {
    std::tie(status, ending) = EndOf(std::current_exception());
  }
  return ReportEnd(printed, status, ending, journal_problem, set_line);
}

}  // namespace drillsmith::cli
