// SPDX-License-Identifier: MIT
// Where the program's own files are looked for: the site file CDE.DAT and
// the settings file drillsmith.toml.
//
// The current directory comes first, so a classroom's directory with its
// own files works as it always has; then the user's configuration
// directory ($XDG_CONFIG_HOME/drillsmith, by default ~/.config/drillsmith),
// then the system's (/etc/drillsmith, where the package installs a sample
// site file and a commented settings file). The first place that has the
// file is the one read. A file that is missing everywhere is named with
// every place looked in, and with the sample to copy when one is
// installed.
#ifndef DRILLSMITH_PLATFORM_CONFIG_FILES_H_
#define DRILLSMITH_PLATFORM_CONFIG_FILES_H_

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_reader.h"
#include "runtime/services.h"

namespace drillsmith {

struct ConfigPlaces {
  std::vector<std::string> directories;  // in order; "." is the current directory
  std::string samples;                   // where the package keeps samples to copy ("" for none)
};

// Reads an environment variable: nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The places of the program's files for the environment `env`: ".", then
// $XDG_CONFIG_HOME/drillsmith when that is an absolute path, else
// $HOME/.config/drillsmith when HOME is set, then `system_directory`.
ConfigPlaces StandardConfigPlaces(const EnvironmentLookup& env, const std::string& system_directory,
                                  const std::string& samples);
// The same for the process's environment and the installed directories.
ConfigPlaces StandardConfigPlaces();

// The sheet journal a run uses when the settings choose none: an existing
// drillsmith-sheets.sqlite in the current directory (so that a journal
// kept there is never lost), else $XDG_STATE_HOME/drillsmith/sheets.sqlite
// ($XDG_STATE_HOME absolute, else ~/.local/state), else the current
// directory's file when there is no home at all.
std::string StandardJournalPath(const EnvironmentLookup& env, const std::string& here_name);
std::string StandardJournalPath(const std::string& here_name);

// Makes the directory that holds the journal at `path`, and those above
// it, as the user's own (mode 0700), when it is the state directory's and
// missing. A directory that cannot be made is left to the journal, which
// says why it cannot be written.
void MakeJournalDirectory(const std::string& path);

class ConfigFileReader : public FileReader {
 public:
  explicit ConfigFileReader(ConfigPlaces places = StandardConfigPlaces());

  // A bare name is looked for in each place in turn; a name with a "/" is
  // read as it is. A file found but not readable is a fault naming it.
  std::optional<std::string> Read(const std::string& name) override;
  // The file as found («CDE.DAT in directory /home/ann»); for one found
  // nowhere, every place looked in, and the sample to copy if there is one.
  std::string Where(const std::string& name) override;

 private:
  std::string PathIn(const std::string& directory, const std::string& name) const;

  ConfigPlaces places_;
  SystemFileReader files_;
  std::map<std::string, std::string> found_;  // bare name -> the path it was read from
};

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_CONFIG_FILES_H_
