// SPDX-License-Identifier: MIT
#include "cli/commands.h"

#include <cstdio>

#include "cli/standard_output.h"
#include "platform/process_signals.h"

namespace drillsmith::cli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> kCommands = {
      {"make", "make KIND OPERATION [options]", RunMakeCommand, CompleteMake},
      {"sheets",
       "sheets [--number N] [--since DATE] [--until DATE]\n"
       "                [--kind KIND] [--operation OP] [--class NAME] [--set ID] [--csv]",
       RunSheetsCommand, CompleteSheets, /*prints=*/false},
      {"reprint",
       "reprint N [--id ID] [--kind KIND] [--operation OP]\n"
       "                [--class NAME] [--key-only | --sheet-only] [--printer DEST]\n"
       "                [--layout LAYOUT]\n"
       "       drillsmith reprint --set ID [--key-only | --sheet-only] [--printer DEST]\n"
       "                [--layout LAYOUT]",
       RunReprintCommand, CompleteReprint},
      {"forget", "forget --before YYYY-MM-DD [--class NAME] [--dry-run]", RunForgetCommand,
       CompleteForget, /*prints=*/false},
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

int Run(const Args& args) {
  // The terminal notes stop signals while it has the screen.
  if (args.empty()) return RunScreens();
  const std::string& first = args[0];
  if (const Command* command = FindCommand(first)) {
    if (!command->prints) return command->run(Args(args.begin() + 1, args.end()));
    // Stop signals are noted and end the run in order, the finished sheets
    // written; a second one removes a half-written PDF and ends it at once.
    const process_signals::NotingStops noting;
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
  // One signal table for every command: a failed write (a pipe without a
  // reader, the file-size limit) is a fault, not the end; a crash, or a
  // stop signal nothing acts on, removes a half-written PDF and puts the
  // terminal back first.
  process_signals::InstallSignalTable();
  // Every command's output is checked to its close: a full disk or a
  // closed descriptor is a fault, not a silent success.
  return FinishStandardOutput(Run(Args(argv + 1, argv + argc)));
}

}  // namespace drillsmith::cli
