// SPDX-License-Identifier: MIT
// Shell completion: the words that may come next on a drillsmith command
// line, from the program's own kinds, forms and commands, so that the bash
// completion never holds a copy of them.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "cli/commands.h"
#include "kinds/kinds.h"
#include "runtime/operation.h"
#include "runtime/settings.h"
#include "runtime/sheet_rules.h"
#include "worksheet/parameter_screen.h"

namespace drillsmith::cli {
namespace {

// Both ends are included, so Range(3, 99, 3) gives 3, 6 and so on up to 99. A low above high gives
// an empty list, which completes to nothing. The step must be positive or the loop would not end.
std::vector<std::string> Range(int low, int high, int step = 1) {
  std::vector<std::string> values;
  for (int n = low; n <= high; n += step) values.push_back(std::to_string(n));
  return values;
}

std::vector<std::string> PrinterWords() {
  return std::vector<std::string>(std::begin(kPrinterWords), std::end(kPrinterWords));
}

std::vector<std::string> KindSlugs() {
  std::vector<std::string> slugs;
  for (const KindEntry& entry : ShippedKinds().Entries()) slugs.push_back(entry.slug);
  return slugs;
}

// Reads one or two decimal digits and nothing else: "7" and "07" both give 7, while "", "-1" and
// "100" give nothing. The length limit also means std::stoi can neither throw nor overflow here.
std::optional<int> SmallWhole(const std::string& text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::stoi(text);
}

// The walk over the words before the cursor: the options given, and the
// option whose value the cursor's word is, with the values before it.
struct Walk {
  // Holds every non-empty word the walk stopped on, stray words included. Those do no harm, as the
  // set is only asked about option names.
  std::set<std::string> given;
  // Empty when the cursor stands where a new option may begin; the callers test this to choose
  // between offering values and offering options.
  std::string pending;
  std::vector<std::string> pending_before;
};

// Steps from option to option, using value_counts for how many words each one takes; a word not in
// the map takes none. `words` must hold at least the cursor's word, since size() - 1 would wrap
// round on an empty list. The cursor's own word is never put in `given`, so an option typed in
// full is still offered.
Walk WalkOptions(const Args& words, size_t from, const std::map<std::string, int>& value_counts) {
  Walk walk;
  const size_t cursor = words.size() - 1;
  size_t i = from;
  while (i < cursor) {
    const std::string& word = words[i];
    if (!word.empty()) walk.given.insert(word);
    const auto found = value_counts.find(word);
    const int count = found == value_counts.end() ? 0 : found->second;
    // The cursor falls among this option's values. With "--digits" at index 2 taking two values, a
    // cursor at 3 or 4 is pending (2 + 2 >= 3 and 4), with no value or one value before it; at 5
    // the option is complete and the walk goes on.
    if (count > 0 && i + static_cast<size_t>(count) >= cursor) {
      walk.pending = word;
      walk.pending_before.assign(words.begin() + static_cast<long>(i) + 1,
                                 words.begin() + static_cast<long>(cursor));
      return walk;
    }
    // Values are stepped over along with their option, so a class named like an option is not
    // taken for one already given.
    i += 1 + static_cast<size_t>(count);
  }
  return walk;
}

// Keeps the order of `options`, leaving out those already on the line.
std::vector<std::string> NotGiven(const std::vector<std::string>& options, const Walk& walk) {
  std::vector<std::string> offered;
  for (const std::string& option : options) {
    if (!walk.given.count(option)) offered.push_back(option);
  }
  return offered;
}

// The options of sheets or reprint from word `from` on.
std::vector<std::string> JournalOptions(const Args& words, size_t from,
                                        const std::vector<std::string>& options) {
  // One table serves both commands. Flags without a value, such as --csv and --key-only, need no
  // entry because a missing word counts as taking none.
  const Walk walk = WalkOptions(words, from,
                                {{"--number", 1},
                                 {"--since", 1},
                                 {"--until", 1},
                                 {"--kind", 1},
                                 {"--operation", 1},
                                 {"--class", 1},
                                 {"--set", 1},
                                 {"--id", 1},
                                 {"--printer", 1},
                                 {"--layout", 1}});
  if (walk.pending == "--kind") return KindSlugs();
  if (walk.pending == "--layout") return {"classic", "pupil"};
  if (walk.pending == "--printer") return PrinterWords();
  if (walk.pending == "--operation") {
    std::vector<std::string> operations;
    for (const Operation operation : kOperations) operations.emplace_back(OperationWord(operation));
    return operations;
  }
  if (!walk.pending.empty()) return {};  // a number, a date or an id
  Walk shown = walk;
  // Only the sheet or only the key: not both.
  if (walk.given.count("--key-only") || walk.given.count("--sheet-only")) {
    // Marking both as given hides the other one too, whichever was typed.
    shown.given.insert({"--key-only", "--sheet-only"});
  }
  return NotGiven(options, shown);
}

}  // namespace

// The first two words are the kind and the operation, by position; options are completed from the
// third word on.
std::vector<std::string> CompleteMake(const Args& words) {
  if (words.size() == 1) return KindSlugs();
  if (words.size() == 2) {
    std::vector<std::string> operations;
    for (const Operation operation : kOperations) {
      operations.emplace_back(OperationWord(operation));
    }
    return operations;
  }
  const KindEntry* entry = ShippedKinds().Find(words[0]);
  // An operation that is not known is treated as addition, so that options can still be offered
  // after it.
  const Operation operation = OperationOfWord(words[1]).value_or(Operation::kAdd);
  std::optional<ParameterForm> form;
  if (entry != nullptr) form = entry->make()->Form(operation);
  // Points into `form`, which must therefore stay unchanged while `digits` is used. It is null
  // both for an unknown kind and for a kind with another sort of form.
  const DigitsForm* digits = form ? std::get_if<DigitsForm>(&*form) : nullptr;

  const Walk walk = WalkOptions(words, 2,
                                {{"--digits", 2},
                                 {"--places", 1},
                                 {"--max-denominator", 1},
                                 {"--max-numerator", 1},
                                 {"--count", 1},
                                 {"--copies", 1},
                                 {"--seed", 1},
                                 {"--printer", 1},
                                 {"--table", 1},
                                 {"--class", 1},
                                 {"--layout", 1},
                                 {"--per-page", 1}});
  if (walk.pending == "--printer") return PrinterWords();
  if (walk.pending == "--layout") return {"classic", "pupil"};
  if (walk.pending == "--table") return Range(kLowestTable, kHighestTable);
  if (walk.pending == "--count") return Range(3, 99, 3);
  if (walk.pending == "--places") {
    return digits != nullptr && digits->asks_places ? Range(digits->min_places, digits->max_places)
                                                    : std::vector<std::string>{};
  }
  if (walk.pending == "--digits") {
    if (digits == nullptr) return {};
    if (walk.pending_before.empty()) {
      return Range(digits->min_first_digits, digits->max_first_digits);
    }
    const std::optional<int> first = SmallWhole(walk.pending_before[0]);
    // The second number runs from 1 to the first: after "--digits 3" the words are 1, 2 and 3. A
    // first value that is unreadable, zero or above the form's maximum gets no suggestions.
    if (!first || *first < 1 || *first > digits->max_first_digits) return {};
    return Range(1, *first);
  }
  if (!walk.pending.empty()) return {};  // a number of the teacher's own

  std::vector<std::string> options = {"--count",    "--copies",  "--seed",
                                      "--key",      "--printer", "--one-file-per-sheet",
                                      "--duplex",   "--class",   "--layout",
                                      "--large",    "--per-page", "--mixed-numbers"};
  // An unknown kind has no form and gets neither group, only the common options above.
  if (digits != nullptr) {
    options.push_back("--digits");
    if (digits->asks_places) options.push_back("--places");
  } else if (form) {
    options.insert(options.end(), {"--max-denominator", "--max-numerator"});
  }
  // The rules the kind takes for the operation; carrying one way or the
  // other, not both.
  if (entry != nullptr) {
    const RuleSet taken = entry->make()->RulesTaken(operation);
    for (const Rule rule : kAllRules) {
      if (taken.Has(rule)) options.push_back("--" + std::string(RuleWord(rule)));
    }
  }
  Walk shown = walk;
  if (walk.given.count("--carry") || walk.given.count("--no-carry")) {
    shown.given.insert({"--carry", "--no-carry"});
  }
  return NotGiven(options, shown);
}

std::vector<std::string> CompleteSheets(const Args& words) {
  return JournalOptions(
      words, 0,
      {"--number", "--since", "--until", "--kind", "--operation", "--class", "--set", "--csv"});
}

// With a number first, the walk starts at word 1 to pass over it; with --set or a leading option
// there is no number to skip.
std::vector<std::string> CompleteReprint(const Args& words) {
  // A set is named by --set instead of a number, and takes no filters.
  const bool set = std::find(words.begin(), words.end(), "--set") != words.end();
  if (set || (!words.empty() && words[0].starts_with("-"))) {
    return JournalOptions(words, 0,
                          {"--set", "--key-only", "--sheet-only", "--printer", "--layout"});
  }
  if (words.size() == 1) return {};  // the sheet number
  return JournalOptions(words, 1,
                        {"--id", "--kind", "--operation", "--class", "--key-only", "--sheet-only",
                         "--printer", "--layout"});
}

std::vector<std::string> CompleteForget(const Args& words) {
  const Walk walk = WalkOptions(words, 0, {{"--before", 1}, {"--class", 1}});
  if (!walk.pending.empty()) return {};  // a date or a class of the teacher's own
  return NotGiven({"--before", "--class", "--dry-run"}, walk);
}

// The first word is completed here and later ones by the command itself. A command's function is
// only called with two or more words present, so the list it receives is never empty, as
// WalkOptions requires.
std::vector<std::string> Completions(const Args& words) {
  if (words.empty()) return {};
  if (words.size() == 1) {
    if (!words[0].empty() && words[0][0] == '-') return {"--help", "--version"};
    std::vector<std::string> names;
    for (const Command& command : Commands()) names.emplace_back(command.name);
    return names;
  }
  const Command* command = FindCommand(words[0]);
  if (command == nullptr || command->complete == nullptr) return {};
  return command->complete(Args(words.begin() + 1, words.end()));
}

int RunComplete(const Args& words) {
  for (const std::string& word : Completions(words)) std::printf("%s\n", word.c_str());
  // Output is buffered, so a failed write may only show at the flush. Having no words to offer is
  // still a success.
  return std::fflush(stdout) == 0 ? kExitOk : kExitFault;
}

}  // namespace drillsmith::cli
