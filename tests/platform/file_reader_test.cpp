// SPDX-License-Identifier: MIT
// The real file reader on a scratch directory: regular files are read
// whole; what is missing is nullopt; directories, named pipes and devices
// are refused at once without being read; a file over the limit is refused.
#include "platform/file_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/fault.h"

namespace drillsmith {
namespace {

using namespace std::string_literals;

class SystemFileReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A reader that waits on a named pipe would hang the test: the alarm
    // ends it instead.
    alarm(10);
    std::string pattern = ::testing::TempDir() + "file_reader_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    alarm(0);
    const std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(PathOf(name), std::ios::binary);
    out << bytes;
  }

  // The fault reading `name` ends in; fails the test if none.
  static RunFault FaultOf(SystemFileReader& reader, const std::string& path) {
    try {
      reader.Read(path);
    } catch (const RunFault& fault) {
      return fault;
    }
    ADD_FAILURE() << path << ": no fault";
    return RunFault("", "");
  }

  std::string dir_;
};

TEST_F(SystemFileReaderTest, ReadsARegularFileWhole) {
  const std::string bytes = "SCHOOL01Oak\r\nRoom\x00 4\x1A\xFF\n"s + std::string(20000, 'x');
  Write("CDE.DAT", bytes);
  SystemFileReader reader;
  EXPECT_EQ(reader.Read(PathOf("CDE.DAT")), bytes);
  Write("empty", "");
  EXPECT_EQ(reader.Read(PathOf("empty")), "");
  // Through a symbolic link, too.
  ASSERT_EQ(symlink(PathOf("CDE.DAT").c_str(), PathOf("link").c_str()), 0);
  EXPECT_EQ(reader.Read(PathOf("link")), bytes);
}

TEST_F(SystemFileReaderTest, NoSuchFileIsNullopt) {
  Write("plain", "x");
  SystemFileReader reader;
  EXPECT_EQ(reader.Read(PathOf("CDE.DAT")), std::nullopt);
  EXPECT_EQ(reader.Read(PathOf("no-such-directory/CDE.DAT")), std::nullopt);
  EXPECT_EQ(reader.Read(PathOf("plain/CDE.DAT")), std::nullopt);  // a file is no directory
  ASSERT_EQ(symlink(PathOf("gone").c_str(), PathOf("dangling").c_str()), 0);
  EXPECT_EQ(reader.Read(PathOf("dangling")), std::nullopt);
}

TEST_F(SystemFileReaderTest, WhatIsNotARegularFileIsBadFileData) {
  ASSERT_EQ(mkdir(PathOf("a directory").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(PathOf("a pipe").c_str(), 0644), 0);
  ASSERT_EQ(symlink(PathOf("a pipe").c_str(), PathOf("a link to a pipe").c_str()), 0);
  const struct {
    std::string path;
    std::string concerns;
  } kCases[] = {
      {PathOf("a directory"), PathOf("a directory") + " is a directory, not a regular file"},
      {PathOf("a pipe"), PathOf("a pipe") + " is a named pipe, not a regular file"},
      {PathOf("a link to a pipe"),
       PathOf("a link to a pipe") + " is a named pipe, not a regular file"},
      {"/dev/null", "/dev/null is a character device, not a regular file"},
  };
  SystemFileReader reader;
  for (const auto& c : kCases) {
    const auto started = std::chrono::steady_clock::now();
    const RunFault fault = FaultOf(reader, c.path);
    EXPECT_EQ(fault.name(), kBadFileData) << c.path;
    EXPECT_EQ(fault.concerns(), c.concerns) << c.path;
    // A named pipe without a writer is refused at once, not waited on.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << c.path;
  }
}

// While a writer holds the pipe open, a reader that opened it would wait
// for its data; the reader refuses it all the same, and the writer's bytes
// stay unread.
TEST_F(SystemFileReaderTest, APipeWithAWriterIsRefusedToo) {
  const std::string pipe = PathOf("CDE.DAT");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  const int holder = open(pipe.c_str(), O_RDWR | O_NONBLOCK);  // reader and writer at once
  ASSERT_GE(holder, 0);
  ASSERT_EQ(write(holder, "A\nB\n", 4), 4);
  SystemFileReader reader;
  EXPECT_EQ(FaultOf(reader, pipe).name(), kBadFileData);
  char buffer[8];
  EXPECT_EQ(read(holder, buffer, sizeof buffer), 4);
  close(holder);
}

TEST_F(SystemFileReaderTest, AFileOverTheLimitIsBadFileData) {
  Write("ten", "0123456789");
  Write("eleven", "0123456789X");
  SystemFileReader reader(10);
  EXPECT_EQ(reader.Read(PathOf("ten")), "0123456789");
  const RunFault fault = FaultOf(reader, PathOf("eleven"));
  EXPECT_EQ(fault.name(), kBadFileData);
  EXPECT_EQ(fault.concerns(), PathOf("eleven") + " is too large: 11 bytes; at most 10");
}

// Run in a child process that, when the tests run as root (who reads every
// file), first becomes an ordinary user.
TEST_F(SystemFileReaderTest, AFileWithoutReadPermissionIsAnAccessError) {
  Write("locked", "x");
  ASSERT_EQ(chmod(PathOf("locked").c_str(), 0), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  // The child works in this test's directory, which the parent removes.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && setuid(65534) != 0) std::_Exit(2);
        SystemFileReader reader;
        try {
          reader.Read(PathOf("locked"));
        } catch (const RunFault& fault) {
          std::fprintf(stderr, "%s: %s\n", fault.name().c_str(), fault.concerns().c_str());
          std::_Exit(0);
        }
        std::_Exit(1);
      },
      ::testing::ExitedWithCode(0),
      "^Path/File access error: .*/locked cannot be opened for reading \\(Permission denied\\)");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(SystemFileReaderTest, WhereNamesTheDirectoryOfARelativeName) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  SystemFileReader reader;
  EXPECT_EQ(reader.Where("CDE.DAT"), "CDE.DAT in directory " + std::string(cwd));
  EXPECT_EQ(reader.Where("/srv/CDE.DAT"), "/srv/CDE.DAT");
}

}  // namespace
}  // namespace drillsmith
