// SPDX-License-Identifier: MIT
#include "app/command_line.h"
#include "runtime/word_list.h"

#include <getopt.h>

#include <string_view>

namespace drillsmith {
namespace {

// What is wrong with `word`, an option getopt_long did not take: several
// options start with it, or none is called so.
std::string UnknownOption(const std::string& word, const std::vector<OptionSpec>& options) {
  const std::string_view typed = std::string_view(word).substr(0, word.find('='));
  if (typed.starts_with("--") && typed.size() > 2) {
    std::vector<std::string> matches;
    for (const OptionSpec& option : options) {
      if (("--" + option.name).starts_with(typed)) matches.push_back("--" + option.name);
    }
    if (matches.size() > 1) {
      return "option \"" + std::string(typed) + "\" is ambiguous: " + ListWithOr(matches);
    }
  }
  return "unknown option \"" + std::string(typed) + "\"";
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& args,
                            const std::vector<OptionSpec>& options) {
  CommandLine line;
  // getopt_long works on a C argument vector, which it may reorder; it
  // gets copies of the words.
  // A word such as "-1" is a number as typed (a sheet number, a seed), not
  // a short option: it is hidden from getopt_long behind kNumberMark.
  constexpr char kNumberMark = '\x01';
  std::vector<std::string> words = {"drillsmith"};
  for (const std::string& arg : args) {
    const bool number = arg.size() > 1 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9';
    words.push_back(number ? kNumberMark + arg : arg);
  }
  const auto as_typed = [](const char* word) {
    return std::string(word[0] == kNumberMark ? word + 1 : word);
  };
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Each option's code is its index past kFirstCode, clear of getopt's own
  // codes (1 for a word of the command's, '?' and ':').
  constexpr int kFirstCode = 256;
  std::vector<option> table;
  for (size_t k = 0; k < options.size(); ++k) {
    table.push_back({options[k].name.c_str(), options[k].values > 0 ? required_argument : no_argument,
                     nullptr, kFirstCode + static_cast<int>(k)});
  }
  table.push_back({nullptr, 0, nullptr, 0});

  const int argc = static_cast<int>(words.size());
  // "-": the command's own words come back in their place (code 1); ":":
  // a missing value is reported as ':', and getopt says nothing itself.
  optind = 0;  // a fresh scan, whatever an earlier call left
  opterr = 0;
  for (;;) {
    const int found = getopt_long(argc, argv.data(), "-:", table.data(), nullptr);
    if (found == -1) break;
    if (found == 1) {
      line.words.push_back({false, as_typed(optarg), {}});
      continue;
    }
    if (found == '?') {
      line.error = UnknownOption(argv[optind - 1], options);
      return line;
    }
    const bool missing = found == ':';
    const int code = missing ? optopt : found;
    if (code < kFirstCode || code >= kFirstCode + static_cast<int>(options.size())) {
      line.error = UnknownOption(argv[optind - 1], options);
      return line;
    }
    const OptionSpec& spec = options[static_cast<size_t>(code - kFirstCode)];
    CommandWord word{true, "--" + spec.name, {}};
    if (spec.values > 0) {
      word.values.push_back(missing ? std::nullopt : std::optional<std::string>(as_typed(optarg)));
    }
    // A second value is the next word, when there is one.
    for (int more = 1; more < spec.values; ++more) {
      if (!missing && optind < argc) {
        word.values.emplace_back(as_typed(argv[optind++]));
      } else {
        word.values.emplace_back(std::nullopt);
      }
    }
    line.words.push_back(std::move(word));
    if (missing) break;
  }
  // After "--", the rest are the command's own words.
  for (int k = optind; k < argc; ++k) line.words.push_back({false, as_typed(argv[k]), {}});
  return line;
}

}  // namespace drillsmith
