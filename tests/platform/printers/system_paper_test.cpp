// SPDX-License-Identifier: MIT
// The system's paper (the PAPERSIZE variable, then the file PAPERCONF
// names, /etc/papersize by default), the two papers Drillsmith lays its
// pages out on, and a paper file that cannot be used: a device, a named
// pipe without a writer, a file too large. The paper file is always one of
// the test's own.
#include "platform/printers/system_paper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/printers/printer_checks.h"
#include "platform/process_checks.h"

namespace drillsmith {
namespace {

using printers_test::ScopedEnv;
using printers_test::TempDir;
using printers_test::WriteFile;
using process_test::Child;
using process_test::Report;

// Case does not matter, but the whole name has to match: "a4 " with its trailing space is not A4.
// Letter is the fallback, so an unknown or empty name yields it and not an error.
TEST(PaperOfName, A4IsA4AndEveryOtherNameLetter) {
  const struct {
    const char* name;
    PaperSize paper;
  } kCases[] = {
      {"a4", PaperSize::kA4},         {"A4", PaperSize::kA4},        {"letter", PaperSize::kLetter},
      {"Letter", PaperSize::kLetter}, {"legal", PaperSize::kLetter}, {"a5", PaperSize::kLetter},
      {"a4 ", PaperSize::kLetter},    {"", PaperSize::kLetter},
  };
  // The quotes in the message make the trailing space and the empty name visible.
  for (const auto& c : kCases) EXPECT_EQ(PaperOfName(c.name), c.paper) << "'" << c.name << "'";
}

// Each row that sets the variable points the file at the other paper, so a mix-up of the two
// sources changes the result. With "legal" in the variable and a4 in the file, Letter shows that
// an unrecognised name does not fall through to the file.
TEST(SystemPaper, ReadsTheVariableThenTheFile) {
  TempDir dir;
  const std::string a4_file = dir.PathOf("papersize-a4");
  const std::string letter_file = dir.PathOf("papersize-letter");
  const std::string legal_file = dir.PathOf("papersize-legal");
  WriteFile(a4_file, "a4\n");
  WriteFile(letter_file, "# the office's paper\nletter\n");
  WriteFile(legal_file, "legal\n");
  const struct {
    const char* name;
    const char* papersize;  // nullptr: not set
    std::string file;       // PAPERCONF
    PaperSize paper;
  } kCases[] = {
      {"the variable says a4", "a4", letter_file, PaperSize::kA4},
      {"the variable says letter", "letter", a4_file, PaperSize::kLetter},
      {"the variable in capitals", "A4", letter_file, PaperSize::kA4},
      {"the variable names another paper", "legal", a4_file, PaperSize::kLetter},
      {"no variable, the file says a4", nullptr, a4_file, PaperSize::kA4},
      {"no variable, the file says letter", nullptr, letter_file, PaperSize::kLetter},
      {"no variable, the file names another paper", nullptr, legal_file, PaperSize::kLetter},
      {"neither", nullptr, dir.PathOf("no-such-file"), PaperSize::kLetter},
  };
  for (const auto& c : kCases) {
    ScopedEnv papersize("PAPERSIZE", c.papersize);
    // Set in every row, even for "neither", which names a file that was not created, so that the
    // machine's own /etc/papersize does not decide the result.
    ScopedEnv paperconf("PAPERCONF", c.file.c_str());
    EXPECT_EQ(SystemPaper(), c.paper) << c.name;
  }
}

// The paper file is read as libpaper reads it: the first word, "#"
// starting a comment; a file that names no paper gives libpaper's default
// (letter here), a missing one letter. None of these is a problem.
TEST(ReadSystemPaper, TakesTheFirstWordOfTheFile) {
  ScopedEnv papersize("PAPERSIZE", nullptr);
  TempDir dir;
  const struct {
    const char* text;  // nullptr: no file
    PaperSize paper;
  } kCases[] = {
      {"a4\n", PaperSize::kA4},
      {"a4", PaperSize::kA4},
      {"A4\n", PaperSize::kA4},
      {"# the office's paper\n\n  a4  letter\n", PaperSize::kA4},
      {"\n\t a4\r\n", PaperSize::kA4},
      {"letter\n", PaperSize::kLetter},
      {"Letter\n", PaperSize::kLetter},
      {"legal\n", PaperSize::kLetter},
      {"a4#comment\n", PaperSize::kLetter},  // one word: no paper of that name
      {"# only a comment\n", PaperSize::kLetter},
      {"", PaperSize::kLetter},
      {nullptr, PaperSize::kLetter},
  };
  int file = 0;
  for (const auto& c : kCases) {
    const std::string path = dir.PathOf("papersize-" + std::to_string(++file));
    if (c.text != nullptr) WriteFile(path, c.text);
    const SystemPaperReading reading = ReadSystemPaper(path);
    const std::string text = c.text != nullptr ? c.text : "(no file)";
    EXPECT_EQ(reading.paper, c.paper) << "'" << text << "'";
    EXPECT_EQ(reading.problem, "") << "'" << text << "'";
  }
}

// The variable, when set, is all that counts: the file is not looked at.
TEST(ReadSystemPaper, TheVariableComesBeforeAnyFile) {
  const struct {
    const char* papersize;
    PaperSize paper;
  } kCases[] = {{"a4", PaperSize::kA4}, {"letter", PaperSize::kLetter}, {"", PaperSize::kLetter}};
  for (const auto& c : kCases) {
    ScopedEnv papersize("PAPERSIZE", c.papersize);
    const SystemPaperReading reading = ReadSystemPaper("/dev/zero");
    EXPECT_EQ(reading.paper, c.paper) << "'" << c.papersize << "'";
    EXPECT_EQ(reading.problem, "") << "'" << c.papersize << "'";
  }
}

// A paper file that is not a regular file of a sane size, or cannot be
// read, gives letter (even one that says a4) and says why. Each is read in
// a child with a time limit: a device that never ends (/dev/zero) or a
// named pipe that nobody writes must fail the test, not hang it.
TEST(ReadSystemPaper, AFileThatCannotBeUsedGivesLetterAndSaysWhy) {
  TempDir dir;
  const std::string fifo = dir.PathOf("papersize-fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = dir.PathOf("papersize-large");
  WriteFile(large, "a4\n" + std::string(kMaxPaperFileBytes, '#'));
  const std::string locked = dir.PathOf("papersize-unreadable");
  WriteFile(locked, "a4\n");
  chmod(locked.c_str(), 0);
  struct Case {
    std::string path;
    std::string problem;
  };
  std::vector<Case> cases = {
      {"/dev/zero", "is a character device, not a regular file"},
      {fifo, "is a named pipe, not a regular file"},
      {dir.path(), "is a directory, not a regular file"},
      {large, "is too large for a paper file: " + std::to_string(kMaxPaperFileBytes + 3) +
                  " bytes; at most " + std::to_string(kMaxPaperFileBytes)},
  };
  // The superuser reads a file whatever its mode.
  if (geteuid() != 0) cases.push_back({locked, "cannot be opened for reading (Permission denied)"});
  for (const Case& c : cases) {
    Child child([&](int report_fd) {
      unsetenv("PAPERSIZE");
      const SystemPaperReading reading = ReadSystemPaper(c.path);
      Report(report_fd, std::string(reading.paper == PaperSize::kA4 ? "a4" : "letter") + ": " +
                            reading.problem + "\n");
    });
    const std::string said = child.ReadUntil("\n", std::chrono::seconds(5));
    const std::optional<int> status = child.WaitWithin(std::chrono::seconds(1));
    EXPECT_TRUE(status.has_value()) << c.path << ": still reading after 6 s";
    EXPECT_EQ(said, "letter: the system's paper file " + c.path + " " + c.problem +
                        "; printing on letter paper\n");
  }
}

// SystemPaper tells the run why in one line on standard error.
TEST(SystemPaper, SaysWhyOnStandardError) {
  TempDir dir;
  ScopedEnv papersize("PAPERSIZE", nullptr);
  ScopedEnv paperconf("PAPERCONF", dir.path().c_str());
  ::testing::internal::CaptureStderr();
  const PaperSize paper = SystemPaper();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(paper, PaperSize::kLetter);
  EXPECT_EQ(said, "drillsmith: the system's paper file " + dir.path() +
                      " is a directory, not a regular file; printing on letter paper\n");
}

// The real program with a paper file that would feed libpaper forever:
// make prints on letter, says why once, and ends as usual.
TEST(SystemPaper, MakeWithADeviceForPaperFilePrintsOnLetter) {
  REQUIRE_DRILLSMITH_BINARY(binary);
  TempDir dir;
  WriteFile(dir.PathOf("CDE.DAT"), "TESTSITEThe Test School\r\nThe Test District\r\n");
  const process_test::BinaryRun run = process_test::RunBinary(
      binary, {"make", "whole", "add", "--seed", "7", "--printer", "pdf"}, dir.path(), [] {
        unsetenv("PAPERSIZE");
        setenv("PAPERCONF", "/dev/zero", 1);
      });
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
      << process_test::StatusText(run.status) << ": " << run.err;
  EXPECT_EQ(run.err,
            "drillsmith: the system's paper file /dev/zero is a character device, not a regular "
            "file; printing on letter paper\n");
  std::smatch made;
  ASSERT_TRUE(std::regex_search(run.out, made, std::regex(R"(sheet-\d+-whole-addition\.pdf)")))
      << run.out;
  const std::string pdf = printers_test::Contents(dir.PathOf(made.str()));
  ASSERT_FALSE(pdf.empty()) << made.str();
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos) << "not on letter paper";
}

}  // namespace
}  // namespace drillsmith
