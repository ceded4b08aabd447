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
#include <vector>

#include "app/main_flow.h"
#include "app/make_command.h"
#include "config/settings_file.h"
#include "kinds/kinds.h"
#include "platform/file_reader.h"
#include "platform/posix.h"
#include "platform/printers/printed_sheet.h"
#include "platform/printers/printer_destination.h"
#include "platform/system_clock.h"
#include "platform/temporary_file.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_signals.h"
#include "shell/context.h"
#include "shell/fault.h"
#include "shell/keyboard.h"
#include "shell/printer.h"
#include "shell/random.h"
#include "shell/screen_model.h"
#include "shell/settings.h"

namespace drillsmith {
namespace {

constexpr int kExitFault = 1;
constexpr int kExitUsage = 2;
constexpr int kExitBreak = 130;

void PrintUsage(std::FILE* out) {
  std::fputs("Usage: drillsmith [--help | --version]\n"
             "       drillsmith make KIND OPERATION [options]\n",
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
      "it too, on a page after its worksheet.\n"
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
      "The same command with the same --seed makes the same sheets again.\n",
      MakeUsage(ShippedKinds()).c_str());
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

// Where each printed sheet went (standard output; a sheet that could not be
// saved on standard error), then how the run ended; returns `status`.
int ReportEnd(const PrintedSheets& printed, int status, const std::string& ending) {
  // Written with WriteAll, not stdio: a stop signal that comes while the
  // lines go out interrupts the write (the handlers do not restart calls),
  // and stdio would drop the line instead of writing it again.
  std::fflush(stdout);
  std::fflush(stderr);
  for (const PrintedSheet& sheet : printed) {
    const int out = sheet.failure.empty() ? STDOUT_FILENO : STDERR_FILENO;
    posix::WriteAll(out, SummaryLine(sheet) + "\n");
  }
  if (!ending.empty()) posix::WriteAll(STDERR_FILENO, ending + "\n");
  return status;
}

// Runs the program. When the run ends, after the terminal is restored, one
// line per printed worksheet says on standard output where it went, and
// then a fault or break is reported on standard error.
int RunInTerminal() {
  PrintedSheets printed;
  int status = 0;
  std::string ending;  // the message on standard error, if any
  try {
    SystemFileReader files;
    Settings settings;
    settings = LoadSettings(files);
    Keyboard* keyboard_for_waits = nullptr;
    WaitOptions waits;
    waits.while_waiting = [&keyboard_for_waits] {
      if (keyboard_for_waits != nullptr) keyboard_for_waits->Collect();
    };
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
    Printer printer(*printer_device);
    Context ctx{screen, keyboard, printer, clock, random, settings, files, {}};
    RunProgram(ctx, ShippedKinds());
  } catch (const RunFault& fault) {
    // The terminal was restored while the exception left the try block.
    ending = std::string("drillsmith: ") + fault.what();
    status = kExitFault;
  } catch (const BreakRequested&) {
    ending = "drillsmith: Break";
    status = kExitBreak;
  } catch (const std::exception& error) {
    ending = std::string("drillsmith: ") + error.what();
    status = kExitFault;
  } catch (...) {
    ending = "drillsmith: the run ended on an unknown failure";
    status = kExitFault;
  }
  return ReportEnd(printed, status, ending);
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
      stop_noted = stop_noted || terminal::TakeStopSignal() != 0;
      return stop_noted;
    };
    WaitOptions waits;
    waits.while_waiting = [&stopped] {
      if (stopped()) throw BreakRequested();
    };
    std::unique_ptr<PrinterDevice> printer_device =
        MakePrinterDestination(settings, printed, waits, jobs_per_document);
    SystemClock clock;
    const uint32_t seed =
        request.seed.value_or(SeedOfClockReading(clock.SecondsSinceMidnight()));
    RunMake(request, kinds, settings, files, *printer_device, seed, stopped);
  } catch (const RunFault& fault) {
    ending = std::string("drillsmith: ") + fault.what();
    status = kExitFault;
  } catch (const BreakRequested&) {
    ending = "drillsmith: Break";
    status = kExitBreak;
  } catch (const std::exception& error) {
    ending = std::string("drillsmith: ") + error.what();
    status = kExitFault;
  }
  if (status == 0 && (stop_noted || terminal::TakeStopSignal() != 0)) {
    ending = "drillsmith: Break";
    status = kExitBreak;
  }
  return ReportEnd(printed, status, ending);
}

int Main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "make") {
    // A failed write (a pipe without a reader, the file-size limit) is a
    // fault, not the end. Stop signals are noted and end the run in order,
    // the finished sheets written; a second one, a crash or any other
    // ending signal removes a half-written PDF first.
    posix::IgnoreWriteSignals();
    terminal::InstallSignalHandlers();
    InstallTemporaryFileCleanup();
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
  // A printer file that is a pipe whose reader went away, or that reaches
  // the file-size limit, is a Device fault, not a silent end of the program
  // (also after the terminal is given back); a signal removes a half-written PDF.
  posix::IgnoreWriteSignals();
  InstallTemporaryFileCleanup();
  return RunInTerminal();
}

}  // namespace
}  // namespace drillsmith

int main(int argc, char** argv) { return drillsmith::Main(argc, argv); }
