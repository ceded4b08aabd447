// SPDX-License-Identifier: MIT
// `drillsmith make`: worksheets from the command line, to the settings'
// destination or --printer's, one line per sheet on standard output.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "app/make_command.h"
#include "cli/commands.h"
#include "cli/run_support.h"
#include "config/settings_file.h"
#include "kinds/kinds.h"
#include "platform/config_files.h"
#include "platform/printers/printer_destination.h"
#include "platform/printers/pupil_pdf.h"
#include "platform/process_signals.h"
#include "platform/system_clock.h"
#include "pupil/page_plan.h"
#include "runtime/fault.h"
#include "worksheet/sheet_maker.h"

namespace drillsmith::cli {

int RunMakeCommand(const Args& args) {
  const KindRegistry& kinds = ShippedKinds();
  const MakeParse parse = ParseMakeArguments(args, kinds);
  if (parse.help) return RunMakeHelp();
  if (!parse.request) return UsageError("make", parse.error);
  MakeRequest request = *parse.request;
  PrintedSheets printed;
  int status = kExitOk;
  std::string ending;
  std::string journal_problem;
  std::string set_line;  // the set the run recorded
  std::string notice;    // the numbers the set had to take again
  // A stop signal (SIGINT, SIGTERM, SIGHUP, ...) ends the run as the break
  // key ends one on the screen: the sheets finished so far are written,
  // each with its line, the one in progress marked unfinished. One that
  // comes while the last file is written still ends the run as a break.
  bool stop_noted = false;
  try {
    ConfigFileReader files;
    Settings settings = LoadSettings(files);
    ResolveJournal(settings, /*writing=*/true);
    if (const std::string problem = AddSettingsRules(request, settings, kinds); !problem.empty()) {
      return UsageError("make", problem);
    }
    if (request.printer) settings.printer = *request.printer;
    if (request.duplex) settings.duplex = true;
    if (const std::string problem = OneFilePerSheetProblem(request, settings.printer);
        !problem.empty()) {
      return UsageError("make", problem);
    }
    settings.layout = LayoutOf(request, settings);
    if (const std::string problem = PupilOptionsProblem(request, settings.layout);
        !problem.empty()) {
      return UsageError("make", problem);
    }
    if (settings.layout.IsPupil()) {
      // Refused before anything is printed: the destination, the font and
      // the number of problems to a page.
      if (const std::string problem = PupilDestinationProblem(settings.printer);
          !problem.empty()) {
        return UsageError("make", problem);
      }
      RequirePupilFont();
      const std::string problem = PerPageProblem(request.spec, settings.layout.pupil,
                                                 PaperOf(settings),
                                                 request.per_page ? "--per-page" : "per_page");
      if (!problem.empty()) return UsageError("make", problem);
    }
    const int jobs_per_document = request.one_file_per_sheet ? 1 : request.copies;
    const std::function<bool()> stopped = [&stop_noted] {
      stop_noted = stop_noted || process_signals::TakeStopSignal() != 0;
      return stop_noted;
    };
    RefusePrinterOnOwnFiles(settings);
    RunJournal journal(settings, "make", printed, journal_problem);
    const WaitOptions waits = RunWaits(stopped, journal);
    std::unique_ptr<PrinterDevice> printer_device =
        MakePrinterDestination(settings, printed, waits, jobs_per_document);
    if (request.class_name) settings.class_name = *request.class_name;
    // Without --seed, the set passes over the numbers of the last days'
    // sheets; with it, the journal is not asked, so that the same command
    // gives the same sheets again. A journal that cannot be read draws the
    // numbers as if it held none, and the end of the run says why.
    NumberUses recent;
    bool recent_known = false;
    if (!request.seed_given && settings.fresh_days > 0 && journal.Journal() != nullptr) {
      try {
        for (const auto& [number, at] :
             journal.Journal()->LastPrinted(LocalDateDaysAgo(settings.fresh_days))) {
          recent[static_cast<size_t>(number)] = at;
        }
        recent_known = true;
      } catch (const RunFault&) {
      }
    }
    if (!request.seed_given) {
      SystemClock clock;
      request.spec.seed = SeedOfClockReading(clock.SecondsSinceMidnight());
    }
    try {
      const FreshNumbers fresh =
          RunMake(request, kinds, settings, files, journal.Around(*printer_device), stopped,
                  recent_known ? &recent : nullptr, settings.fresh_days);
      notice = FreshNumbersNotice(fresh, request.copies);
    } catch (...) {
      set_line = journal.SetLine(settings.class_name);
      throw;
    }
    set_line = journal.SetLine(settings.class_name);
  } catch (...) {
    std::tie(status, ending) = EndOf(std::current_exception());
  }
  if (status == kExitOk && (stop_noted || process_signals::TakeStopSignal() != 0)) {
    ending = "drillsmith: Break";
    status = kExitBreak;
  }
  if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
  return ReportEnd(printed, status, ending, journal_problem, set_line);
}

}  // namespace drillsmith::cli
