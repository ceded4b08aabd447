// The entry point: answers --help and --version, makes sure it runs in a
// terminal, builds the real services once, runs the program and reports how
// the run ended. The terminal is always restored before anything is written
// to standard error.
//
// Exit status: 0 after Quit, 1 when a fault ends the run, 2 for a wrong
// argument, 130 after the break key (Ctrl+C) or a request to stop.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/main_flow.h"
#include "app/journal_commands.h"
#include "app/make_command.h"
#include "app/sheet_journaling.h"
#include "app/sheets_listing.h"
#include "config/settings_file.h"
#include "kinds/kinds.h"
#include "platform/file_reader.h"
#include "platform/journal/sqlite_journal.h"
#include "platform/posix.h"
#include "platform/sha256.h"
#include "platform/printers/printed_sheet.h"
#include "platform/printers/printer_destination.h"
#include "platform/process_signals.h"
#include "platform/system_clock.h"
#include "platform/terminal/terminal.h"
#include "runtime/context.h"
#include "runtime/fault.h"
#include "runtime/keyboard.h"
#include "runtime/printer.h"
#include "runtime/random.h"
#include "runtime/screen_model.h"
#include "runtime/settings.h"

namespace drillsmith {
namespace {

constexpr int kExitFault = 1;
constexpr int kExitUsage = 2;
constexpr int kExitBreak = 130;

void PrintUsage(std::FILE* out) {
  std::fputs("Usage: drillsmith [--help | --version]\n"
             "       drillsmith make KIND OPERATION [options]\n"
             "       drillsmith sheets [--number N] [--since YYYY-MM-DD] [--kind KIND] [--csv]\n"
             "       drillsmith reprint N [--id ID] [--key-only | --sheet-only] [--printer DEST]\n",
             out);
}

void PrintHelp() {
  PrintUsage(stdout);
  std::printf(
      "\n"
      "Drillsmith makes arithmetic practice worksheets: whole numbers, integers,\n"
      "decimals or fractions; add, subtract, multiply or divide. It prints each\n"
      "worksheet and shows its answer key on the screen.\n"
      "\n"
      "It runs full-screen in a terminal of at least 80 columns and 25 rows and\n"
      "reads the site file CDE.DAT in the current directory.\n"
      "\n"
      "Keys:\n"
      "  Enter          leaves the title screen; ends a typed number\n"
      "  1 to 5         choose on the main menu and the operation bar\n"
      "                 (5 quits the menu, or goes back from a job)\n"
      "  digits         answer the prompts; Backspace edits a typed number\n"
      "  Space / Esc    print the worksheet / go back, at the printer prompt\n"
      "  any key        cuts a pause short\n"
      "  Ctrl+C         ends the run at once\n"
      "\n"
      "Printing: each worksheet becomes a PDF file in the current directory,\n"
      "named after its sheet number, kind and operation (for example\n"
      "sheet-417-whole-addition.pdf); an existing file is never overwritten.\n"
      "The settings file drillsmith.toml can send the worksheets elsewhere:\n"
      "  printer = \"text\"    the line printer's byte stream, appended to\n"
      "                      printer_file (default %s)\n"
      "  printer = \"queue\"   each PDF to the print queue, with print_command\n"
      "                      (default lp)\n"
      "  printer = \"device\"  the byte stream to printer_device (a device file)\n"
      "When the run ends, one line per printed worksheet says where it went.\n"
      "The answer key shows on the screen; answer_key_on_printer = true prints\n"
      "it too, as a job (a PDF file) of its own after its worksheet.\n"
      "\n"
      "Exit status: 0 after Quit, 1 when a fault ends the run, 2 for a wrong\n"
      "argument, 130 after Ctrl+C.\n",
      Settings{}.printer_file.c_str());
  std::printf(
      "\n"
      "drillsmith make prints worksheets without the screens (no terminal needed),\n"
      "from the same problems and pages as the jobs on the screen:\n"
      "\n"
      "%s"
      "\n"
      "A class set of 30 different sheets with their answer keys, in one PDF:\n"
      "  drillsmith make whole add --digits 3 2 --count 24 --copies 30 --key\n"
      "The same command with the same --seed makes the same sheets again.\n"
      "\n"
      "Every printed sheet is recorded in the sheet journal, the SQLite file\n"
      "%s beside CDE.DAT (the settings' journal names another;\n"
      "journal = false keeps none), so that it can be found and made again:\n"
      "\n"
      "drillsmith sheets lists the journal, newest first:\n"
      "  --number N              only sheet # N\n"
      "  --since YYYY-MM-DD      only sheets printed that day or later\n"
      "  --kind KIND             only sheets of that kind\n"
      "  --csv                   CSV for a spreadsheet instead of the table\n"
      "\n"
      "drillsmith reprint N prints sheet # N again, with its answer key, the\n"
      "same bytes as before (the newest record of N unless --id chooses):\n"
      "  --id ID                 the record with this id (drillsmith sheets shows ids)\n"
      "  --key-only              only the answer key\n"
      "  --sheet-only            only the sheet\n"
      "  --printer DEST          pdf, text, queue or device [the settings file's]\n",
      MakeUsage(ShippedKinds()).c_str(), std::string(Settings::kDefaultJournal).c_str());
  // Where a run started here would print.
  std::string here;
  try {
    SystemFileReader files;
    here = "Started here, it prints " + DestinationText(LoadSettings(files)) + ".";
  } catch (const RunFault& fault) {
    here = "Started here, it would stop at once: " + std::string(fault.what());
  }
  std::printf("\n%s\n", here.c_str());
}

// While the keyboard exists, a printer that waits lets it collect keys, so
// that the break key and stop signals end the run during the wait.
class KeysWhileWaiting {
 public:
  KeysWhileWaiting(Keyboard*& target, Keyboard& keyboard) : target_(target) { target_ = &keyboard; }
  ~KeysWhileWaiting() { target_ = nullptr; }
  KeysWhileWaiting(const KeysWhileWaiting&) = delete;
  KeysWhileWaiting& operator=(const KeysWhileWaiting&) = delete;

