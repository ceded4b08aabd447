// SPDX-License-Identifier: MIT
#include "app/make_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

#include "app/command_line.h"
#include "app/offscreen.h"
#include "runtime/class_name.h"
#include "runtime/context.h"
#include "runtime/fault.h"
#include "runtime/word_list.h"
#include "worksheet/job.h"
#include "worksheet/key_pages.h"
#include "worksheet/page_frame.h"
#include "worksheet/sheet_maker.h"

namespace drillsmith {
namespace {

// A whole number as typed after an option: the text, and its value when
// it is one that fits 64 bits (a longer one is out of every range).
struct TypedWhole {
  // Kept beside the value because range errors quote the typed text, also when the number is too
  // long for value to hold it.
  std::string text;
  std::optional<int64_t> value;
};

// The options given, as typed; the kind's form decides what they mean.
struct TypedOptions {
  // One --digits option fills first_digits and second_digits together, so later checks test
  // first_digits alone before they read both.
  std::optional<TypedWhole> first_digits, second_digits, places, max_denominator, max_numerator,
      count, copies, seed, per_page;
};

// Reads `value`, the value of option `name`, as a whole number. A value
// that is missing, or is another option, is a value not given.
bool ReadWhole(const std::optional<std::string>& value, const std::string& name,
               std::optional<TypedWhole>* typed, std::string* error) {
  // Only a leading "--" marks another option. "-5" goes on to the number parser and is refused
  // later by its range, with the text quoted.
  if (!value || value->rfind("--", 0) == 0) {
    *error = name + " needs a value";
    return false;
  }
  const std::string& text = *value;
  int64_t number = 0;
  // from_chars takes neither a leading space nor a plus sign, and it stops at the first character
  // that is no digit, so "12x" leaves end short of the text and is refused. On overflow it still
  // moves end past all the digits, so a number of thirty digits counts as whole here and gets an
  // empty value.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || end != text.data() + text.size() ||
      (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    *error = name + " needs a whole number (got \"" + text + "\")";
    return false;
  }
  *typed = TypedWhole{text, ec == std::errc() ? std::optional<int64_t>(number) : std::nullopt};
  return true;
}

// The wording of a closed range in the error messages: Range(1, 5) gives "1 to 5".
std::string Range(int64_t low, int64_t high) {
  return std::to_string(low) + " to " + std::to_string(high);
}

// Whether `typed` lies in [low, high]; else the error quotes it as typed.
bool InRange(const std::string& what, const TypedWhole& typed, int64_t low, int64_t high,
             std::string* error) {
  // A typed number too long for 64 bits has no value and so falls through to the error. After a
  // true result the callers may read *typed.value without another test.
  if (typed.value && *typed.value >= low && *typed.value <= high) return true;
  *error = what + " must be " + Range(low, high) + " (got " + typed.text + ")";
  return false;
}

// The slugs of the kinds whose addition form passes `test`, as a list.
template <typename Test>
std::string KindsWhose(const KindRegistry& kinds, Test test) {
  std::vector<std::string> slugs;
  for (const KindEntry& entry : kinds.Entries()) {
    // The form for addition stands for the whole kind here, whereas CheckParameters judges the
    // form of the operation asked for. The temporary kind lives until test has returned.
    if (test(entry.make()->Form(Operation::kAdd))) slugs.push_back(entry.slug);
  }
  return ListWithOr(slugs);
}

// Handed to KindsWhose as its test, as AsksPlaces is, so the refusals and the usage text name
// kinds by the same rule that CheckParameters applies.
bool IsMaxima(const ParameterForm& form) { return std::holds_alternative<MaximaForm>(form); }
bool AsksPlaces(const ParameterForm& form) {
  // get_if gives null for a form of the other sort, which then counts as not asking for places.
  const auto* digits = std::get_if<DigitsForm>(&form);
  return digits != nullptr && digits->asks_places;
}

// make's options, as the command line spells them.
const std::vector<OptionSpec>& MakeOptions() {
  // The number beside each name is how many values the option takes. Names stand here without
  // their dashes, while ReadOptions compares them with the dashes on, so a new option needs an
  // entry here and a branch there. The list is built at the first call and shared afterwards.
  static const std::vector<OptionSpec> kOptions = {
      {"digits", 2},
      {"places", 1},
      {"max-denominator", 1},
      {"max-numerator", 1},
      {"count", 1},
      {"copies", 1},
      {"seed", 1},
      {"key", 0},
      {"printer", 1},
      {"one-file-per-sheet", 0},
      {"duplex", 0},
      {"class", 1},
      {"layout", 1},
      {"large", 0},
      {"per-page", 1},
      {"mixed-numbers", 0},
      {"help", 0},
      {"exact-digits", 0},
      {"no-trivial", 0},
      {"no-repeats", 0},
      {"whole-quotients", 0},
      {"carry", 0},
      {"no-carry", 0},
      {"no-negative", 0},
      {"table", 1},
      {"like-denominators", 0},
      {"proper", 0},
  };
  return kOptions;
}

// Takes a rule's option (and --table's value) into `rules`.
bool ReadRuleOption(Rule rule, const std::optional<std::string>& value, SheetRules& rules,
                    std::string* error) {
  if (rule == Rule::kTable) {
    if (!value || value->rfind("--", 0) == 0) {
      *error = "--table needs its times tables, such as --table 7,8";
      return false;
    }
    std::string why;
    const std::optional<std::vector<int>> tables = ParseTables(*value, &why);
    if (!tables) {
      *error = "--table " + why;
      return false;
    }
    // Tables add up over repeated options: "--table 7 --table 8" hands SetTables the list 7, 8,
    // just as "--table 7,8" does.
    std::vector<int> all = rules.tables;
    all.insert(all.end(), tables->begin(), tables->end());
    rules.SetTables(std::move(all));
    return true;
  }
  // The test looks at the rules already taken from this line, so the clash is found whichever of
  // the two comes first. Repeating the same option is no clash. A clash with the settings' rules
  // is found later, in AddSettingsRules.
  if ((rule == Rule::kCarry && rules.Has(Rule::kNoCarry)) ||
      (rule == Rule::kNoCarry && rules.Has(Rule::kCarry))) {
    *error = "--carry and --no-carry exclude each other";
    return false;
  }
  rules.Set(rule);
  return true;
}

// Takes the options of `line` into `typed` and `r`, and its own words
// (the kind and the operation) into `words`.
bool ReadOptions(const CommandLine& line, TypedOptions& typed, MakeRequest& r,
                 std::vector<std::string>& words, bool& help, std::string* error) {
  // Each option that takes one whole number is paired with the member it fills, so one lookup and
  // one ReadWhole call serve them all. Ranges are not checked here, since some of them depend on
  // the kind, which is not known yet.
  const std::pair<const char*, std::optional<TypedWhole> TypedOptions::*> kWholeOptions[] = {
      {"--places", &TypedOptions::places},
      {"--max-denominator", &TypedOptions::max_denominator},
      {"--max-numerator", &TypedOptions::max_numerator},
      {"--count", &TypedOptions::count},
      {"--copies", &TypedOptions::copies},
      {"--seed", &TypedOptions::seed},
      {"--per-page", &TypedOptions::per_page},
  };
  for (const CommandWord& word : line.words) {
    if (!word.is_option) {
      // Words are kept in the order typed, and ParseMakeArguments reads the first as the kind and
      // the second as the operation. Options may therefore stand before, between or after them.
      words.push_back(word.name);
      continue;
    }
    const std::string& option = word.name;
    const auto whole = std::find_if(std::begin(kWholeOptions), std::end(kWholeOptions),
                                    [&](const auto& o) { return option == o.first; });
    if (whole != std::end(kWholeOptions)) {
      // The member pointer picks the field to fill. An option given twice overwrites its earlier
      // value, so the last one counts.
      if (!ReadWhole(word.values[0], option, &(typed.*(whole->second)), error)) return false;
    } else if (option == "--digits") {
      // The second value is read under a longer name, so the error for "--digits 3" says that it
      // is the second number's digits that are absent.
      if (!ReadWhole(word.values[0], "--digits", &typed.first_digits, error) ||
          !ReadWhole(word.values[1], "--digits (the second number's digits)", &typed.second_digits,
                     error)) {
        return false;
      }
    } else if (option == "--key") {
      r.key = true;
    } else if (option == "--one-file-per-sheet") {
      r.one_file_per_sheet = true;
    } else if (option == "--duplex") {
      r.duplex = true;
    } else if (option == "--large") {
      r.large = true;
    } else if (option == "--mixed-numbers") {
      r.mixed_numbers = true;
    } else if (option == "--layout") {
      const std::optional<std::string>& value = word.values[0];
      if (value && *value == "classic") {
        r.layout = SheetLayout::kClassic;
      } else if (value && *value == "pupil") {
        r.layout = SheetLayout::kPupil;
      } else {
        *error = value ? "--layout must be classic or pupil (got \"" + *value + "\")"
                       : "--layout needs a value: classic or pupil";
        return false;
      }
    } else if (option == "--help") {
      // Reading goes on after --help. The caller looks at help only when the whole line has been
      // read without an error.
      help = true;
    } else if (const std::optional<Rule> rule = RuleOfWord(option.substr(2))) {
      // substr(2) drops the dashes, because RuleOfWord knows the bare word, such as "no-carry".
      // Rules gather in the request as they are met, which is what lets ReadRuleOption see a
      // clash.
      if (!ReadRuleOption(*rule, word.values[0], r.spec.rules, error)) return false;
    } else if (option == "--class") {
      // An absent value is passed on as an empty name, so ReadClassName decides on both cases and
      // words the error.
      r.class_name = ReadClassName(word.values[0].value_or(""), option, error);
      if (!r.class_name) return false;
    } else if (option == "--printer") {
      if (!word.values[0]) {
        *error = "--printer needs a value: " + PrinterWordsText();
        return false;
      }
      r.printer = ReadPrinterOption("--printer", *word.values[0], error);
      if (!r.printer) return false;
    }
  }
  return true;
}

// The count, copies and seed: the same for every kind.
bool CheckRun(const TypedOptions& typed, MakeRequest& r, std::string* error) {
  if (typed.count) {
    const std::optional<int64_t>& v = typed.count->value;
    // An empty value means a number too long for 64 bits and is refused like any other outside the
    // range. 12 passes; 13 leaves a remainder of 1 and is refused, as is 102, a multiple of 3 but
    // above 99.
    if (!v || *v < 3 || *v > 99 || *v % 3 != 0) {
      *error = "--count must be a multiple of 3 from 3 to 99 (got " + typed.count->text + ")";
      return false;
    }
    r.spec.count = static_cast<int>(*v);
  }
  if (typed.copies) {
    // RunMake gives each copy a sheet number of its own, so a run of more copies than there are
    // numbers could not be finished.
    if (!InRange("--copies", *typed.copies, 1, kMaxCopies, error)) return false;
    r.copies = static_cast<int>(*typed.copies->value);
  }
  if (typed.per_page) {
    // Only the number is judged here. Whether the layout has a use for it depends on the settings
    // too, and PupilOptionsProblem answers that.
    if (!InRange("--per-page", *typed.per_page, 1, 99, error)) return false;
    r.per_page = static_cast<int>(*typed.per_page->value);
  }
  if (typed.seed) {
    if (!InRange("--seed", *typed.seed, 0, kSeedCount - 1, error)) return false;
    r.spec.seed = static_cast<uint32_t>(*typed.seed->value);
    r.seed_given = true;
  }
  // The destination is known here only when --printer names it; otherwise it comes from the
  // settings, which the parser is not given. An empty answer means no problem and leaves the error
  // empty.
  if (r.printer) {
    *error = OneFilePerSheetProblem(r, *r.printer);
    if (!error->empty()) return false;
  }
  return true;
}

// The digits (and places) against a digits form; defaults from the form.
bool CheckDigits(const DigitsForm& form, const TypedOptions& typed, MakeRequest& r,
                 std::string* error) {
  // The places are settled before the digits because the largest first number depends on them.
  // Forms without places get 0.
  r.spec.parameters.places = form.asks_places ? form.default_places : 0;
  if (typed.places &&
      !InRange("--places", *typed.places, form.min_places, form.max_places, error)) {
    return false;
  }
  if (typed.places) r.spec.parameters.places = static_cast<int>(*typed.places->value);
  r.spec.parameters.first_digits = form.default_first_digits;
  r.spec.parameters.second_digits = form.default_second_digits;
  // Without --digits the form's defaults stand, also when --places was given.
  if (!typed.first_digits) return true;
  const int max_first = form.MaxFirstDigits(r.spec.parameters.places);
  std::string first_what = "--digits: the first number's digits";
  // The places are named in the error only when they change the upper limit, so the reader can see
  // why a number within the form's usual range is refused.
  if (max_first != form.max_first_digits) {
    first_what += " (with " + std::to_string(r.spec.parameters.places) + " decimal places)";
  }
  if (!InRange(first_what, *typed.first_digits, form.min_first_digits, max_first, error)) {
    return false;
  }
  r.spec.parameters.first_digits = static_cast<int>(*typed.first_digits->value);
  // The upper limit is the first number's digits just accepted, so this check has to follow that
  // assignment. "--digits 3 4" is refused with "must be 1 to 3 (got 4)".
  if (!InRange("--digits: the second number's digits (at most the first's)", *typed.second_digits,
               1, r.spec.parameters.first_digits, error)) {
    return false;
  }
  r.spec.parameters.second_digits = static_cast<int>(*typed.second_digits->value);
  return true;
}

// The maxima against a maxima form; defaults from the form.
bool CheckMaxima(const MaximaForm& form, const TypedOptions& typed, MakeRequest& r,
                 std::string* error) {
  // The defaults go in first, and typed values then replace them one at a time, so either maximum
  // may be given alone.
  r.spec.parameters.max_denominator = form.default_denominator;
  r.spec.parameters.max_numerator = form.default_numerator;
  if (typed.max_denominator) {
    if (!InRange("--max-denominator", *typed.max_denominator, form.min_denominator,
                 form.max_denominator, error)) {
      return false;
    }
    r.spec.parameters.max_denominator = static_cast<int>(*typed.max_denominator->value);
  }
  if (typed.max_numerator) {
    // The limit is the denominator settled above, typed or default, so the order of the two blocks
    // matters. With --max-denominator 8, a typed numerator of 9 is refused.
    if (!InRange("--max-numerator (at most the maximum denominator)", *typed.max_numerator,
                 form.min_numerator, r.spec.parameters.max_denominator, error)) {
      return false;
    }
    r.spec.parameters.max_numerator = static_cast<int>(*typed.max_numerator->value);
  }
  return true;
}

// Refuses the options the kind's form does not ask for, then checks the
// ones it does.
bool CheckParameters(const KindRegistry& kinds, const ParameterForm& form,
                     const TypedOptions& typed, MakeRequest& r, std::string* error) {
  // What counts is that an option was typed, not its value: one that repeats a default is refused
  // too when the kind has no use for it. These refusals come before the range checks, which
  // therefore meet only options that belong to the form.
  const bool maxima_given = typed.max_denominator || typed.max_numerator;
  if (!IsMaxima(form) && maxima_given) {
    *error = "--max-denominator and --max-numerator are for " + KindsWhose(kinds, IsMaxima) +
             " sheets only";
    return false;
  }
  if (IsMaxima(form) && typed.first_digits) {
    *error = "--digits is not for " + r.spec.kind +
             " sheets (they take --max-denominator and --max-numerator)";
    return false;
  }
  if (!AsksPlaces(form) && typed.places) {
    *error = "--places is for " + KindsWhose(kinds, AsksPlaces) + " sheets only";
    return false;
  }
  if (const auto* maxima = std::get_if<MaximaForm>(&form)) {
    return CheckMaxima(*maxima, typed, r, error);
  }
  // std::get throws std::bad_variant_access for a form that is neither sort, so a new sort of form
  // needs a branch of its own before this line.
  return CheckDigits(std::get<DigitsForm>(form), typed, r, error);
}

// The --digits part of the usage: each digits kind's range of first
// digits and defaults.
std::string DigitsRanges(const KindRegistry& kinds) {
  std::string ranges;
  for (const KindEntry& entry : kinds.Entries()) {
    // The form is held in a local because get_if returns a pointer into it, and the kind that gave
    // it is gone at the end of this statement.
    const ParameterForm form = entry.make()->Form(Operation::kAdd);
    const auto* digits = std::get_if<DigitsForm>(&form);
    if (digits == nullptr) continue;
    if (!ranges.empty()) ranges += ", ";
    // Builds one entry per kind. For a slug "whole" with first digits from 1 to 5 and defaults 3
    // and 2, it reads "whole 1-5 [3 2]".
    ranges += entry.slug + " " + std::to_string(digits->min_first_digits) + "-" +
              std::to_string(digits->max_first_digits);
    // More places can leave fewer digits for the first number, so a kind with places shows a
    // second range, the one that holds at its most places.
    if (digits->asks_places) {
      ranges += ", " + std::to_string(digits->min_first_digits) + "-" +
                std::to_string(digits->max_first_digits_at_most_places) + " with " +
                std::to_string(digits->max_places) + " places";
    }
    ranges += " [" + std::to_string(digits->default_first_digits) + " " +
              std::to_string(digits->default_second_digits) + "]";
  }
  return ranges + "; SECOND from 1 to FIRST";
}

// `text` in lines of at most 80 columns, each after `indent` spaces.
std::string Wrapped(const std::string& text, size_t indent) {
  std::string out, line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the space before the word. With an indent of 26 and 50 characters in the line, a
    // word of 3 makes exactly 80 and stays, while one of 4 starts a new line. A word too long for
    // any line is never split: it gets a line to itself and runs past column 80.
    if (!line.empty() && indent + line.size() + 1 + word.size() > 80) {
      out += std::string(indent, ' ') + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  // The loop writes a line out only when the next word does not fit, so the last one is still
  // waiting here. Empty text gives an empty result.
  if (!line.empty()) out += std::string(indent, ' ') + line + "\n";
  return out;
}

// The one maxima kind's form, for the usage text (the first there is).
std::optional<MaximaForm> FirstMaximaForm(const KindRegistry& kinds) {
  for (const KindEntry& entry : kinds.Entries()) {
    const ParameterForm form = entry.make()->Form(Operation::kAdd);
    // Returned by value, because the pointer leads into a local form that ends with this pass of
    // the loop.
    if (const auto* maxima = std::get_if<MaximaForm>(&form)) return *maxima;
  }
  return std::nullopt;
}

// The first form that asks for places, for the usage text.
std::optional<DigitsForm> FirstPlacesForm(const KindRegistry& kinds) {
  for (const KindEntry& entry : kinds.Entries()) {
    const ParameterForm form = entry.make()->Form(Operation::kAdd);
    const auto* digits = std::get_if<DigitsForm>(&form);
    if (digits != nullptr && digits->asks_places) return *digits;
  }
  return std::nullopt;
}

// Far more seeds than a full set of 1,000 numbers needs (about 7,500 on
// average); reaching it would mean the draws cannot give some number.
constexpr int kMostSeedsTried = 10'000'000;

// Which rules each kind takes for each operation, as a table: a column
// of four marks per kind, for add, subtract, multiply and divide.
std::string RulesTable(const KindRegistry& kinds) {
  std::string table = "Rules each kind takes (+) for add, subtract, multiply, divide:\n";
  // The 22 columns are the width of the rule labels below, so the first slug stands over the first
  // mark. Both widths have to change together.
  std::string heading(22, ' ');
  for (const KindEntry& entry : kinds.Entries()) {
    std::string name = entry.slug;
    // Nine columns match a kind's marks in each row: four of two characters and one space. resize
    // also cuts a longer slug, which keeps the columns in line.
    name.resize(9, ' ');
    heading += name;
  }
  while (!heading.empty() && heading.back() == ' ') heading.pop_back();
  table += heading + "\n";
  for (const Rule rule : kAllRules) {
    std::string line = "  --" + std::string(RuleWord(rule));
    // Pads the label to the heading's margin. "  --like-denominators" takes 21 characters and
    // leaves one space; a label longer than 22 would be cut.
    line.resize(22, ' ');
    for (const KindEntry& entry : kinds.Entries()) {
      const std::unique_ptr<WorksheetKind> kind = entry.make();
      for (const Operation operation : kOperations) {
        line += kind->RulesTaken(operation).Has(rule) ? "+ " : ". ";
      }
      line += " ";
    }
    while (line.back() == ' ') line.pop_back();
    table += line + "\n";
  }
  return table;
}

}  // namespace

// Fixed text is joined with ranges and defaults read from the registered kinds' forms, and the
// table of rules is worked out by asking each kind, so a newly registered kind shows up without an
// edit here.
std::string MakeUsage(const KindRegistry& kinds) {
  std::string usage =
      "Usage: drillsmith make KIND OPERATION [options]\n"
      "  KIND       " +
      kinds.SlugList() +
      "\n"
      "  OPERATION  add, subtract, multiply or divide\n"
      "Options (defaults in brackets):\n"
      "  --digits FIRST SECOND   digits of the first and second numbers\n";
  // 26 is the column at which the descriptions in the option list begin.
  usage += Wrapped("(" + DigitsRanges(kinds) + ")", 26);
  // The line is left out when no kind asks for places. The numbers come from the first such kind
  // while the names list them all, so the text fits only as long as those kinds share one range.
  // The same holds for the maxima below.
  if (const std::optional<DigitsForm> places = FirstPlacesForm(kinds)) {
    usage += "  --places N              decimal places of " + KindsWhose(kinds, AsksPlaces) +
             " sheets, " + std::to_string(places->min_places) + "-" +
             std::to_string(places->max_places) + " [" + std::to_string(places->default_places) +
             "]\n";
  }
  if (const std::optional<MaximaForm> maxima = FirstMaximaForm(kinds)) {
    const std::string sheets = KindsWhose(kinds, IsMaxima) + " sheets";
    usage += "  --max-denominator N     " + sheets + ", " +
             std::to_string(maxima->min_denominator) + "-" +
             std::to_string(maxima->max_denominator) + " [" +
             std::to_string(maxima->default_denominator) + "]\n";
    usage += "  --max-numerator N       " + sheets + ", " + std::to_string(maxima->min_numerator) +
             " to the maximum denominator [" + std::to_string(maxima->default_numerator) + "]\n";
  }
  // The limits for copies, seeds and tables come from constants, but those for --count and
  // --per-page, and the default of 12, are written out in the text. A change to those checks in
  // CheckRun has to be repeated here.
  usage +=
      "  --count N               problems, a multiple of 3 from 3 to 99 [12]\n"
      "  --copies K              sheets, each with a number of its own, 1-" +
      std::to_string(kMaxCopies) +
      " [1]\n"
      "  --seed S                the same seed makes the same sheets, 0-" +
      std::to_string(kSeedCount - 1) +
      "\n"
      "  --key                   print the answer keys too, after all the sheets\n"
      "  --printer DEST          " +
      PrinterWordsText() +
      " [the settings file's]\n"
      "  --one-file-per-sheet    with pdf: one file for each sheet, not one for all\n"
      "  --duplex                pad each sheet and the keys to an even number of pages\n"
      "  --class NAME            the class the set is for, kept in the journal [the\n"
      "                          settings file's]\n"
      "  --layout LAYOUT         classic (the line printer's page) or pupil (a page for\n"
      "                          today's classroom, pdf and queue) [the settings file's]\n"
      "  --large                 pupil: large type for young pupils\n"
      "  --per-page N            pupil: at most N problems to a page\n"
      "  --mixed-numbers         pupil: fraction answers above 1 as mixed numbers\n"
      "Number rules (added to the settings file's rules; the table below says which\n"
      "kinds and operations take each):\n"
      "  --exact-digits          every operand has exactly the digits asked for\n"
      "  --no-trivial            no 0 or 1 in multiplication and division, no adding\n"
      "                          or subtracting 0\n"
      "  --no-repeats            no problem twice on a sheet (a sum or product and its\n"
      "                          swap count as one)\n"
      "  --whole-quotients       divisions without remainder (decimals: quotients that\n"
      "                          end within the places)\n"
      "  --carry, --no-carry     addition carries (subtraction borrows) in some column,\n"
      "                          or in none\n"
      "  --no-negative           integer answers are never negative\n"
      "  --table N[,M...]        the second number (the divisor) from these times\n"
      "                          tables, " +
      std::to_string(kLowestTable) + "-" + std::to_string(kHighestTable) +
      "\n"
      "  --like-denominators     fractions over the same denominator\n"
      "  --proper                every fraction below 1\n";
  return usage + RulesTable(kinds);
}

// The settings' rules are filtered for the kind and operation, merged with the request's, and the
// result is tested as a whole. A carrying clash returns before the request is touched; a problem
// found by RulesProblem is returned with the merged rules already in the request.
std::string AddSettingsRules(MakeRequest& request, const Settings& settings,
                             const KindRegistry& kinds) {
  const KindEntry* entry = kinds.Find(request.spec.kind);
  if (entry == nullptr) return "unknown kind \"" + request.spec.kind + "\"";
  const std::unique_ptr<WorksheetKind> kind = entry->make();
  // Filtering comes first, so that a rule meant for other sheets neither clashes with this request
  // nor gets it refused.
  const SheetRules from_settings = RulesTakenOnly(*kind, request.spec.operation, settings.rules);
  const std::optional<SheetRules> merged = MergedRules(request.spec.rules, from_settings);
  if (!merged) {
    // A failed merge is reported as a carrying clash, so the request's side alone tells both: if
    // it has carry, the settings have no-carry, and the other way round.
    const bool carry = request.spec.rules.carrying == Carrying::kCarry;
    return std::string(carry ? "--carry" : "--no-carry") + " and the settings' " +
           (carry ? "no-carry" : "carry") + " exclude each other";
  }
  request.spec.rules = *merged;
  return RulesProblem(*kind, request.spec);
}

// Starts from the settings and lays the typed options over them. The flags can only switch
// something on: without --large, the settings' own choice of large type stands.
LayoutChoice LayoutOf(const MakeRequest& request, const Settings& settings) {
  LayoutChoice layout = settings.layout;
  if (request.layout) layout.layout = *request.layout;
  if (request.large) layout.pupil.large = true;
  if (request.per_page) layout.pupil.per_page = *request.per_page;
  if (request.mixed_numbers) layout.pupil.mixed_numbers = true;
  // Comes last, once the final layout is known. A classic layout carries the default pupil
  // options, whatever the settings or the request said.
  if (!layout.IsPupil()) layout.pupil = PupilOptions{};
  return layout;
}

std::string PupilOptionsProblem(const MakeRequest& request, const LayoutChoice& layout) {
  if (layout.IsPupil()) return "";
  // Looks at the request and not at the layout, so pupil options that come from the settings raise
  // no complaint under the classic layout. When several were typed, only the first in this order
  // is named.
  const char* given = request.large           ? "--large"
                      : request.per_page      ? "--per-page"
                      : request.mixed_numbers ? "--mixed-numbers"
                                              : nullptr;
  if (given == nullptr) return "";
  return std::string(given) + " is for the pupil layout only (add --layout pupil)";
}

std::string OneFilePerSheetProblem(const MakeRequest& request, PrinterKind printer) {
  if (!request.one_file_per_sheet ||
      (printer != PrinterKind::kText && printer != PrinterKind::kDevice)) {
    return "";
  }
  // The wording depends on who chose the printer: the user with --printer, or the settings file.
  return request.printer ? "--one-file-per-sheet is for the pdf printer only (the text and device "
                           "printers take one stream)"
                         : "--one-file-per-sheet is for the pdf printer only (the settings file's "
                           "printer takes one stream)";
}

// The request is filled in only at the very end, so each early return leaves it empty with either
// help or an error set. Checks run from the general to the particular: options, kind, operation,
// run values, the form's ranges, then the rules.
MakeParse ParseMakeArguments(const std::vector<std::string>& args, const KindRegistry& kinds) {
  MakeParse parse;
  std::string& error = parse.error;
  const CommandLine line = ReadCommandLine(args, MakeOptions());
  if (!line.error.empty()) {
    error = line.error;
    return parse;
  }
  MakeRequest r;
  TypedOptions typed;
  std::vector<std::string> words;
  if (!ReadOptions(line, typed, r, words, parse.help, &error)) return parse;
  // Tested before the words are counted, so --help works without a kind or an operation.
  if (parse.help) return parse;
  if (words.size() < 2) {
    error = "give the kind and the operation, e.g. drillsmith make whole add";
    return parse;
  }
  r.spec.kind = words[0];
  const KindEntry* entry = kinds.Find(r.spec.kind);
  if (entry == nullptr) {
    error = "unknown kind \"" + r.spec.kind + "\": choose " + kinds.SlugList();
    return parse;
  }
  const std::optional<Operation> operation = OperationOfWord(words[1]);
  if (!operation) {
    error = "unknown operation \"" + words[1] + "\": choose add, subtract, multiply or divide";
    return parse;
  }
  r.spec.operation = *operation;
  if (words.size() > 2) {
    error = "unexpected argument \"" + words[2] + "\"";
    return parse;
  }
  // The run values come first, as they need no kind. The form is that of the operation asked for,
  // and the temporary kind behind it lives until the whole condition has been evaluated.
  if (!CheckRun(typed, r, &error) ||
      !CheckParameters(kinds, entry->make()->Form(r.spec.operation), typed, r, &error)) {
    return parse;
  }
  // The rules are judged last because RulesProblem reads the finished spec, with digits, places or
  // maxima already settled, typed or default.
  error = RulesProblem(*entry->make(), r.spec);
  if (!error.empty()) return parse;
  parse.request = r;
  return parse;
}

// With 2 numbers free, 3 reused and 5 copies, it says that only 2 sheet numbers were free and that
// 3 of the 5 copies took the numbers printed longest ago. A run without recent numbers has reused
// at 0 and gives no notice.
std::string FreshNumbersNotice(const FreshNumbers& fresh, int copies) {
  if (fresh.reused == 0) return "";
  const std::string days = std::to_string(fresh.days) + (fresh.days == 1 ? " day" : " days");
  return "drillsmith: only " + std::to_string(fresh.free) +
         (fresh.free == 1 ? " sheet number was" : " sheet numbers were") +
         " free of the sheets printed in the last " + days + ", so " +
         std::to_string(fresh.reused) + " of the " + std::to_string(copies) +
         " copies took the numbers printed longest ago (the latest on " +
         fresh.latest.substr(0, 10) + ")";
}

// Of the request, only the spec, class, copies and key are read here. The layout is taken from
// settings and the destination is the printer passed in, so the caller must have put the request's
// choices for those into effect beforehand.
FreshNumbers RunMake(const MakeRequest& request, const KindRegistry& kinds,
                     const Settings& settings, FileReader& files, PrinterDevice& printer,
                     const std::function<bool()>& stopped, const NumberUses* recent,
                     int recent_days) {
  const KindEntry* entry = kinds.Find(request.spec.kind);
  // ParseMakeArguments has already refused unknown kinds, so getting here with one is a mistake in
  // the calling code, not in what the user typed.
  if (entry == nullptr) throw std::logic_error("make of an unknown kind: " + request.spec.kind);
  Settings run_settings = settings;
  if (request.class_name) run_settings.class_name = *request.class_name;
  Offscreen run(run_settings, files, printer, stopped);
  run.ReadSiteBanner();
  Context& ctx = run.ctx();

  // The sheet number is the only link between a pupil's sheet and its key,
  // so no two sheets of a run share one: a copy whose number an earlier copy
  // has is drawn again from the next seed. The number is drawn before the
  // problems, from the same stream, so a try costs only its number. The
  // seeds a run tries follow from its first, so the same command and seed
  // still give the same set.
  std::array<bool, kSheetNumbers> taken{};
  // Numbers printed in the last days count as taken too, so that a pupil's
  // number names one sheet across the term; when too few are left free,
  // the set takes the ones printed longest ago, as few as it needs.
  FreshNumbers fresh;
  if (recent != nullptr) {
    fresh.days = recent_days;
    std::vector<int> used;
    for (int number = 0; number < kSheetNumbers; ++number) {
      // An id of 0 marks a number not printed in those days. The others are gathered in ascending
      // order.
      if ((*recent)[number].id == 0) continue;
      used.push_back(number);
    }
    fresh.free = kSheetNumbers - static_cast<int>(used.size());
    // How many copies must reuse a number. With 1,000 numbers, 998 of them used, and 5 copies, 2
    // are free and the set is 3 short.
    const int short_by = std::max(0, request.copies - fresh.free);
    // Brings the longest ago to the front. Being stable, it leaves equal entries in ascending
    // order of number, so the choice is the same on each run.
    std::stable_sort(used.begin(), used.end(),
                     [recent](int a, int b) { return (*recent)[a] < (*recent)[b]; });
    // The first short_by entries stay open and the rest are closed. In the example above, entries
    // 3 to 997 are closed, which leaves the 2 free numbers and 3 old ones for the 5 copies.
    for (size_t k = static_cast<size_t>(short_by); k < used.size(); ++k) taken[used[k]] = true;
    // The count is known before any drawing: when the set is short, exactly as many numbers stay
    // open as there are copies, so each reopened one gets used.
    fresh.reused = short_by;
    // The last of the reopened numbers is the one printed most recently among them.
    if (short_by > 0) fresh.latest = (*recent)[used[short_by - 1]].printed_at;
  }
  // Runs on across the copies and is not reset, so no index is tried twice. If index 1 gives a
  // number already taken, copy 1 is made from index 2 and copy 2 starts at index 3.
  int seed_index = 0;
  std::optional<int> first_sheet;
  // Keys on paper come after all the sheets, as one job of their own; each
  // is kept from its sheet's making (a few KB) until then.
  std::vector<KeptKey> keys;
  std::vector<std::shared_ptr<const PupilSheet>> pupil_keys;
  const LayoutChoice layout = settings.layout;
  SheetSpec spec = request.spec;
  for (int copy = 0; copy < request.copies; ++copy) {
    // An empty function is skipped, since calling one would throw. A stop leaves by exception, so
    // the sheets already printed stay printed, but the keys held back so far are not.
    if (stopped && stopped()) throw BreakRequested();
    for (;;) {
      if (seed_index >= kMostSeedsTried) {
        throw std::logic_error("no seed gave a sheet number not taken yet");
      }
      spec.seed = CopySeed(request.spec.seed, seed_index++);
      // Draws only the number, on a kind object of its own. The sheet itself is made below with a
      // new object and the same seed.
      const int number = SheetNumberOf(ctx, *entry->make(), spec);
      if (taken[number]) continue;
      taken[number] = true;
      const std::unique_ptr<WorksheetKind> kind = entry->make();
      MadeSheet made = MakeSheetFrom(ctx, *kind, spec, layout);
      if (!first_sheet) first_sheet = made.sheet_number;
      PrintMadeSheet(ctx, *kind, made);
      if (request.key && made.pupil) {
        // Shares ownership of the sheet, which keeps it alive for the key job after made is gone.
        pupil_keys.push_back(made.pupil);
      } else if (request.key) {
        keys.emplace_back(made.key);
      }
      break;
    }
  }
  // The key job gets these sheets in the order they were made and ends the run, so the sorting
  // below concerns only the other sort of key. That relies on one layout holding for the whole
  // run.
  if (!pupil_keys.empty()) {
    PrintPupilKeyJob(ctx, *entry->make(), std::move(pupil_keys), first_sheet);
    return fresh;
  }
  // Empty when no keys were asked for.
  if (keys.empty()) return fresh;
  const std::unique_ptr<WorksheetKind> kind = entry->make();
  // Keys are printed in order of sheet number, not of making: sheets made as 412, 87, 903 have
  // their keys as 87, 412, 903. first_sheet remains 412, the first one made.
  std::stable_sort(keys.begin(), keys.end(), [](const KeptKey& a, const KeptKey& b) {
    return a.sheet_number() < b.sheet_number();
  });
  std::vector<int> numbers;
  // Collected after the sort, because the job asks for key texts by position and numbers[i] has to
  // belong to keys[i].
  for (const KeptKey& key : keys) numbers.push_back(key.sheet_number());
  PrintKeyJob(
      ctx, *kind, JobOf(request.spec), std::move(numbers),
      EndsOnNewPage(kind->Plan(request.spec.operation)),
      [&keys](size_t i) { return keys[i].Text(); }, first_sheet);
  return fresh;
}

}  // namespace drillsmith
