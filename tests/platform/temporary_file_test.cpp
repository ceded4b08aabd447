// A file written under a temporary name: every temporary of a run removed
// by a signal. The writers run in child processes of their own, so that
// they can be killed.
#include "platform/temporary_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/printers/printer_checks.h"
#include "platform/process_checks.h"
#include "platform/process_signals.h"

namespace drillsmith {
namespace {

using printers_test::Names;
using printers_test::TempDir;
using process_test::Child;
using process_test::Report;
using process_test::StatusText;

const std::string kFinal = "sheet-417-whole-addition.pdf";

// The temporaries in `dir` (a '.' and the final name, ".tmp-", 6 letters).
std::vector<std::string> Temporaries(const std::string& dir) {
  static const std::regex kTemporary(R"(\..*\.tmp-[A-Za-z0-9]{6})");
  std::vector<std::string> found;
  for (const std::string& name : Names(dir, true)) {
    if (std::regex_match(name, kTemporary)) found.push_back(name);
  }
  return found;
}

// Every temporary the run holds goes with a signal that ends it, not only
// the first one.
TEST(TemporaryFile, EveryTemporaryOfTheRunGoesWithASignal) {
  TempDir dir;
  Child child([&](int report_fd) {
    process_signals::InstallSignalTable();
    TemporaryFile sheets(dir.PathOf(kFinal));
    TemporaryFile keys(dir.PathOf("sheet-417-whole-addition-keys.pdf"));
    Report(report_fd, sheets.valid() && keys.valid() ? "made\n" : "not made\n");
    for (;;) pause();
  });
  ASSERT_NE(child.ReadUntil("\n").find("made\n"), std::string::npos);
  ASSERT_EQ(Temporaries(dir.path()).size(), 2u);
  kill(child.pid(), SIGTERM);
  const std::optional<int> status = child.WaitWithin(std::chrono::seconds(10));
  ASSERT_TRUE(status.has_value()) << "SIGTERM did not end it";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << StatusText(*status);
  EXPECT_TRUE(Temporaries(dir.path()).empty()) << Temporaries(dir.path()).size() << " left";
}

}  // namespace
}  // namespace drillsmith
