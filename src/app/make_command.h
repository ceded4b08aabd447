// SPDX-License-Identifier: MIT
// `drillsmith make`: worksheets from the command line, without a terminal.
//
// A teacher who wants a different sheet for each pupil names the kind, the
// operation and the parameters once and gets as many sheets as asked for,
// each with its own sheet number and problems, and the answer keys on paper
// if asked. The sheets are made by the same kinds, draws and page frame as
// the jobs on the screen; only the questions are answered from the command
// line, the screen is a scratch one and the pauses cost nothing.
#ifndef DRILLSMITH_APP_MAKE_COMMAND_H_
#define DRILLSMITH_APP_MAKE_COMMAND_H_

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/operation.h"
#include "runtime/services.h"
#include "runtime/settings.h"
#include "runtime/sheet_journal.h"
#include "runtime/sheet_value.h"
#include "worksheet/job.h"
#include "worksheet/kind_registry.h"

namespace drillsmith {

// What make is asked for: the first copy's sheet, and how many copies,
// whether their keys are printed too, and where they go.
struct MakeRequest {
  SheetSpec spec;  // spec.seed: --seed's, or without it the clock's (seed_given false)
  bool seed_given = false;
  int copies = 1;
  bool key = false;
  std::optional<PrinterKind> printer;  // --printer; else the settings decide
  bool one_file_per_sheet = false;
  bool duplex = false;                    // --duplex; else the settings decide
  std::optional<std::string> class_name;  // --class; else the settings' class
  // --layout, --large, --per-page and --mixed-numbers; else the settings
  // decide.
  std::optional<SheetLayout> layout;
  bool large = false;
  std::optional<int> per_page;
  bool mixed_numbers = false;
};

// The layout `request` prints in: the settings' with the request's options
// over it.
LayoutChoice LayoutOf(const MakeRequest& request, const Settings& settings);

// "" unless `request` gives options of the pupil layout while `layout` is
// the classic one: then which.
std::string PupilOptionsProblem(const MakeRequest& request, const LayoutChoice& layout);

struct MakeParse {
  std::optional<MakeRequest> request;
  bool help = false;  // --help: the command's help is asked for, nothing else
  std::string error;  // when there is no request: what is wrong, naming the option
};

// A run makes at most one copy for each sheet number.
inline constexpr int kMaxCopies = kSheetNumbers;

// Parses the arguments that follow "make" (options as getopt_long reads
// them: "--count=12", unambiguous abbreviations, "--") and checks every value against
// the ranges of the kind's parameter form, and the rules given against the
// kind, the operation and the ranges (RulesProblem). Options a kind does not use are
// refused; those not given take the form's defaults, shown by MakeUsage.
// A value out of range is quoted as it was typed.
MakeParse ParseMakeArguments(const std::vector<std::string>& args, const KindRegistry& kinds);

// Adds to the request's rules those of the settings that its sheet's kind
// and operation take (the others are for other sheets). "" when the rules
// can then be drawn together; else why not: the settings' carrying
// against the command line's, or what RulesProblem finds.
std::string AddSettingsRules(MakeRequest& request, const Settings& settings,
                             const KindRegistry& kinds);

// "" unless --one-file-per-sheet is asked for a destination that takes one
// stream (text, device): then why it is refused. `printer` is the run's
// destination (--printer's, else the settings').
std::string OneFilePerSheetProblem(const MakeRequest& request, PrinterKind printer);

// The usage text of the make command, with the ranges of `kinds`.
std::string MakeUsage(const KindRegistry& kinds);

// When each sheet number was last printed within the days make keeps
// numbers fresh for (an empty LastPrint for a number not printed then).
using NumberUses = std::array<LastPrint, kSheetNumbers>;

// The numbers a set passes over because the journal holds them from the
// last days (NumberUses), and what became of them.
struct FreshNumbers {
  int days = 0;        // how far back the journal was asked
  int free = 0;        // numbers the journal did not hold from those days
  int reused = 0;      // copies that took numbers used then, the longest ago first
  std::string latest;  // the latest time one of those was printed before
};

// "" when every copy had a number free of the last days' sheets; else the
// line that says how many numbers were free and which the copies took.
std::string FreshNumbersNotice(const FreshNumbers& fresh, int copies);

// Makes the sheets of `request` on `printer` in the settings' layout (see
// LayoutOf), each copy one print job,
// with the site banner read through `files`. Copy k is drawn from the seed
// CopySeed(request.spec.seed, k), or a later one when its number is taken
// in the set, or, given `recent`, was printed in its days: when fewer
// numbers are free of those than the set needs, the copies left take the
// numbers printed longest ago. Returns what became of the recent numbers.
// Faults end it as they end a run on the screen (RunFault); when `stopped`
// says so (a stop signal came) it ends with BreakRequested before the next
// copy or at the next pause of the one being made.
FreshNumbers RunMake(const MakeRequest& request, const KindRegistry& kinds,
                     const Settings& settings, FileReader& files, PrinterDevice& printer,
                     const std::function<bool()>& stopped = {}, const NumberUses* recent = nullptr,
                     int recent_days = 0);

}  // namespace drillsmith

#endif  // DRILLSMITH_APP_MAKE_COMMAND_H_
