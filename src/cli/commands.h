// SPDX-License-Identifier: MIT
// The program's commands and the table main dispatches on.
//
// Each command is one entry: its name as typed after "drillsmith" (the
// screens' run has none), the line of the usage text that shows it, the
// function that runs it and the one that completes its words for the
// shell. A command's options, their checks and its help live with the
// command; main only hands argv to Dispatch.
#ifndef DRILLSMITH_CLI_COMMANDS_H_
#define DRILLSMITH_CLI_COMMANDS_H_

#include <string>
#include <string_view>
#include <vector>

namespace drillsmith::cli {

// Exit statuses, the same for every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFault = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitBreak = 130;

using Args = std::vector<std::string>;

struct Command {
  std::string_view name;   // "make", "sheets", "reprint", "forget"
  std::string_view usage;  // its line of the usage text, after "drillsmith "
  int (*run)(const Args& args);  // the words after the name
  // The words that may stand at words.back() (the word being typed, maybe
  // empty), `words` being those after the name; the shell keeps those that
  // start with what is typed.
  std::vector<std::string> (*complete)(const Args& words);
  // It prints sheets: a stop signal is noted and ends it in order, its
  // finished sheets written. A command that prints none (sheets, forget)
  // ends at once on a stop signal; a removal it had under way is rolled
  // back whole by SQLite.
  bool prints = true;
};

// The commands, in the order the usage text shows them.
const std::vector<Command>& Commands();

// The command named `name`, or null.
const Command* FindCommand(std::string_view name);

// Runs the program with its arguments and returns its exit status.
int Dispatch(int argc, char** argv);

// The commands' usage lines, each after "Usage: drillsmith " or its indent.
std::string UsageText();

// The screens' run (no command given) and the program's own options.
int RunScreens();
int RunHelp();
// Each command's own help (COMMAND --help), and the parts of --help they share.
int RunMakeHelp();
int RunSheetsHelp();
int RunReprintHelp();
int RunForgetHelp();
std::string SheetsHelpText();
std::string ReprintHelpText();
std::string ForgetHelpText();
int RunVersion();
// Prints the words that may complete `words` (those after "drillsmith",
// the last being typed), one per line.
int RunComplete(const Args& words);
std::vector<std::string> Completions(const Args& words);

// The commands' entries.
int RunMakeCommand(const Args& args);
std::vector<std::string> CompleteMake(const Args& words);
int RunSheetsCommand(const Args& args);
std::vector<std::string> CompleteSheets(const Args& words);
int RunReprintCommand(const Args& args);
std::vector<std::string> CompleteReprint(const Args& words);
int RunForgetCommand(const Args& args);
std::vector<std::string> CompleteForget(const Args& words);

}  // namespace drillsmith::cli

#endif  // DRILLSMITH_CLI_COMMANDS_H_
