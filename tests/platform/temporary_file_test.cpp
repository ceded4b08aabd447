// SPDX-License-Identifier: MIT
// A file written under a temporary name: which names count as temporaries
// of a family, every temporary of a run removed by a signal, and the
// temporaries of a writer that is gone (killed) removed by the next one,
// while those of a live writer stay. The writers run in child processes of
// their own, so that they can be killed or kept alive.
#include "platform/temporary_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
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

using printers_test::Contents;
using printers_test::Exists;
using printers_test::Names;
using printers_test::TempDir;
using printers_test::WriteFile;
using process_test::Child;
using process_test::Report;
using process_test::StatusText;

const std::string kFinal = "sheet-417-whole-addition.pdf";

TEST(IsTemporaryOfFamily, TakesOnlyTheNamesOfTemporariesOfTheSameKindOfFile) {
  const struct {
    const char* name;
    const char* final_name;
    bool of_family;
  } kCases[] = {
      {".sheet-417-whole-addition.pdf.tmp-Ab3xYz", "sheet-417-whole-addition.pdf", true},
      {".sheet-5-fraction-division-keys.pdf.tmp-000000", "sheet-417-whole-addition.pdf", true},
      {".sheet-417-whole-addition.pdf.tmp-Ab3xY", "sheet-417-whole-addition.pdf", false},
      {".sheet-417-whole-addition.pdf.tmp-Ab3xYz7", "sheet-417-whole-addition.pdf", false},
      {".sheet-417-whole-addition.pdf.tmp-Ab3x_z", "sheet-417-whole-addition.pdf", false},
      {"sheet-417-whole-addition.pdf.tmp-Ab3xYz", "sheet-417-whole-addition.pdf", false},
      {".sheet-417-whole-addition.pdf.tmp.Ab3xYz", "sheet-417-whole-addition.pdf", false},
      {".sheet-417-whole-addition.txt.tmp-Ab3xYz", "sheet-417-whole-addition.pdf", false},
      {".notes.pdf.tmp-Ab3xYz", "sheet-417-whole-addition.pdf", false},
      {".sheets.pdf.tmp-Ab3xYz", "sheet-417-whole-addition.pdf", false},
      {".sheet-417-whole-addition.pdf", "sheet-417-whole-addition.pdf", false},
      {".tmp-Ab3xYz", "sheet-417-whole-addition.pdf", false},
      {"sheet-417-whole-addition.pdf", "sheet-417-whole-addition.pdf", false},
      {".report-2.pdf.tmp-Ab3xYz", "report.pdf", true},
      {".report.pdf.tmp-Ab3xYz", "report.pdf", true},
      {".other.pdf.tmp-Ab3xYz", "report.pdf", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsTemporaryOfFamily(c.name, c.final_name), c.of_family)
        << c.name << " beside " << c.final_name;
  }
}

// The temporaries in `dir` (a '.' and the final name, ".tmp-", 6 letters).
std::vector<std::string> Temporaries(const std::string& dir) {
  static const std::regex kTemporary(R"(\..*\.tmp-[A-Za-z0-9]{6})");
  std::vector<std::string> found;
  for (const std::string& name : Names(dir, true)) {
    if (std::regex_match(name, kTemporary)) found.push_back(name);
  }
  return found;
}

