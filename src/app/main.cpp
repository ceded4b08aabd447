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
#include <string_view>

#include "screens/settings_file.h"
#include "shell/context.h"
#include "shell/fault.h"
#include "shell/keyboard.h"
#include "app/main_flow.h"
#include "shell/printer.h"
#include "platform/file_reader.h"
#include "platform/printers/file_printer.h"
#include "shell/random.h"
#include "shell/screen_model.h"
#include "shell/settings.h"
#include "platform/system_clock.h"
#include "platform/terminal/terminal.h"

namespace drillsmith {
namespace {

constexpr int kExitFault = 1;
constexpr int kExitUsage = 2;
constexpr int kExitBreak = 130;

void PrintUsage(std::FILE* out) { std::fputs("Usage: drillsmith [--help | --version]\n", out); }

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
      "Printed worksheets are appended to the file %s in the current\n"
      "directory (unless the settings name another printer_file), as the\n"
      "byte stream a line printer receives. The answer key is never printed.\n"
      "\n"
      "Exit status: 0 after Quit, 1 when a fault ends the run, 2 for a wrong\n"
      "argument, 130 after Ctrl+C.\n",
      Settings{}.printer_file.c_str());
}

int RunInTerminal() {
  try {
    SystemFileReader files;
    Settings settings;
    settings = LoadSettings(files);
    ScreenModel screen;
    FilePrinter printer_device(settings.printer_file);
    SystemClock clock;
    SeededRandom random;
    Terminal terminal(screen);
    Keyboard keyboard(terminal);
    Printer printer(printer_device);
    Context ctx{screen, keyboard, printer, clock, random, settings, files, {}};
    RunProgram(ctx);
  } catch (const RunFault& fault) {
    // The terminal was restored while the exception left the try block.
    std::fprintf(stderr, "drillsmith: %s: %s\n", fault.name().c_str(), fault.concerns().c_str());
    return kExitFault;
  } catch (const BreakRequested&) {
    std::fputs("drillsmith: Break\n", stderr);
    return kExitBreak;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "drillsmith: %s\n", error.what());
    return kExitFault;
  } catch (...) {
    std::fputs("drillsmith: the run ended on an unknown failure\n", stderr);
    return kExitFault;
  }
  return 0;
}

int Main(int argc, char** argv) {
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
  // A printer file that is a pipe whose reader went away is a Device fault,
  // not a silent end of the program.
  signal(SIGPIPE, SIG_IGN);
  return RunInTerminal();
}

}  // namespace
}  // namespace drillsmith

int main(int argc, char** argv) { return drillsmith::Main(argc, argv); }