 private:
  Keyboard*& target_;
};

// The run's sheet journal, when the settings keep one: it records each
// sheet `printed` reports as it is handed on. Made before the run's printer
// destination, so that it is still there when the destination hands on
// what it holds as the run ends. When it goes, the journal's problem, if
// any, is left in `problem` for the end of the run.
class RunJournal {
 public:
  RunJournal(const Settings& settings, const KindRegistry& kinds, FileReader& files,
             std::string origin, PrintedSheets& printed, std::string& problem)
      : printed_(printed), problem_(problem) {
    if (settings.journal.empty()) return;
    journal_ = std::make_unique<SqliteJournal>(settings.journal);
    journaling_ = std::make_unique<SheetJournaling>(
        JournalingServices{*journal_, Sha256Hex, LocalDateTimeText}, kinds, settings, files,
        std::move(origin));
    printed_.SetListener([this](const PrintedSheet& sheet) {
      journaling_->Delivered(sheet.job, ReceivedBy(sheet), sheet.unfinished,
                             sheet.failure.empty());
    });
  }
  ~RunJournal() {
    printed_.SetListener(nullptr);
    if (journal_) problem_ = journal_->Problem();
  }
  RunJournal(const RunJournal&) = delete;
  RunJournal& operator=(const RunJournal&) = delete;

  // What the run prints to: `device`, seen by the journal.
  PrinterDevice& Around(PrinterDevice& device) {
    if (!journaling_) return device;
    tee_ = std::make_unique<JournalingPrinter>(device, *journaling_);
    return *tee_;
  }
  SheetJournaling* Journaling() { return journaling_.get(); }