// In a child: makes the temporary of `final_path`, writes a little into
// it, closes it when `close` says so, reports its path and waits.
void WriteAndWait(const std::string& final_path, bool close, int report_fd) {
  process_signals::InstallSignalTable();
  TemporaryFile file(final_path);
  if (!file.valid()) {
    Report(report_fd, "no temporary\n");
    _exit(1);
  }
  (void)!write(file.fd(), "%PDF-1.5\n", 9);
  if (close && file.Close() != 0) _exit(1);
  Report(report_fd, file.path() + "\n");
  for (;;) pause();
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

// A killed writer (SIGKILL: nothing could remove its temporary) leaves its
// temporary unlocked; the first temporary made in that directory removes
// it. A live writer's temporary stays, also once it is closed (it waits to
// be published).
TEST(TemporaryFile, TheNextTemporaryRemovesAKilledWritersOnlyAndNotALiveOnes) {
  TempDir dir;
  Child writing([&](int report_fd) { WriteAndWait(dir.PathOf(kFinal), false, report_fd); });
  Child closed([&](int report_fd) { WriteAndWait(dir.PathOf(kFinal), true, report_fd); });
  std::string writing_path = writing.ReadUntil("\n");
  std::string closed_path = closed.ReadUntil("\n");
  ASSERT_NE(writing_path.find(".tmp-"), std::string::npos) << writing_path;
  ASSERT_NE(closed_path.find(".tmp-"), std::string::npos) << closed_path;
  writing_path.pop_back();
  closed_path.pop_back();
  // The killed writer's own first temporary looked at the live ones too.
  Child killed([&](int report_fd) { WriteAndWait(dir.PathOf(kFinal), false, report_fd); });
  std::string killed_path = killed.ReadUntil("\n");
  ASSERT_NE(killed_path.find(".tmp-"), std::string::npos) << killed_path;
  killed_path.pop_back();
  kill(killed.pid(), SIGKILL);
  killed.Wait();
  ASSERT_TRUE(Exists(killed_path)) << "SIGKILL leaves the temporary";
  ASSERT_EQ(Temporaries(dir.path()).size(), 3u);

  {
    const TemporaryFile next(dir.PathOf("sheet-5-fraction-division.pdf"));
    ASSERT_TRUE(next.valid());
    EXPECT_TRUE(Exists(next.path()));
    EXPECT_TRUE(Exists(writing_path)) << "a live writer's temporary was removed";
    EXPECT_TRUE(Exists(closed_path)) << "a closed, unpublished temporary was removed";
    EXPECT_EQ(Contents(writing_path), "%PDF-1.5\n");
    EXPECT_FALSE(Exists(killed_path)) << "the killed writer's temporary is still there";
    EXPECT_EQ(Temporaries(dir.path()).size(), 3u);
  }
  EXPECT_EQ(Temporaries(dir.path()).size(), 2u) << "the live writers' two";
}

// What a directory holds besides a stale temporary is never touched: names
// of another family, a link named like a temporary (not followed), a
// directory and a named pipe named like one (not opened).
TEST(RemoveStaleTemporaries, RemovesUnlockedTemporariesOfTheFamilyOnly) {
  TempDir dir;
  TempDir elsewhere;
  WriteFile(elsewhere.PathOf("target"), "a teacher's file");
  WriteFile(dir.PathOf(".sheet-2-integer-division.pdf.tmp-Zz9Yy8"), "%PDF-1.5 stale");
  WriteFile(dir.PathOf(".sheet-3-decimal-add.pdf.tmp-Qq1Ww2"), "");  // killed before a byte
  WriteFile(dir.PathOf(".notes.txt.tmp-Ab3xYz"), "another program's");
  WriteFile(dir.PathOf(".sheet-4-whole-addition.pdf.tmp-Ab3x"), "not a temporary name");
  WriteFile(dir.PathOf("sheet-417-whole-addition.pdf"), "a published sheet");
  ASSERT_EQ(symlink(elsewhere.PathOf("target").c_str(),
                    dir.PathOf(".sheet-9-whole-addition.pdf.tmp-Link00").c_str()),
            0);
  ASSERT_EQ(mkdir(dir.PathOf(".sheet-8-whole-addition.pdf.tmp-Dir000").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(dir.PathOf(".sheet-7-whole-addition.pdf.tmp-Fifo00").c_str(), 0600), 0);

  EXPECT_EQ(RemoveStaleTemporaries(dir.path(), kFinal), 2);
  EXPECT_EQ(Names(dir.path(), true),
            (std::vector<std::string>{
                ".notes.txt.tmp-Ab3xYz", ".sheet-4-whole-addition.pdf.tmp-Ab3x",
                ".sheet-7-whole-addition.pdf.tmp-Fifo00", ".sheet-8-whole-addition.pdf.tmp-Dir000",
                ".sheet-9-whole-addition.pdf.tmp-Link00", "sheet-417-whole-addition.pdf"}));
  EXPECT_EQ(Contents(elsewhere.PathOf("target")), "a teacher's file");
  EXPECT_EQ(RemoveStaleTemporaries(dir.path(), kFinal), 0);
  EXPECT_EQ(RemoveStaleTemporaries(dir.PathOf("no-such-directory"), kFinal), 0);
}

}  // namespace
}  // namespace drillsmith
