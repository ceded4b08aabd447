// SPDX-License-Identifier: MIT
// The fault of a settings file that cannot be used, shared by the reader
// of the settings and the check of the file's shape that runs before it.
#ifndef DRILLSMITH_CONFIG_SETTINGS_ERROR_H_
#define DRILLSMITH_CONFIG_SETTINGS_ERROR_H_

#include <string>
#include <string_view>

#include "runtime/fault.h"

namespace drillsmith {

// A RunFault named "Bad file data", so it ends the run like any other
// fault. Its text reads «drillsmith.toml, line 3: price: text of 8
// characters is too long; at most 6»; `line` is 0 when the problem
// concerns the whole file, and a TOML syntax error also names its column.
class SettingsError : public RunFault {
 public:
  SettingsError(std::string_view file, int line, std::string_view problem, int column = 0)
      : RunFault(kBadFileData, std::string(file) +
                                   (line > 0 ? ", line " + std::to_string(line) : "") +
                                   (column > 0 ? ", column " + std::to_string(column) : "") + ": " +
                                   std::string(problem)),
        line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_CONFIG_SETTINGS_ERROR_H_
