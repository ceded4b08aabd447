// SPDX-License-Identifier: MIT
// How a PDF file comes into being on disk: under a temporary name first,
// so that a run ended by a signal in the middle of the write never leaves
// half a PDF under the sheet's name; the final name is taken only when it
// is free, also where the file system has no hard links.
//
// The writes run in a child process of their own, through a write that
// takes half the file and then waits (a slow disk), so that the signal
// arrives exactly in the middle.
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/printers/pdf_printer.h"
#include "platform/printers/printer_checks.h"
#include "platform/process_checks.h"
#include "platform/process_signals.h"

namespace drillsmith {
namespace {

using printers_test::Contents;
using printers_test::SampleJob;
using printers_test::SamplePage;
using printers_test::TempDir;
using printers_test::WriteFile;
using process_test::Child;
using process_test::Report;
using process_test::StatusText;

const std::string kFinalName = "sheet-417-whole-addition.pdf";
const std::regex kTemporaryName(R"(\.sheet-417-whole-addition\.pdf\.tmp-[A-Za-z0-9]{6})");

// A stand-in for the made PDF, large enough to be written in parts.
const std::string& StandInPdf() {
  static const std::string pdf = "%PDF-stand-in\n" + std::string(200000, 'p');
  return pdf;
}

std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Listing(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += " " + name;
  return names.empty() ? " (empty)" : text;
}

// In the child: prints one job to a PDF printer whose write takes half the
// file, reports "half", then waits for a signal forever.
void WriteHalfAndWait(const std::string& directory, int report_fd) {
  PrintedSheets printed;
  bool wrote_half = false;
  PdfPrinter printer(directory, PaperSize::kLetter, printed,
                     printers_test::WholePdf(
                         [](const std::vector<RecordedJob>&, PaperSize) { return StandInPdf(); }),
                     [&](int fd, const char* data, size_t size) -> ssize_t {
                       if (!wrote_half) {
                         wrote_half = true;
                         const ssize_t n = write(fd, data, size / 2);
                         Report(report_fd, "half\n");
                         return n;
                       }
                       for (;;) pause();  // a disk that takes nothing more
                     });
  printer.BeginJob(SampleJob());
  printer.Write(SamplePage("one"));
  printer.EndJob();
}

// While the PDF is half written, only its temporary exists.
void ExpectOnlyTheTemporary(const std::string& directory, const std::string& when) {
  const std::vector<std::string> names = Names(directory);
  EXPECT_TRUE(names.size() == 1 && std::regex_match(names[0], kTemporaryName))
      << when << ":" << Listing(names);
}

// How long a child that should end at once is given before the test
// fails (and kills it).
constexpr std::chrono::seconds kEndLimit(10);

// The wait status of `child`, which should end within kEndLimit; fails
// the test when it does not.
int StatusWithinLimit(Child& child, const std::string& what) {
  const std::optional<int> status = child.WaitWithin(kEndLimit);
  EXPECT_TRUE(status.has_value()) << what << ": still running after " << kEndLimit.count()
                                  << " s; killed";
  return status.value_or(-1);
}

// A signal that ends the process in the middle of the write while nothing
// notes stop signals (its own action ends it then) leaves nothing: no file
// of the sheet's name, and no temporary either. Only SIGKILL, which
// nothing can catch, may leave the temporary.
TEST(PdfFile, ASignalInTheMiddleOfTheWriteLeavesNoHalfFile) {
  const struct {
    int signal;
    bool temporary_left;
  } kCases[] = {
      {SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGQUIT, false}, {SIGKILL, true}};
  for (const auto& c : kCases) {
    TempDir dir;
    Child child([&](int report_fd) {
      process_signals::InstallSignalTable();  // as main does
      WriteHalfAndWait(dir.path(), report_fd);
    });
    ASSERT_NE(child.ReadUntil("half\n").find("half"), std::string::npos) << strsignal(c.signal);
    ExpectOnlyTheTemporary(dir.path(), "half written");
    kill(child.pid(), c.signal);
    const int status = StatusWithinLimit(child, strsignal(c.signal));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
        << strsignal(c.signal) << ": " << StatusText(status);
    if (c.temporary_left) {
      ExpectOnlyTheTemporary(dir.path(), strsignal(c.signal));
    } else {
      EXPECT_TRUE(Names(dir.path()).empty())
          << strsignal(c.signal) << " left:" << Listing(Names(dir.path()));
    }
  }
}

// While stop signals are noted (the terminal taken over, make), a first
// one only asks the run to end; a second one while the program is stuck
// ends it at once, and takes the temporary with it. The child is given a
// time limit: a second signal that did not end it must fail the test, not
// hang it.
TEST(PdfFile, ASecondStopSignalWhileStuckLeavesNoHalfFile) {
  TempDir dir;
  Child child([&](int report_fd) {
    process_signals::InstallSignalTable();
    const process_signals::NotingStops noting;
    WriteHalfAndWait(dir.path(), report_fd);
  });
  ASSERT_NE(child.ReadUntil("half\n").find("half"), std::string::npos);
  process_test::SendAndWaitDelivered(child.pid(), SIGTERM);
  ExpectOnlyTheTemporary(dir.path(), "after the first SIGTERM");
  kill(child.pid(), SIGTERM);
  const int status = StatusWithinLimit(child, "after the second SIGTERM");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << StatusText(status);
  EXPECT_TRUE(Names(dir.path()).empty()) << Listing(Names(dir.path()));
}

// The temporaries in `directory`.
std::vector<std::string> Temporaries(const std::string& directory) {
  std::vector<std::string> found;
  for (const std::string& name : Names(directory)) {
    if (std::regex_match(name, kTemporaryName)) found.push_back(name);
  }
  return found;
}

// In a child of its own: a run that is killed (SIGKILL) once it has
// written half its PDF; its temporary is left.
void KilledHalfWay(const std::string& directory) {
  Child child([&](int report_fd) {
    process_signals::InstallSignalTable();
    WriteHalfAndWait(directory, report_fd);
  });
  ASSERT_NE(child.ReadUntil("half\n").find("half"), std::string::npos);
  kill(child.pid(), SIGKILL);
  child.Wait();
}

// A run killed with SIGKILL in the middle of its PDF leaves its temporary
// behind; the next run that writes a PDF in that directory removes it, so
// however many runs are killed, at most the last one's is left. A run that
// is still writing keeps its temporary, also through the real program's
// tidying.
TEST(PdfFile, TheNextRunRemovesTheTemporariesOfKilledRunsOnly) {
  REQUIRE_DRILLSMITH_BINARY(binary);
  TempDir dir;
  WriteFile(dir.PathOf("CDE.DAT"), "TESTSITEThe Test School\r\nThe Test District\r\n");
  for (int run = 1; run <= 5; ++run) {
    KilledHalfWay(dir.path());
    EXPECT_EQ(Temporaries(dir.path()).size(), 1u)
        << "after " << run << " killed runs:" << Listing(Names(dir.path()));
  }
  const std::vector<std::string> last_killed = Temporaries(dir.path());

  Child live([&](int report_fd) {
    process_signals::InstallSignalTable();
    WriteHalfAndWait(dir.path(), report_fd);
  });
  ASSERT_NE(live.ReadUntil("half\n").find("half"), std::string::npos);
  const std::vector<std::string> live_one = Temporaries(dir.path());
  ASSERT_EQ(live_one.size(), 1u) << Listing(Names(dir.path()));
  EXPECT_NE(live_one, last_killed) << "the live run did not remove the killed run's temporary";

  KilledHalfWay(dir.path());
  ASSERT_EQ(Temporaries(dir.path()).size(), 2u) << Listing(Names(dir.path()));
  const process_test::BinaryRun run = process_test::RunBinary(
      binary, {"make", "whole", "add", "--seed", "7", "--printer", "pdf"}, dir.path());
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
      << StatusText(run.status) << ": " << run.err;
  EXPECT_EQ(Temporaries(dir.path()), live_one)
      << "only the live run's temporary stays:" << Listing(Names(dir.path()));
  std::smatch made;
  ASSERT_TRUE(std::regex_search(run.out, made, std::regex(R"(sheet-\d+-whole-addition\.pdf)")))
      << run.out;
  EXPECT_TRUE(printers_test::Exists(dir.PathOf(made.str()))) << made.str();
}

// A whole file takes the first free name and the mode any new file gets;
// nothing else is left beside it.
TEST(PdfFile, AWholeFileTakesTheFirstFreeNameAndTheUsualMode) {
  TempDir dir;
  WriteFile(dir.PathOf(kFinalName), "a teacher's file");
  const mode_t mask = umask(022);
  PrintedSheets printed;
  {
    PdfPrinter printer(dir.path(), PaperSize::kLetter, printed,
                       printers_test::WholePdf([](const std::vector<RecordedJob>&, PaperSize) {
                         return StandInPdf();
                       }));
    printer.BeginJob(SampleJob());
    printer.Write(SamplePage("one"));
    printer.EndJob();
  }
  umask(mask);
  const std::string second = "sheet-417-whole-addition-2.pdf";
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{second, kFinalName}));
  EXPECT_EQ(Contents(dir.PathOf(kFinalName)), "a teacher's file");
  EXPECT_EQ(Contents(dir.PathOf(second)), StandInPdf());
  struct stat info;
  ASSERT_EQ(stat(dir.PathOf(second).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u) << std::oct << (info.st_mode & 0777);
}

// In the child: makes link(2) fail as on a file system without hard links
// (FAT). False when this kernel cannot filter system calls.
bool RefuseHardLinks() {
#ifdef __NR_link
  constexpr unsigned kLink = __NR_link;
#else
  constexpr unsigned kLink = __NR_linkat;
#endif
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kLink, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
  };
  sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

TEST(PdfFile, WithoutHardLinksTheNameIsStillTakenOnlyWhenFree) {
  TempDir dir;
  WriteFile(dir.PathOf(kFinalName), "a teacher's file");
  Child child([&](int report_fd) {
    if (!RefuseHardLinks()) {
      Report(report_fd, "no filter\n");
      _exit(0);
    }
    if (link(dir.PathOf(kFinalName).c_str(), dir.PathOf("probe").c_str()) == 0 || errno != EPERM) {
      Report(report_fd, "the filter let link through\n");
      _exit(1);
    }
    PrintedSheets printed;
    try {
      PdfPrinter printer(dir.path(), PaperSize::kLetter, printed,
                         printers_test::WholePdf([](const std::vector<RecordedJob>&, PaperSize) {
                           return StandInPdf();
                         }));
      for (int copy = 0; copy < 2; ++copy) {
        printer.BeginJob(SampleJob());
        printer.Write(SamplePage("one"));
        printer.EndJob();
      }
    } catch (const std::exception& error) {
      Report(report_fd, std::string(error.what()) + "\n");
      _exit(1);
    }
    for (const PrintedSheet& sheet : printed) Report(report_fd, sheet.where + "\n");
  });
  const std::string said = child.ReadUntil("\n\n", std::chrono::seconds(20));
  const int status = child.Wait();
  if (said == "no filter\n") GTEST_SKIP() << "this kernel cannot filter system calls";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << StatusText(status) << ": " << said;
  EXPECT_EQ(said, dir.PathOf("sheet-417-whole-addition-2.pdf") + "\n" +
                      dir.PathOf("sheet-417-whole-addition-3.pdf") + "\n");
  EXPECT_EQ(Contents(dir.PathOf(kFinalName)), "a teacher's file");
  EXPECT_EQ(Contents(dir.PathOf("sheet-417-whole-addition-2.pdf")), StandInPdf());
  EXPECT_EQ(Contents(dir.PathOf("sheet-417-whole-addition-3.pdf")), StandInPdf());
  EXPECT_EQ(Names(dir.path()).size(), 3u) << Listing(Names(dir.path()));
}

}  // namespace
}  // namespace drillsmith
