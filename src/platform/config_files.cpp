// SPDX-License-Identifier: MIT
#include "platform/config_files.h"
#include "runtime/word_list.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace drillsmith {

#ifndef DRILLSMITH_SYSCONF_DIR
// Builds the ordered list of configuration directories, chooses the journal's path and reads files
// by trying each directory in turn. The reader remembers where each bare name was found, and Where
// uses that memory, so its answer depends on an earlier Read. The environment comes in as a
// function, which lets a caller supply other values than the process's own.
#define DRILLSMITH_SYSCONF_DIR "/etc/drillsmith"
#endif
#ifndef DRILLSMITH_EXAMPLES_DIR
#define DRILLSMITH_EXAMPLES_DIR "/usr/share/doc/drillsmith/examples"
#endif

ConfigPlaces StandardConfigPlaces(const EnvironmentLookup& env, const std::string& system_directory,
                                  const std::string& samples) {
  ConfigPlaces places;
  places.directories.push_back(".");
  const char* config_home = env("XDG_CONFIG_HOME");
  const char* home = env("HOME");
  // An empty or relative value counts as unset and falls through to HOME; if that is not absolute
  // either, only the current and system directories remain.
  if (config_home != nullptr && config_home[0] == '/') {
    places.directories.push_back(std::string(config_home) + "/drillsmith");
  } else if (home != nullptr && home[0] == '/') {
    places.directories.push_back(std::string(home) + "/.config/drillsmith");
  }
  places.directories.push_back(system_directory);
  places.samples = samples;
  return places;
}

ConfigPlaces StandardConfigPlaces() {
  return StandardConfigPlaces([](const char* name) { return std::getenv(name); },
                              DRILLSMITH_SYSCONF_DIR, DRILLSMITH_EXAMPLES_DIR);
}

std::string StandardJournalPath(const EnvironmentLookup& env, const std::string& here_name) {
  struct stat info;
  // lstat does not follow links, so even a dangling symbolic link of this name keeps the journal
  // here.
  if (lstat(here_name.c_str(), &info) == 0) return here_name;
  const char* state_home = env("XDG_STATE_HOME");
  const char* home = env("HOME");
  if (state_home != nullptr && state_home[0] == '/') {
    return std::string(state_home) + "/drillsmith/sheets.sqlite";
  }
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/drillsmith/sheets.sqlite";
  return here_name;
}

std::string StandardJournalPath(const std::string& here_name) {
  return StandardJournalPath([](const char* name) { return std::getenv(name); }, here_name);
}

void MakeJournalDirectory(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return;
  // Each missing directory from the top down; those there already stay as
  // they are.
  for (size_t at = path.find('/', 1); at != std::string::npos && at <= slash;
       at = path.find('/', at + 1)) {
    // For "/a/b/c.sqlite" this gives "/a", then "/a/b"; the file name after the last slash is
    // never made.
    const std::string directory = path.substr(0, at);
    // EEXIST lets the walk go on past directories already there; any other error ends it silently.
    if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
}

ConfigFileReader::ConfigFileReader(ConfigPlaces places) : places_(std::move(places)) {}

std::string ConfigFileReader::PathIn(const std::string& directory, const std::string& name) const {
  // The current directory adds no prefix, so Where can recognise a file found there by its path
  // being equal to its name.
  return directory == "." ? name : directory + "/" + name;
}

std::optional<std::string> ConfigFileReader::Read(const std::string& name) {
  if (name.find('/') != std::string::npos) return files_.Read(name);
  for (const std::string& directory : places_.directories) {
    const std::string path = PathIn(directory, name);
    // Only a missing file moves the search on: a fault thrown here leaves the loop, so an
    // unreadable file is not passed over for a later one.
    if (std::optional<std::string> bytes = files_.Read(path)) {
      found_[name] = path;
      return bytes;
    }
  }
  return std::nullopt;
}

std::string ConfigFileReader::Where(const std::string& name) {
  if (name.find('/') != std::string::npos) return files_.Where(name);
  if (const auto found = found_.find(name); found != found_.end()) {
    const std::string& path = found->second;
    if (path == name) return files_.Where(name);
    // PathIn joined the directory and a name without slashes, so the last slash is where they
    // meet.
    const size_t slash = path.rfind('/');
    return name + " in directory " + path.substr(0, slash);
  }
  std::vector<std::string> places;
  for (const std::string& directory : places_.directories) {
    char cwd[4096];
    places.push_back(directory != "." ? directory
                     : getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd)
                                                          : "the current directory");
  }
  std::string where = name + " in directory " + ListWithOr(places);
  struct stat info;
  const std::string sample = places_.samples.empty() ? "" : places_.samples + "/" + name;
  if (!sample.empty() && stat(sample.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    where += " (copy the sample " + sample + " to one of them)";
  }
  return where;
}

}  // namespace drillsmith
