// SPDX-License-Identifier: MIT
// The screens' run: `drillsmith` with no command, in a terminal.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "app/main_flow.h"
#include "cli/commands.h"
#include "cli/run_support.h"
#include "config/settings_file.h"
#include "config/site_file.h"
#include "kinds/kinds.h"
#include "platform/config_files.h"
#include "platform/printers/printer_destination.h"
#include "platform/printers/pupil_pdf.h"
#include "platform/system_clock.h"
#include "platform/terminal/terminal.h"
#include "runtime/context.h"
#include "runtime/keyboard.h"
#include "runtime/printer.h"
#include "runtime/random.h"
#include "runtime/screen_model.h"
#include "worksheet/sheet_maker.h"

namespace drillsmith::cli {
namespace {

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

// The printer as the screens use it: every call is made under a suspension
// hold, so a Ctrl+Z read while a printer takes nothing (the keyboard is
// read then) stops the program only once the call is over, never in the
// middle of a page being written.
class PrinterWithoutSuspension : public PrinterDevice {
 public:
  PrinterWithoutSuspension(PrinterDevice& printer, Terminal& terminal)
      : printer_(printer), terminal_(terminal) {}

  void BeginJob(const PrintJob& job) override {
    const Terminal::SuspensionHold hold(terminal_);
    printer_.BeginJob(job);
  }
  void BeginSheet(const PrintJob& job, const std::shared_ptr<const MadeStreams>& made) override {
    const Terminal::SuspensionHold hold(terminal_);
    printer_.BeginSheet(job, made);
  }
  void Write(std::string_view bytes) override {
    const Terminal::SuspensionHold hold(terminal_);
    printer_.Write(bytes);
  }
  void SheetComplete() override {
    const Terminal::SuspensionHold hold(terminal_);
    printer_.SheetComplete();
  }
  PupilTypesetter* Typesetter() override { return printer_.Typesetter(); }
  void EndJob() override {
    const Terminal::SuspensionHold hold(terminal_);
    printer_.EndJob();
  }

 private:
  PrinterDevice& printer_;
  Terminal& terminal_;
};

}  // namespace

// Runs the program. When the run ends, after the terminal is restored, one
// line per printed worksheet says on standard output where it went, and
// then a fault or break is reported on standard error.
int RunScreens() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs(
        "drillsmith needs a terminal (standard input and output must be a terminal); "
        "try drillsmith --help\n",
        stderr);
    return kExitFault;
  }
  PrintedSheets printed;
  int status = kExitOk;
  std::string ending;  // the message on standard error, if any
  std::string journal_problem;
  try {
    ConfigFileReader files;
    Settings settings = LoadSettings(files);
    ResolveJournal(settings, /*writing=*/true);
    // The screens' jobs print in the settings' layout: one the destination
    // cannot print, or whose font is missing, is refused before the
    // terminal is taken.
    if (settings.layout.IsPupil()) {
      if (const std::string problem = PupilDestinationProblem(settings.printer);
          !problem.empty()) {
        std::fprintf(stderr, "drillsmith: %s: %s\n", kSettingsFileName, problem.c_str());
        return kExitFault;
      }
      RequirePupilFont();
    }
    // Read before the terminal is taken, so that its faults show on the
    // terminal as it is.
    const SiteFields site = ReadSiteFile(files, kSiteFileName);
    Keyboard* keyboard_for_waits = nullptr;
    WaitOptions waits;
    waits.while_waiting = [&keyboard_for_waits] {
      if (keyboard_for_waits != nullptr) keyboard_for_waits->Collect();
    };
    RefusePrinterOnOwnFiles(settings);
    RunJournal journal(settings, "screen", printed, journal_problem);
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
    PrinterWithoutSuspension printer_device_held(journal.Around(*printer_device), terminal);
    Printer printer(printer_device_held);
    Context ctx{screen, keyboard, printer, clock, random, settings, files, {}};
    RunProgram(ctx, ShippedKinds(), site);
  } catch (...) {
    // The terminal was restored while the exception left the try block.
    std::tie(status, ending) = EndOf(std::current_exception());
  }
  return ReportEnd(printed, status, ending, journal_problem);
}

}  // namespace drillsmith::cli
