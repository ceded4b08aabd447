// SPDX-License-Identifier: MIT
// Where the program's files are looked for: the current directory, the
// user's configuration directory, the system's; and the journal's place.
#include "platform/config_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "runtime/fault.h"

namespace drillsmith {
namespace {

// Checks the order in which configuration places are tried, how a file is found and named in them,
// and where the journal goes. ScratchTree supplies real directories under the test's temporary
// directory and removes them when it goes out of scope. Env stands in for the process environment,
// so the results don't depend on the user's own HOME or XDG settings. The tests put files into
// some of the places and compare what is read, or which path is named.
class ScratchTree {
 public:
  ScratchTree() {
    std::string pattern = ::testing::TempDir() + "places_XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer. root_ copies
    // the result before the buffer goes away.
    root_ = mkdtemp(pattern.data());
  }
  ~ScratchTree() { std::system(("rm -rf '" + root_ + "'").c_str()); }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) const {
    // The parent directories come first, as std::ofstream doesn't make them.
    std::system(("mkdir -p \"$(dirname '" + Path(name) + "')\"").c_str());
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before a reader opens it.
    std::ofstream(Path(name)) << bytes;
  }

 private:
  std::string root_;
};

// An environment of the test's own.
EnvironmentLookup Env(std::map<std::string, std::string> values) {
  // The map moves into the function object, and the returned pointers lead into it, so they hold
  // as long as that object lives. An unset name gives nullptr, as getenv does.
  return [values = std::move(values)](const char* name) -> const char* {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : found->second.c_str();
  };
}

// With neither HOME nor XDG_CONFIG_HOME set there is no user directory, and the list shrinks to
// two places.
TEST(ConfigPlaces, TheCurrentDirectoryThenTheUsersThenTheSystems) {
  const struct {
    std::map<std::string, std::string> env;
    std::vector<std::string> directories;
  } kCases[] = {
      {{{"HOME", "/home/ann"}}, {".", "/home/ann/.config/drillsmith", "/etc/drillsmith"}},
      {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg"}},
       {".", "/cfg/drillsmith", "/etc/drillsmith"}},
      // A relative XDG_CONFIG_HOME is to be ignored.
      {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "cfg"}},
       {".", "/home/ann/.config/drillsmith", "/etc/drillsmith"}},
      {{}, {".", "/etc/drillsmith"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(StandardConfigPlaces(Env(c.env), "/etc/drillsmith", "").directories, c.directories);
  }
}

// The directory "here" doesn't exist at first, so a missing place must be passed over without a
// fault.
TEST(ConfigFileReader, ReadsTheFirstPlaceThatHasTheFile) {
  ScratchTree tree;
  tree.Put("user/CDE.DAT", "user's");
  tree.Put("etc/CDE.DAT", "system's");
  tree.Put("etc/drillsmith.toml", "system settings");
  const ConfigPlaces places{{tree.Path("here"), tree.Path("user"), tree.Path("etc")}, ""};
  ConfigFileReader files(places);
  EXPECT_EQ(files.Read("CDE.DAT"), "user's");
  EXPECT_EQ(files.Where("CDE.DAT"), "CDE.DAT in directory " + tree.Path("user"));
  EXPECT_EQ(files.Read("drillsmith.toml"), "system settings");
  tree.Put("here/CDE.DAT", "here's");
  // A second reader is made after the new file is put in place, so the check doesn't depend on
  // what the first one found.
  ConfigFileReader again(places);
  EXPECT_EQ(again.Read("CDE.DAT"), "here's") << "the current directory comes first";
  EXPECT_EQ(again.Read("nothing.txt"), std::nullopt);
}

TEST(ConfigFileReader, AFileFoundNowhereIsNamedWithEveryPlaceAndTheSample) {
  ScratchTree tree;
  tree.Put("samples/CDE.DAT", "SCHOOL01Sample School\n");
  ConfigFileReader files(
      {{tree.Path("here"), tree.Path("user"), tree.Path("etc")}, tree.Path("samples")});
  EXPECT_EQ(files.Read("CDE.DAT"), std::nullopt);
  // The places are joined by commas with "or" before the last. The hint about the sample follows
  // because the samples directory holds a file of that name.
  EXPECT_EQ(files.Where("CDE.DAT"), "CDE.DAT in directory " + tree.Path("here") + ", " +
                                        tree.Path("user") + " or " + tree.Path("etc") +
                                        " (copy the sample " + tree.Path("samples/CDE.DAT") +
                                        " to one of them)");
  // No sample of that name: no word of one.
  EXPECT_EQ(files.Where("other.txt").find("sample"), std::string::npos);
}

TEST(ConfigFileReader, AFileFoundButNotReadableIsAFaultNamingIt) {
  ScratchTree tree;
  mkdir(tree.Path("user").c_str(), 0700);
  // A directory can be found but not read as a file, whoever runs the test; taking away
  // permissions would not stop root.
  mkdir(tree.Path("user/CDE.DAT").c_str(), 0700);  // a directory of that name
  ConfigFileReader files({{tree.Path("here"), tree.Path("user")}, ""});
  try {
    files.Read("CDE.DAT");
    // Reached when no fault was thrown, which would otherwise let the test pass unnoticed.
    ADD_FAILURE() << "read";
  } catch (const RunFault& fault) {
    EXPECT_NE(std::string(fault.what()).find(tree.Path("user/CDE.DAT")), std::string::npos)
        << fault.what();
  }
}

TEST(StandardJournalPath, AJournalHereFirstThenTheUsersStateDirectory) {
  ScratchTree tree;
  const std::string here = tree.Path("drillsmith-sheets.sqlite");
  EXPECT_EQ(StandardJournalPath(Env({{"HOME", "/home/ann"}}), here),
            "/home/ann/.local/state/drillsmith/sheets.sqlite");
  EXPECT_EQ(StandardJournalPath(Env({{"HOME", "/home/ann"}, {"XDG_STATE_HOME", "/state"}}), here),
            "/state/drillsmith/sheets.sqlite");
  EXPECT_EQ(StandardJournalPath(Env({}), here), here) << "no home: the current directory";
  // This must come after the checks above, which need a place without a journal. From here on the
  // file outranks HOME.
  tree.Put("drillsmith-sheets.sqlite", "");
  EXPECT_EQ(StandardJournalPath(Env({{"HOME", "/home/ann"}}), here), here)
      << "a journal kept here is never left behind";
}

TEST(MakeJournalDirectory, MakesTheMissingDirectoriesTheUsersOwn) {
  ScratchTree tree;
  MakeJournalDirectory(tree.Path("state/drillsmith/sheets.sqlite"));
  // The word struct is needed because a function of the same name hides the type.
  struct stat info;
  ASSERT_EQ(stat(tree.Path("state/drillsmith").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // The mask drops the file type bits and leaves the permissions: all for the owner, none for
  // others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_NE(stat(tree.Path("state/drillsmith/sheets.sqlite").c_str(), &info), 0)
      << "the journal itself is not made here";
}

}  // namespace
}  // namespace drillsmith
