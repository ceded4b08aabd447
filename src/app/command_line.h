// SPDX-License-Identifier: MIT
// Reading a command's arguments the GNU way, with getopt_long: options may
// be written "--count 12" or "--count=12", shortened as long as the
// shortening names one option ("--cop" for "--copies"), and given before,
// between or after the command's own words; "--" ends the options.
//
// The reader only splits the words: each command checks the values itself
// and words its own messages, as it always has.
#ifndef DRILLSMITH_APP_COMMAND_LINE_H_
#define DRILLSMITH_APP_COMMAND_LINE_H_

#include <optional>
#include <string>
#include <vector>

namespace drillsmith {

struct OptionSpec {
  std::string name;  // without its dashes: "count"
  int values = 0;    // the words it takes after it: 0, 1, or 2 ("--digits 3 2")
};

// One option as given, or one of the command's own words.
struct CommandWord {
  bool is_option = false;
  std::string name;  // an option's full name with its dashes ("--count"); else the word
  // An option's values, as typed; one that was not given (the arguments
  // ended) is missing.
  std::vector<std::optional<std::string>> values;
};

struct CommandLine {
  std::vector<CommandWord> words;  // in the order given: options and the command's words
  std::string error;               // an unknown or ambiguous option: what is wrong
};

// Splits `args` (the words after the command's name) by `options`.
CommandLine ReadCommandLine(const std::vector<std::string>& args,
                            const std::vector<OptionSpec>& options);

}  // namespace drillsmith

#endif  // DRILLSMITH_APP_COMMAND_LINE_H_
