// SPDX-License-Identifier: MIT
// The program's own options: --help, --version, and the usage text the
// command table gives.
#include <cstdio>
#include <string>

#include "app/make_command.h"
#include "cli/commands.h"
#include "config/settings_file.h"
#include "kinds/kinds.h"
#include "platform/config_files.h"
#include "platform/printers/printer_destination.h"
#include "runtime/fault.h"
#include "runtime/settings.h"
#include "runtime/version.h"

namespace drillsmith::cli {

// Builds the text for the help and version options and prints it to standard output. The option
// lists for sheets, reprint and forget are built once and used twice: RunHelp joins them into the
// long page, and each command's own help page prints its list alone, so the two cannot differ.
// Usage lines come from the command table, and make's options from MakeUsage with the shipped
// kinds. The functions that print return kExitOk, and RunHelp alone also reads the settings, to
// say where a run started here would print.
std::string UsageText() {
  std::string text = "Usage: drillsmith [--help | --version]\n";
  for (const Command& command : Commands()) {
    // Seven spaces match the width of "Usage: ", so the program name lines up under the first
    // line's. A usage of "sheets [--csv]" would give the line "       drillsmith sheets [--csv]".
    text += "       drillsmith " + std::string(command.usage) + "\n";
  }
  return text;
}

// Holds no usage line, because RunSheetsHelp prints that from the command table first. The text
// reaches printf as an argument and not as the format, so a percent sign in it would need no
// doubling.
std::string SheetsHelpText() {
  return "drillsmith sheets lists the journal, newest first:\n"
         "  --number N              only sheet # N (#345 is 345)\n"
         "  --since YYYY-MM-DD      only sheets printed that day or later\n"
         "  --until YYYY-MM-DD      only sheets printed that day or before\n"
         "  --kind KIND             only sheets of that kind\n"
         "  --operation OP          only sheets of that operation\n"
         "  --class NAME            only sheets made for that class\n"
         "  --set ID                only the sheets of that set (a make run's sheets are\n"
         "                          one set, named by the id of its first record)\n"
         "  --csv                   CSV for a spreadsheet instead of the table\n";
}

// The printer words come from PrinterWordsText, so a change there reaches this page by itself. The
// other options are typed out here and must be kept in step with ParseReprintArguments by hand.
std::string ReprintHelpText() {
  return "drillsmith reprint N prints sheet # N again, with its answer key, the\n"
         "same bytes as before (the newest record of N unless --id chooses):\n"
         "  --id ID                 the record with this id (drillsmith sheets shows ids)\n"
         "  --kind KIND, --operation OP, --class NAME\n"
         "                          the newest record of N that has them\n"
         "  --set ID                every sheet of that set again, and their keys\n"
         "  --key-only              only the answer key\n"
         "  --sheet-only            only the sheet\n"
         "  --printer DEST          " +
         PrinterWordsText() + " [the settings file's]\n" +
         "  --layout LAYOUT         classic or pupil [the layout it was printed in]\n";
}

// This is the last text of RunHelp's long page, so its closing newline ends that part. The
// sentence on the destination then begins with a newline of its own, which makes the blank line
// between them.
std::string ForgetHelpText() {
  return "drillsmith forget removes old records from the journal, for good, and makes\n"
         "the file smaller; the records that stay keep their ids:\n"
         "  --before YYYY-MM-DD     the records printed before that day (needed)\n"
         "  --class NAME            only those of the class NAME\n"
         "  --dry-run               list and count them, change nothing\n";
}

// The std::string made from kVersion gives printf a terminated string and lives until the call has
// returned, so the pointer from c_str() stays valid.
int RunVersion() {
  std::printf(
      "drillsmith %s\n"
      "Copyright (C) 2026-2027 Drillsmith developers\n"
      "License: MIT (Expat); see /usr/share/doc/drillsmith/copyright.\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n",
      std::string(kVersion).c_str());
  return kExitOk;
}

// The page goes out in the order of the calls: usage lines, the screens' run, the commands, then
// the destination. The settings are read last, so a fault in them cannot keep back the text
// before.
int RunHelp() {
  // Written with fputs because the usage lines come from a table: as a printf format, a percent
  // sign in one would be taken for a conversion.
  std::fputs(UsageText().c_str(), stdout);
  // This literal is a format with one %s, so a percent sign added to the prose must be doubled.
  // The value filled in is the printer_file of a freshly made Settings, the built-in default,
  // whatever a settings file says.
  std::printf(
      "\n"
      "Drillsmith makes arithmetic practice worksheets: whole numbers, integers,\n"
      "decimals or fractions; add, subtract, multiply or divide. It prints each\n"
      "worksheet and shows its answer key on the screen.\n"
      "\n"
      "It runs full-screen in a terminal of at least 80 columns and 25 rows and\n"
      "reads the site file CDE.DAT from the current directory, else from\n"
      "~/.config/drillsmith or /etc/drillsmith (drillsmith.toml likewise).\n"
      "\n"
      "Keys:\n"
      "  Enter          leaves the title screen; ends a typed number\n"
      "  1 to 5         choose on the main menu and the operation bar\n"
      "                 (5 quits the menu, or goes back from a job)\n"
      "  digits         answer the prompts; Backspace edits a typed number\n"
      "  Space / Esc    print the worksheet / go back, at the printer prompt\n"
      "  any key        cuts a pause short\n"
      "  Ctrl+C         ends the run at once\n"
      "  Ctrl+Z         suspends it (fg takes it up again)\n"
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
      "Layouts: the classic page is the line printer's, exactly. layout = \"pupil\"\n"
      "(or make --layout pupil) sets the same problems for today's classroom, on\n"
      "the pdf and queue printers: real signs, long division drawn, room to\n"
      "work, the name line and \"Sheet N \u00b7 page i of n\" on every page, and the\n"
      "command that makes the sheet again in the footer. large_type = true\n"
      "(--large) sets larger type for young pupils, per_page = N (--per-page N)\n"
      "fewer problems to a page, mixed_numbers = true (--mixed-numbers) fraction\n"
      "answers as mixed numbers. It needs the font Andika (fonts-sil-andika).\n"
      "\n"
      "With NO_COLOR set (and not empty), the screens draw without colours.\n"
      "\n"
      "Exit status: 0 after Quit, 1 when a fault ends the run, 2 for a wrong\n"
      "argument, 130 after Ctrl+C.\n",
      Settings{}.printer_file.c_str());
  // Five %s take their arguments by position: make's usage, the default journal name, then the
  // sheets, reprint and forget texts. All five are plain C strings, so the compiler would accept
  // them in the wrong order; a paragraph that moves must take its argument along.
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
      "Without --seed, a set passes over the sheet numbers the journal holds\n"
      "from the last fresh_days days (a setting, 120 unless set; 0 for none), so\n"
      "that a number names one pupil's sheet across a term; when too few are\n"
      "free, it takes those printed longest ago and says so.\n"
      "\n"
      "Every printed sheet is recorded in the sheet journal, the SQLite file\n"
      "%s when the current directory has one, else\n"
      "~/.local/state/drillsmith/sheets.sqlite (the settings' journal names\n"
      "another; journal = false keeps none), so that it can be found and made\n"
      "again:\n"
      "\n"
      "%s"
      "\n"
      "%s"
      "\n"
      "%s",
      MakeUsage(ShippedKinds()).c_str(), std::string(Settings::kDefaultJournal).c_str(),
      SheetsHelpText().c_str(), ReprintHelpText().c_str(), ForgetHelpText().c_str());
  // Where a run started here would print.
  std::string here;
  // A RunFault from the settings becomes a sentence of the page instead of ending the help, so the
  // bug address still follows and the status stays kExitOk.
  try {
    ConfigFileReader files;
    // Uses the same LoadSettings as the runs themselves, so the answer holds for a run without a
    // --printer option. ResolveJournal is not called, so asking for help makes no journal
    // directory.
    here = "Started here, it prints " + DestinationText(LoadSettings(files)) + ".";
  } catch (const RunFault& fault) {
    here = "Started here, it would stop at once: " + std::string(fault.what());
  }
  // The sentence is made at run time from settings or a fault's text, so it is passed as an
  // argument and not as the format.
  std::printf("\n%s\n", here.c_str());
  std::printf("\nReport bugs to: %s\n", std::string(kBugReportAddress).c_str());
  return kExitOk;
}

