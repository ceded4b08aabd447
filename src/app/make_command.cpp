#include "app/make_command.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include "app/main_flow.h"
#include "kinds/decimal/decimal_job.h"
#include "kinds/fraction/fraction_job.h"
#include "kinds/integer/integer_job.h"
#include "kinds/whole/whole_job.h"
#include "screens/site_file.h"
#include "screens/title_screen.h"
#include "shell/context.h"
#include "shell/keyboard.h"
#include "shell/printer.h"
#include "shell/random.h"
#include "shell/screen_model.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

using KindFactory = std::unique_ptr<WorksheetKind> (*)();

const std::map<std::string, KindFactory>& Kinds() {
  static const std::map<std::string, KindFactory> kKinds = {
      {"whole", MakeWholeNumberKind},
      {"integer", MakeIntegerKind},
      {"decimal", MakeDecimalKind},
      {"fraction", MakeFractionKind},
  };
  return kKinds;
}

const std::map<std::string, int16_t>& Operations() {
  static const std::map<std::string, int16_t> kOperations = {
      {"add", kAdd}, {"subtract", kSubtract}, {"multiply", kMultiply}, {"divide", kDivide}};
  return kOperations;
}

// The largest bit pattern of a clock reading (86400.0f): seeds stay below it.
constexpr uint32_t kSeedLimit = std::bit_cast<uint32_t>(86400.0f);

// Keys never come in a run without a terminal; pauses end at once.
class NoKeys : public KeySource {
 public:
  bool Wait(double seconds, std::deque<uint8_t>&) override {
    if (seconds < 0) throw std::logic_error("a run without a terminal waited for a key");
    return false;
  }
};

// A clock whose reading gives the seed wanted: SeedFromClock takes the bit
// pattern of the reading as a single.
class SeedClock : public Clock {
 public:
  void SetSeed(uint32_t seed) { reading_ = std::bit_cast<float>(seed); }
  double SecondsSinceMidnight() override { return reading_; }

 private:
  float reading_ = 0;
};

// Reads the value of option `name` at args[*i + 1] as a whole number.
bool ReadWhole(const std::vector<std::string>& args, size_t* i, const std::string& name,
               int64_t* value, std::string* error) {
  if (*i + 1 >= args.size() || args[*i + 1].rfind("--", 0) == 0) {
    *error = name + " needs a value";
    return false;
  }
  const std::string& text = args[++*i];
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    *error = name + " needs a whole number (got \"" + text + "\")";
    return false;
  }
  return true;
}

std::string Range(int64_t low, int64_t high) {
  return std::to_string(low) + " to " + std::to_string(high);
}

bool InRange(const std::string& what, int64_t value, int64_t low, int64_t high,
             std::string* error) {
  if (value >= low && value <= high) return true;
  *error = what + " must be " + Range(low, high) + " (got " + std::to_string(value) + ")";
  return false;
}

// Checks the parameters against the ranges of the kind's parameter screen.
bool CheckParameters(MakeRequest& r, bool digits_given, bool places_given, bool maxima_given,
                     std::string* error) {
  const bool digits_kind = r.kind != "fraction";
  if (digits_kind && maxima_given) {
    *error = "--max-denominator and --max-numerator are for fraction sheets only";
    return false;
  }
  if (!digits_kind && digits_given) {
    *error = "--digits is not for fraction sheets (they take --max-denominator and --max-numerator)";
    return false;
  }
  if (r.kind != "decimal" && places_given) {
    *error = "--places is for decimal sheets only";
    return false;
  }
  if (r.kind == "fraction") {
    return InRange("--max-denominator", r.max_denominator, 10, 50, error) &&
           InRange("--max-numerator (at most the maximum denominator)", r.max_numerator, 10,
                   r.max_denominator, error);
  }
  if (r.kind == "decimal" && !InRange("--places", r.places, 1, 3, error)) return false;
  const int min_first = r.kind == "integer" ? 1 : 2;
  const int max_first = r.kind == "decimal" && r.places == 3 ? 3 : 4;
  std::string first_what = "--digits: the first number's digits";
  if (r.kind == "decimal" && r.places == 3) first_what += " (with 3 decimal places)";
  return InRange(first_what, r.first_digits, min_first, max_first, error) &&
         InRange("--digits: the second number's digits (at most the first's)", r.second_digits, 1,
                 r.first_digits, error);
}

}  // namespace

uint32_t CopySeed(uint32_t seed, int copy) {
  return static_cast<uint32_t>((static_cast<uint64_t>(seed) + static_cast<uint64_t>(copy)) %
                               kSeedLimit);
}

uint32_t SeedOfClockReading(double seconds_since_midnight) {
  return std::bit_cast<uint32_t>(static_cast<float>(seconds_since_midnight)) % kSeedLimit;
}

std::string MakeUsage() {
  return "Usage: drillsmith make KIND OPERATION [options]\n"
         "  KIND       whole, integer, decimal or fraction\n"
         "  OPERATION  add, subtract, multiply or divide\n"
         "Options (defaults in brackets):\n"
         "  --digits FIRST SECOND   digits of the first and second numbers\n"
         "                          (whole 2-4 [2 1], integer 1-4 [2 1], decimal 2-4, 2-3\n"
         "                          with 3 places [2 1]; SECOND from 1 to FIRST)\n"
         "  --places N              decimal places of decimal sheets, 1-3 [1]\n"
         "  --max-denominator N     fraction sheets, 10-50 [10]\n"
         "  --max-numerator N       fraction sheets, 10 to the maximum denominator [10]\n"
         "  --count N               problems, a multiple of 3 from 3 to 99 [12]\n"
         "  --copies K              sheets, each with its own number and problems, 1-999 [1]\n"
         "  --seed S                the same seed makes the same sheets, 0-4294967295\n"
         "  --key                   print each sheet's answer key on a page after it\n"
         "  --printer DEST          pdf, text, queue or device [the settings file's]\n"
         "  --one-file-per-sheet    with pdf: one file for each sheet, not one for all\n";
}

