// SPDX-License-Identifier: MIT
// drillsmith make under a file-size limit (ulimit -f): the write past the
// limit fails instead of SIGXFSZ killing the program, the run ends with a
// Device fault naming the file, no PDF is left behind half written, and
// the printer file ends at the end of a whole line. The real binary runs,
// with the limit set on it as the shell would.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/printers/printer_checks.h"
#include "platform/process_checks.h"

namespace drillsmith {
namespace {

using printers_test::Contents;
using printers_test::TempDir;
using printers_test::WriteFile;
using process_test::BinaryRun;
using process_test::RunBinary;
using process_test::StatusText;

constexpr char kSiteFile[] = "TESTSITEThe Test School\r\nThe Test District\r\n";

// Three sheets of 99 problems, the same every time.
std::vector<std::string> MakeArgs(const std::string& printer) {
  return {"make", "whole",  "add", "--count",   "99",   "--copies",
          "3",    "--seed", "7",   "--printer", printer};
}

void PrepareDirectory(const TempDir& dir) { WriteFile(dir.PathOf("CDE.DAT"), kSiteFile); }

std::vector<std::string> NamesBesideTheSiteFile(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename() != "CDE.DAT") names.push_back(entry.path().filename().string());
  }
  return names;
}

std::function<void()> FileSizeLimit(rlim_t bytes) {
  return [bytes] {
    struct rlimit limit = {bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
  };
}

TEST(FileSizeLimit, MakeEndsWithADeviceFaultAndNoHalfPdf) {
  REQUIRE_DRILLSMITH_BINARY(binary);
  TempDir dir;
  PrepareDirectory(dir);
  const BinaryRun run = RunBinary(binary, MakeArgs("pdf"), dir.path(), FileSizeLimit(16384));
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1)
      << StatusText(run.status) << "\n"
      << run.err;
  EXPECT_EQ(run.err.rfind("drillsmith: Device fault: PDF file sheet-", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("-whole-addition.pdf: File too large\n"), std::string::npos) << run.err;
  const std::vector<std::string> left = NamesBesideTheSiteFile(dir);
  EXPECT_TRUE(left.empty()) << "left behind: " << left.front();
}

TEST(FileSizeLimit, MakeCutsThePrinterFileBackToAWholeLine) {
  REQUIRE_DRILLSMITH_BINARY(binary);
  // The whole stream, without a limit.
  TempDir free_dir;
  PrepareDirectory(free_dir);
  const BinaryRun free_run = RunBinary(binary, MakeArgs("text"), free_dir.path());
  ASSERT_TRUE(WIFEXITED(free_run.status) && WEXITSTATUS(free_run.status) == 0) << free_run.err;
  const std::string whole = Contents(free_dir.PathOf("DRILLSMITH.PRN"));
  constexpr size_t kLimit = 10000;
  ASSERT_GT(whole.size(), kLimit);

  TempDir dir;
  PrepareDirectory(dir);
  const BinaryRun run = RunBinary(binary, MakeArgs("text"), dir.path(), FileSizeLimit(kLimit));
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1)
      << StatusText(run.status) << "\n"
      << run.err;
  // The sheet journal beside it meets the same limit: one line says so
  // before the fault, and the sheets still print as far as they can.
  const std::string fault = "drillsmith: Device fault: printer file DRILLSMITH.PRN: File too large\n";
  ASSERT_GE(run.err.size(), fault.size()) << run.err;
  EXPECT_EQ(run.err.substr(run.err.size() - fault.size()), fault) << run.err;
  const std::string journal_line = run.err.substr(0, run.err.size() - fault.size());
  if (!journal_line.empty()) {
    EXPECT_EQ(journal_line.rfind("drillsmith: sheet journal drillsmith-sheets.sqlite in directory ", 0),
              0u)
        << run.err;
    EXPECT_NE(journal_line.find("File too large"), std::string::npos) << run.err;
  }
  const std::string printed = Contents(dir.PathOf("DRILLSMITH.PRN"));
  ASSERT_GT(printed.size(), 0u);
  EXPECT_LE(printed.size(), kLimit);
  EXPECT_EQ(printed, whole.substr(0, printed.size())) << "not the start of the stream";
  EXPECT_EQ(printed.substr(printed.size() - 2), "\r\n") << "ends in the middle of a line";
  // It stops at the last line that fits whole: the next one would not have.
  const size_t next_end = whole.find("\r\n", printed.size());
  ASSERT_NE(next_end, std::string::npos);
  EXPECT_GT(next_end + 2, kLimit) << "a line that fitted was cut off too";
}

}  // namespace
}  // namespace drillsmith
