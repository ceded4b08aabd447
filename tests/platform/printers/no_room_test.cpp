// SPDX-License-Identifier: MIT
// A disk with no room: no free inode to create the PDF or the printer
// file, or no free space to write the PDF. Each is "Out of paper", and no
// part of a file is left behind.
//
// The disk is a small tmpfs mounted in a mount namespace of a child
// process of its own (it vanishes with the child); without the right to
// mount, the tests are skipped and the rule is left to the unit test of
// the fault names.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/printers/pdf_printer.h"
#include "platform/printers/printer_checks.h"
#include "platform/printers/stream_printer.h"
#include "platform/process_checks.h"
#include "runtime/fault.h"

namespace drillsmith {
namespace {

using printers_test::SampleJob;
using printers_test::SamplePage;
using printers_test::TempDir;
using process_test::Child;
using process_test::Report;
using process_test::StatusText;

// In the child: a private tmpfs with `options` on `directory`; false (with
// the reason reported) when this process may not mount.
bool MountSmallDisk(const std::string& directory, const std::string& options, int report_fd) {
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("drillsmith-test", directory.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    Report(report_fd, std::string("cannot mount: ") + strerror(errno) + "\n");
    return false;
  }
  return true;
}

// In the child: creates files until the disk has no inode left.
void UseEveryInode(const std::string& directory) {
  for (int i = 0; i < 1000; ++i) {
    const std::string path = directory + "/filler-" + std::to_string(i);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return;
    close(fd);
  }
}

// «fault|concerns|files left» of `print`, or «no fault».
template <typename Print>
std::string Outcome(const std::string& directory, Print&& print) {
  std::string outcome = "no fault";
  try {
    print();
  } catch (const RunFault& fault) {
    outcome = fault.name() + "|" + fault.concerns();
  }
  int left = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().filename().string().rfind("filler-", 0) != 0) ++left;
  }
  return outcome + "|" + std::to_string(left) + " left\n";
}

void PrintOneJob(PrinterDevice& printer) {
  printer.BeginJob(SampleJob());
  printer.Write(SamplePage("one"));
  printer.EndJob();
}

// What the child reported, or a skip when it could not mount.
std::string RunOnSmallDisk(const std::string& directory, const std::string& options,
                           const std::function<void(int)>& body) {
  Child child([&](int report_fd) {
    if (!MountSmallDisk(directory, options, report_fd)) _exit(0);
    body(report_fd);
  });
  const std::string said = child.ReadUntil("\n\n");
  const int status = child.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << StatusText(status);
  return said;
}

#define SKIP_UNLESS_MOUNTED(said) \
  if ((said).rfind("cannot mount", 0) == 0) GTEST_SKIP() << (said)

TEST(NoRoom, NoInodeToCreateAFileIsOutOfPaper) {
  TempDir dir;
  const std::string disk = dir.path();
  const std::string said = RunOnSmallDisk(disk, "size=1m,nr_inodes=8", [&](int report_fd) {
    UseEveryInode(disk);
    PrintedSheets printed;
    PdfPrinter pdf(disk, PaperSize::kLetter, printed,
                   printers_test::WholePdf([](const std::vector<RecordedJob>&, PaperSize) {
                     return std::string("%PDF");
                   }));
    Report(report_fd, Outcome(disk, [&] { PrintOneJob(pdf); }));
    StreamPrinter text(StreamPrinter::Kind::kFile, disk + "/DRILLSMITH.PRN", printed);
    Report(report_fd, Outcome(disk, [&] { PrintOneJob(text); }));
  });
  SKIP_UNLESS_MOUNTED(said);
  EXPECT_EQ(said, std::string(kOutOfPaper) + "|PDF file " + disk +
                      "/sheet-417-whole-addition.pdf: No space left on device|0 left\n" +
                      kOutOfPaper + "|printer file " + disk +
                      "/DRILLSMITH.PRN: No space left on device|0 left\n");
}

TEST(NoRoom, NoSpaceToWriteThePdfIsOutOfPaperAndLeavesNoFile) {
  TempDir dir;
  const std::string disk = dir.path();
  const std::string said = RunOnSmallDisk(disk, "size=64k", [&](int report_fd) {
    PrintedSheets printed;
    PdfPrinter pdf(disk, PaperSize::kLetter, printed,
                   printers_test::WholePdf([](const std::vector<RecordedJob>&, PaperSize) {
                     return "%PDF" + std::string(1 << 20, 'p');
                   }));
    Report(report_fd, Outcome(disk, [&] { PrintOneJob(pdf); }));
  });
  SKIP_UNLESS_MOUNTED(said);
  EXPECT_EQ(said, std::string(kOutOfPaper) + "|PDF file " + disk +
                      "/sheet-417-whole-addition.pdf: No space left on device|0 left\n");
}

}  // namespace
}  // namespace drillsmith
