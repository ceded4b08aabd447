#include "cli/commands.h"

#include <cstdio>

#include "cli/standard_output.h"
#include "platform/posix.h"
#include "platform/temporary_file.h"
#include "platform/terminal/terminal_signals.h"

namespace drillsmith::cli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> kCommands = {
      {"make", "make KIND OPERATION [options]", RunMakeCommand, CompleteMake},
      {"sheets", "sheets [--number N] [--since YYYY-MM-DD] [--kind KIND] [--csv]",
       RunSheetsCommand, CompleteSheets, /*prints=*/false},
      {"reprint", "reprint N [--id ID] [--key-only | --sheet-only] [--printer DEST]",
       RunReprintCommand, CompleteReprint},
  };
  return kCommands;
}

const Command* FindCommand(std::string_view name) {
  for (const Command& command : Commands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

namespace {

// The process's signals, installed once before anything runs: a failed
// write (a pipe without a reader, the file-size limit) is a fault, not the
// end; stop signals are noted and end the run in order, the finished
// sheets written; a second one, a crash or any other ending signal removes
// a half-written PDF first. The screens' terminal installs its own key
// handling when it takes the screen.
void InstallSignals(bool noting_stops) {
  posix::IgnoreWriteSignals();
  if (noting_stops) terminal::InstallSignalHandlers();
  InstallTemporaryFileCleanup();
}

}  // namespace

namespace {

int Run(const Args& args) {
  if (args.empty()) {
    InstallSignals(false);
    return RunScreens();
  }
  const std::string& first = args[0];
  if (const Command* command = FindCommand(first)) {
    if (command->prints) InstallSignals(true);
    return command->run(Args(args.begin() + 1, args.end()));
  }
  if (first == "--complete") return RunComplete(Args(args.begin() + 1, args.end()));
  if (args.size() == 1 && first == "--help") return RunHelp();
  if (args.size() == 1 && first == "--version") return RunVersion();
  if (args.size() > 1) {
    std::fputs("drillsmith: too many arguments\n", stderr);
  } else {
    std::fprintf(stderr, "drillsmith: unknown argument: %s\n", first.c_str());
  }
  std::fputs(UsageText().c_str(), stderr);
  return kExitUsage;
}

}  // namespace

int Dispatch(int argc, char** argv) {
  // Every command's output is checked to its close: a full disk or a
  // closed descriptor is a fault, not a silent success.
  return FinishStandardOutput(Run(Args(argv + 1, argv + argc)));
}

}  // namespace drillsmith::cli