MakeParse ParseMakeArguments(const std::vector<std::string>& args) {
  MakeParse parse;
  std::string& error = parse.error;
  if (args.size() < 2) {
    error = "give the kind and the operation, e.g. drillsmith make whole add";
    return parse;
  }
  MakeRequest r;
  r.kind = args[0];
  if (!Kinds().count(r.kind)) {
    error = "unknown kind \"" + r.kind + "\": choose whole, integer, decimal or fraction";
    return parse;
  }
  const auto op = Operations().find(args[1]);
  if (op == Operations().end()) {
    error = "unknown operation \"" + args[1] + "\": choose add, subtract, multiply or divide";
    return parse;
  }
  r.operation = op->second;
  r.first_digits = 2;
  r.second_digits = 1;
  r.places = 1;
  r.max_denominator = 10;
  r.max_numerator = 10;
  bool digits_given = false, places_given = false, maxima_given = false;
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& option = args[i];
    int64_t value = 0;
    if (option == "--digits") {
      if (!ReadWhole(args, &i, "--digits", &value, &error)) return parse;
      r.first_digits = static_cast<int>(std::clamp<int64_t>(value, -1, 100));
      if (!ReadWhole(args, &i, "--digits (the second number's digits)", &value, &error)) {
        return parse;
      }
      r.second_digits = static_cast<int>(std::clamp<int64_t>(value, -1, 100));
      digits_given = true;
    } else if (option == "--places" || option == "--max-denominator" ||
               option == "--max-numerator" || option == "--count" || option == "--copies" ||
               option == "--seed") {
      if (!ReadWhole(args, &i, option, &value, &error)) return parse;
      const int clamped = static_cast<int>(std::clamp<int64_t>(value, -1, 1000));
      if (option == "--places") {
        r.places = clamped;
        places_given = true;
      } else if (option == "--max-denominator") {
        r.max_denominator = clamped;
        maxima_given = true;
      } else if (option == "--max-numerator") {
        r.max_numerator = clamped;
        maxima_given = true;
      } else if (option == "--count") {
        if (value < 3 || value > 99 || value % 3 != 0) {
          error = "--count must be a multiple of 3 from 3 to 99 (got " + std::to_string(value) + ")";
          return parse;
        }
        r.count = clamped;
      } else if (option == "--copies") {
        if (!InRange("--copies", value, 1, 999, &error)) return parse;
        r.copies = clamped;
      } else {
        if (!InRange("--seed", value, 0, UINT32_MAX, &error)) return parse;
        r.seed = static_cast<uint32_t>(value);
      }
    } else if (option == "--key") {
      r.key = true;
    } else if (option == "--one-file-per-sheet") {
      r.one_file_per_sheet = true;
    } else if (option == "--printer") {
      if (i + 1 >= args.size()) {
        error = "--printer needs a value: pdf, text, queue or device";
        return parse;
      }
      const std::string& dest = args[++i];
      if (dest != "pdf" && dest != "text" && dest != "queue" && dest != "device") {
        error = "--printer must be pdf, text, queue or device (got \"" + dest + "\")";
        return parse;
      }
      r.printer = dest;
    } else {
      error = "unknown option \"" + option + "\"";
      return parse;
    }
  }
  if (!CheckParameters(r, digits_given, places_given, maxima_given, &error)) return parse;
  parse.request = r;
  return parse;
}

void RunMake(const MakeRequest& request, const Settings& settings, FileReader& files,
             PrinterDevice& printer_device, uint32_t seed) {
  ScreenModel screen;  // what the screen would show; nobody looks at it
  NoKeys keys;
  Keyboard keyboard(keys);
  Printer printer(printer_device);
  SeedClock clock;
  SeededRandom random;
  Settings make_settings = settings;
  make_settings.answer_key_on_printer = request.key;
  Context ctx{screen, keyboard, printer, clock, random, make_settings, files, {}};
  InitProgramState(ctx.state);
  ctx.state.site_banner = SiteBanner(ReadSiteFile(files, kSiteFileName));

  const KindFactory make_kind = Kinds().at(request.kind);
  for (int copy = 0; copy < request.copies; ++copy) {
    clock.SetSeed(CopySeed(seed, copy));
    const std::unique_ptr<WorksheetKind> kind = make_kind();
    Job job;
    job.operation = request.operation;
    job.decimal_places = static_cast<int16_t>(request.kind == "decimal" ? request.places : 0);
    job.first_digits = static_cast<int16_t>(request.first_digits);
    job.second_digits = static_cast<int16_t>(request.second_digits);
    job.max_denominator = static_cast<float>(request.max_denominator);
    job.max_numerator = static_cast<float>(request.max_numerator);
    job.problem_count = static_cast<float>(request.count);
    MakeSheet(ctx, *kind, job);
  }
}

}  // namespace drillsmith