// RunMakeCommand comes here as soon as its parser reports help, before the settings are loaded, so
// a faulty settings file does not get in the way.
int RunMakeHelp() {
  std::printf(
      "drillsmith make prints worksheets without the screens (no terminal needed).\n"
      "\n"
      "%s"
      "\n"
      "Options may be written --count=12, and shortened while they name one option\n"
      "(--cop 30); -- ends the options.\n"
      "\nReport bugs to: %s\n",
      MakeUsage(ShippedKinds()).c_str(), std::string(kBugReportAddress).c_str());
  return kExitOk;
}

// The result of FindCommand is dereferenced at once, so "sheets" must be a name in the command
// table; renaming the command there means renaming it here too.
int RunSheetsHelp() {
  std::printf("Usage: drillsmith %s\n\n%s\nReport bugs to: %s\n",
              std::string(FindCommand("sheets")->usage).c_str(), SheetsHelpText().c_str(),
              std::string(kBugReportAddress).c_str());
  return kExitOk;
}

// RunReprintCommand returns this before it opens the journal, so the page also shows when none is
// kept. The options end in a newline and the format adds another, which leaves a blank line before
// the bug address.
int RunReprintHelp() {
  std::printf("Usage: drillsmith %s\n\n%s\nReport bugs to: %s\n",
              std::string(FindCommand("reprint")->usage).c_str(), ReprintHelpText().c_str(),
              std::string(kBugReportAddress).c_str());
  return kExitOk;
}

// Laid out like the sheets and reprint pages, and like them it relies on the command table holding
// its name, here "forget".
int RunForgetHelp() {
  std::printf("Usage: drillsmith %s\n\n%s\nReport bugs to: %s\n",
              std::string(FindCommand("forget")->usage).c_str(), ForgetHelpText().c_str(),
              std::string(kBugReportAddress).c_str());
  return kExitOk;
}

}  // namespace drillsmith::cli