 private:
  PrintedSheets& printed_;
  std::string& problem_;
  std::unique_ptr<SqliteJournal> journal_;
  std::unique_ptr<SheetJournaling> journaling_;
  std::unique_ptr<JournalingPrinter> tee_;
};

// Where each printed sheet went (standard output; a sheet that could not be
// saved on standard error), then the journal's problem and how the run
// ended; returns `status`.
int ReportEnd(const PrintedSheets& printed, int status, const std::string& ending,
              const std::string& journal_problem = "") {
  // Written past stdio: a stop signal that comes while a full pipe holds a
  // line back interrupts the write, and stdio would drop the line; WriteAll
  // writes it on.
  std::fflush(stdout);
  std::fflush(stderr);
  for (const PrintedSheet& sheet : printed) {
    posix::WriteAll(sheet.failure.empty() ? STDOUT_FILENO : STDERR_FILENO,
                    SummaryLine(sheet) + "\n");
  }
  if (!journal_problem.empty()) {
    posix::WriteAll(STDERR_FILENO, "drillsmith: " + journal_problem + "\n");
  }
  if (!ending.empty()) posix::WriteAll(STDERR_FILENO, ending + "\n");
  return status;
}

// How the exception that ended a run is reported: its exit status and the
// line on standard error.
std::pair<int, std::string> EndOf(std::exception_ptr error) {
  try {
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

// Runs the program. When the run ends, after the terminal is restored, one
// line per printed worksheet says on standard output where it went, and
// then a fault or break is reported on standard error.
int RunInTerminal() {
  PrintedSheets printed;
  int status = 0;
  std::string ending;  // the message on standard error, if any
  std::string journal_problem;
  try {
    SystemFileReader files;
    Settings settings;
    settings = LoadSettings(files);
    Keyboard* keyboard_for_waits = nullptr;
    WaitOptions waits;
    waits.while_waiting = [&keyboard_for_waits] {
      if (keyboard_for_waits != nullptr) keyboard_for_waits->Collect();
    };
    RunJournal journal(settings, ShippedKinds(), files, "screen", printed, journal_problem);
    // Made before the terminal, so destroyed after it: a job cut short is
    // finished once the terminal has been given back.
    std::unique_ptr<PrinterDevice> printer_device =
        MakePrinterDestination(settings, printed, waits);
    ScreenModel screen;
    SystemClock clock;
    SeededRandom random;
    Terminal terminal(screen);
    Keyboard keyboard(terminal);
    KeysWhileWaiting keys_while_waiting(keyboard_for_waits, keyboard);
    Printer printer(journal.Around(*printer_device));
    Context ctx{screen, keyboard, printer, clock, random, settings, files, {}};
    RunProgram(ctx, ShippedKinds());
  } catch (...) {
    // The terminal was restored while the exception left the try block.
    std::tie(status, ending) = EndOf(std::current_exception());
  }
  return ReportEnd(printed, status, ending, journal_problem);
}

// The make command: the sheets to the printer destination of the settings
// file (or of --printer), one line per sheet on standard output.
int RunMakeCommand(const std::vector<std::string>& args) {
  const KindRegistry& kinds = ShippedKinds();
  const MakeParse parse = ParseMakeArguments(args, kinds);
  if (!parse.request) {
    std::fprintf(stderr, "drillsmith make: %s\n(drillsmith --help shows the options)\n",
                 parse.error.c_str());
    return kExitUsage;
  }
  const MakeRequest& request = *parse.request;
  PrintedSheets printed;
  int status = 0;
  std::string ending;
  std::string journal_problem;
  // A stop signal (SIGINT, SIGTERM, SIGHUP, ...) ends the run as the break
  // key ends one on the screen: the sheets finished so far are written,
  // each with its line, the one in progress marked unfinished. One that
  // comes while the last file is written still ends the run as a break.
  bool stop_noted = false;
  try {
    SystemFileReader files;
    Settings settings = LoadSettings(files);
    if (request.printer) settings.printer = *request.printer;
    if (request.duplex) settings.duplex = true;
    if (request.one_file_per_sheet &&
        (settings.printer == PrinterKind::kText || settings.printer == PrinterKind::kDevice)) {
      std::fputs(
          "drillsmith make: --one-file-per-sheet is for the pdf printer only (the settings "
          "file's printer takes one stream)\n(drillsmith --help shows the options)\n",
          stderr);
      return kExitUsage;
    }
    const int jobs_per_document = request.one_file_per_sheet ? 1 : request.copies;
    const std::function<bool()> stopped = [&stop_noted] {
      stop_noted = stop_noted || process_signals::TakeStopSignal() != 0;
      return stop_noted;
    };
    WaitOptions waits;
    waits.while_waiting = [&stopped] {
      if (stopped()) throw BreakRequested();
    };
    RunJournal journal(settings, kinds, files, "make", printed, journal_problem);
    std::unique_ptr<PrinterDevice> printer_device =
        MakePrinterDestination(settings, printed, waits, jobs_per_document);
    SystemClock clock;
    const uint32_t seed =
        request.seed.value_or(SeedOfClockReading(clock.SecondsSinceMidnight()));
    RunMake(request, kinds, settings, files, journal.Around(*printer_device), seed, stopped);
  } catch (...) {
    std::tie(status, ending) = EndOf(std::current_exception());
  }
  if (status == 0 && (stop_noted || process_signals::TakeStopSignal() != 0)) {
    ending = "drillsmith: Break";
    status = kExitBreak;
  }
  return ReportEnd(printed, status, ending, journal_problem);
}

// The journal the settings keep, for the commands that read it; nullptr,
// with the message said, when they keep none.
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

// drillsmith sheets: the journal as a table or as CSV on standard output.
int RunSheetsCommand(const std::vector<std::string>& args) {
  const SheetsArgs parsed = ParseSheetsArguments(args, ShippedKinds());
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "drillsmith sheets: %s\n(drillsmith --help shows the options)\n",
                 parsed.error.c_str());
    return kExitUsage;
  }
  try {
    SystemFileReader files;
    const Settings settings = LoadSettings(files);
    const std::unique_ptr<SqliteJournal> journal = SettingsJournal(settings, "sheets");
    if (!journal) return kExitFault;
    const std::vector<SheetRecord> records = journal->Find(parsed.query);
    const std::string text = parsed.csv ? SheetsCsv(records) : SheetsTable(records);
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0) {
      std::fputs("drillsmith sheets: standard output could not be written\n", stderr);
      return kExitFault;
    }
  } catch (const RunFault& fault) {
    std::fprintf(stderr, "drillsmith: %s\n", fault.what());
    return kExitFault;
  }
  return 0;
}

// drillsmith reprint N: the sheet made again from its record, checked, and
// printed where the settings (or --printer) say; journalled as a reprint.
int RunReprintCommand(const std::vector<std::string>& args) {
  const ReprintArgs parsed = ParseReprintArguments(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "drillsmith reprint: %s\n(drillsmith --help shows the options)\n",
                 parsed.error.c_str());
    return kExitUsage;
  }
  PrintedSheets printed;
  int status = 0;
  std::string ending;
  std::string journal_problem;
  try {
    SystemFileReader files;
    Settings settings = LoadSettings(files);
    if (parsed.printer) settings.printer = *parsed.printer;
    ReprintChoice choice;
    {
      // Read on a connection of its own, closed before the reprint is
      // recorded: the last connection to close, the recording one, then
      // folds its write-ahead log back into the journal file.
      const std::unique_ptr<SqliteJournal> journal = SettingsJournal(settings, "reprint");
      if (!journal) return kExitFault;
      choice = ChooseRecord(parsed, *journal);
    }
    if (!choice.others.empty()) {
      std::vector<SheetRecord> all = {choice.record};
      all.insert(all.end(), choice.others.begin(), choice.others.end());
      std::fprintf(stderr,
                   "drillsmith reprint: sheet # %d was printed %zu times; this is the newest "
                   "(id %lld), --id ID picks another:\n%s",
                   parsed.number, all.size(), static_cast<long long>(choice.record.id),
                   SheetsTable(all).c_str());
    }
    const KindRegistry& kinds = ShippedKinds();
    const RemadeSheet remade = RemakeChecked(choice.record, kinds, settings, files, Sha256Hex);
    const std::function<bool()> stopped = [] { return process_signals::TakeStopSignal() != 0; };
    WaitOptions waits;
    waits.while_waiting = [&stopped] {
      if (stopped()) throw BreakRequested();
    };
    RunJournal run_journal(settings, kinds, files, "reprint", printed, journal_problem);
    if (run_journal.Journaling() != nullptr) run_journal.Journaling()->SetReprintOf(choice.record.id);
    std::unique_ptr<PrinterDevice> printer_device =
        MakePrinterDestination(settings, printed, waits);
    PrintReprint(remade, parsed, run_journal.Around(*printer_device));
  } catch (const ReprintRefused& refused) {
    std::fprintf(stderr, "drillsmith reprint: %s\n", refused.message.c_str());
    return refused.status;
  } catch (...) {
    std::tie(status, ending) = EndOf(std::current_exception());
  }
  return ReportEnd(printed, status, ending, journal_problem);
}

