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

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/services.h"
#include "runtime/settings.h"
#include "worksheet/kind_registry.h"
#include "runtime/operation.h"

namespace drillsmith {

struct MakeRequest {
  std::string kind;  // a registered kind's slug: "whole", "integer", ...
  Operation operation = Operation::kAdd;
  int first_digits = 0;
  int second_digits = 0;
  int places = 0;
  int max_denominator = 0;
  int max_numerator = 0;
  int count = 12;
  int copies = 1;
  std::optional<uint32_t> seed;
  bool key = false;
  std::optional<PrinterKind> printer;  // --printer; else the settings decide
  bool one_file_per_sheet = false;
  bool duplex = false;  // --duplex; else the settings decide
};

struct MakeParse {
  std::optional<MakeRequest> request;
  std::string error;  // when there is no request: what is wrong, naming the option
};

// The seeds make takes: 0 to kSeedCount - 1, the seeds a clock reading can
// give, so that every seed names a sheet of its own.
inline constexpr uint32_t kSeedCount = 1202241536;

// Sheet numbers run from 0 to 999 and no two sheets of one run share one,
// so a run makes at most this many copies.
inline constexpr int kSheetNumbers = 1000;
inline constexpr int kMaxCopies = kSheetNumbers;

// Parses the arguments that follow "make" and checks every value against
// the ranges of the kind's parameter form. Options a kind does not use are
// refused; those not given take the form's defaults, shown by MakeUsage.
// A value out of range is quoted as it was typed.
MakeParse ParseMakeArguments(const std::vector<std::string>& args, const KindRegistry& kinds);

// The usage text of the make command, with the ranges of `kinds`.
std::string MakeUsage(const KindRegistry& kinds);

// The seed a run started with `seed` tries as its `index`-th (0 for the
// first): consecutive values, kept within the seeds a clock reading can
// give, so that a job on the screen whose clock gives the same seed makes
// the same sheet. Copies take them in order, skipping a seed whose sheet
// number an earlier copy has.
uint32_t CopySeed(uint32_t seed, int index);

// The seed a run without --seed starts from: the one the clock gives now.
uint32_t SeedOfClockReading(double seconds_since_midnight);

// Makes the sheets of `request` on `printer`, each copy one print job,
// with the site banner read through `files`. Faults end it as they end a
// run on the screen (RunFault); when `stopped` says so (a stop signal came)
// it ends with BreakRequested before the next copy or at the next pause of
// the one being made.
void RunMake(const MakeRequest& request, const KindRegistry& kinds, const Settings& settings,
             FileReader& files, PrinterDevice& printer, uint32_t seed,
             const std::function<bool()>& stopped = {});

}  // namespace drillsmith

#endif  // DRILLSMITH_APP_MAKE_COMMAND_H_