int Main(int argc, char** argv) {
  // One signal table for every command: a failed write (a pipe without a
  // reader, the file-size limit) is a fault, not the end; a crash, or a
  // stop signal nothing acts on, removes a half-written PDF and puts the
  // terminal back first.
  process_signals::InstallSignalTable();
  if (argc > 1 && std::string_view(argv[1]) == "sheets") {
    return RunSheetsCommand(std::vector<std::string>(argv + 2, argv + argc));
  }
  if (argc > 1 && std::string_view(argv[1]) == "reprint") {
    // Stop signals are noted and end a wait for the printer; a second one
    // ends the run at once.
    const process_signals::NotingStops noting;
    return RunReprintCommand(std::vector<std::string>(argv + 2, argv + argc));
  }
  if (argc > 1 && std::string_view(argv[1]) == "make") {
    // Stop signals are noted and end the run in order, the finished sheets
    // written; a second one removes a half-written PDF and ends it at once.
    const process_signals::NotingStops noting;
    return RunMakeCommand(std::vector<std::string>(argv + 2, argv + argc));
  }
  if (argc > 1) {
    const std::string_view argument = argv[1];
    if (argc == 2 && argument == "--help") {
      PrintHelp();
      return 0;
    }
    if (argc == 2 && argument == "--version") {
      std::printf("drillsmith %s\n", DRILLSMITH_VERSION);
      return 0;
    }
    if (argc > 2) {
      std::fputs("drillsmith: too many arguments\n", stderr);
    } else {
      std::fprintf(stderr, "drillsmith: unknown argument: %s\n", argv[1]);
    }
    PrintUsage(stderr);
    return kExitUsage;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs(
        "drillsmith needs a terminal (standard input and output must be a terminal); "
        "try drillsmith --help\n",
        stderr);
    return kExitFault;
  }
  // The terminal notes stop signals while it is taken over.
  return RunInTerminal();
}

}  // namespace
}  // namespace drillsmith

int main(int argc, char** argv) { return drillsmith::Main(argc, argv); }
