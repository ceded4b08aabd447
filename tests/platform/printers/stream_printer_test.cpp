// SPDX-License-Identifier: MIT
// The text and device printers: the exact byte stream, opened for each job,
// no half line after a fault, and a stalled destination that neither hangs
// nor deafens the program.
#include "platform/printers/stream_printer.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/printers/printer_checks.h"
#include "runtime/fault.h"

namespace drillsmith {
namespace {

using namespace std::string_literals;
using printers_test::Contents;
using printers_test::Exists;
using printers_test::FaultOf;
using printers_test::SampleJob;
using printers_test::StalledPipe;
using printers_test::TempDir;
using printers_test::WriteFile;
using Kind = StreamPrinter::Kind;

TEST(StreamPrinter, AppendsEveryByteExactly) {
  TempDir dir;
  const std::string path = dir.PathOf("DRILLSMITH.PRN");
  WriteFile(path, "earlier run\r\n");
  std::string all_codes;
  for (int code = 0; code < 256; ++code) all_codes += static_cast<char>(code);
  const std::string writes[] = {
      "SHEET #  417 - 1 \r\n"s,
      "\x0c\r\n"s,                  // page eject
      "\x12\r\n"s,                  // DC2
      "\x1b:\r\n"s,                 // ESC ":"
      "  12\r\n\xf6 4\r\n\0\r\n"s,  // division sign, a NUL
      all_codes,                    // a form feed among them ends a page
      "after the last page\r\n"s,
  };
  std::string expected = "earlier run\r\n";
  std::string sent = expected;  // what is in the file: every page that ended
  PrintedSheets printed;
  {
    StreamPrinter printer(Kind::kFile, path, printed);
    printer.BeginJob(SampleJob());
    for (const std::string& bytes : writes) {
      printer.Write(bytes);
      expected += bytes;
      if (bytes.find('\f') != std::string::npos) sent = expected;
      // Each page is in the file as soon as it ends, before the job ends.
      EXPECT_EQ(Contents(path), sent);
    }
    printer.EndJob();
  }
  EXPECT_EQ(Contents(path), expected);
  // A second run appends again; what it printed is there when it ends.
  {
    StreamPrinter again(Kind::kFile, path, printed);
    again.Write("next\r\n");
  }
  EXPECT_EQ(Contents(path), expected + "next\r\n");
}

// The lines of a page go out in one write, and what is left when the
// sheet is complete (before the pauses of the answer key) goes out then.
TEST(StreamPrinter, EachPageGoesOutInOneWrite) {
  TempDir dir;
  const std::string path = dir.PathOf("DRILLSMITH.PRN");
  std::vector<size_t> writes;  // the size of each write
  PrintedSheets printed;
  StreamPrinter printer(Kind::kFile, path, printed, {},
                        [&writes](int fd, const char* data, size_t size) {
                          writes.push_back(size);
                          return write(fd, data, size);
                        });
  printer.BeginJob(SampleJob());
  std::string page_one;
  for (int line = 0; line < 60; ++line) {
    page_one += "line " + std::to_string(line) + "\r\n";
    printer.Write("line " + std::to_string(line) + "\r\n");
  }
  EXPECT_TRUE(writes.empty()) << "a line went out before its page ended";
  printer.Write("\x0c\r\n");
  page_one += "\x0c\r\n";
  EXPECT_EQ(writes, std::vector<size_t>{page_one.size()});
  EXPECT_EQ(Contents(path), page_one);
  printer.Write("the last page\r\n");
  printer.Write("and its last line\r\n");
  printer.SheetComplete();
  EXPECT_EQ(Contents(path), page_one + "the last page\r\nand its last line\r\n");
  printer.Write("\x0c\r\n");  // the closing page eject
  printer.EndJob();
  EXPECT_EQ(writes.size(), 3u);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_FALSE(printed[0].unfinished);

  // A page without a form feed still goes out every kBatchBytes.
  writes.clear();
  printer.BeginJob(SampleJob());
  const std::string line(100, 'x');
  for (size_t sent = 0; sent < 3 * kBatchBytes; sent += line.size() + 2)
    printer.Write(line + "\r\n");
  EXPECT_EQ(writes.size(), 2u);
  for (size_t size : writes) {
    EXPECT_GE(size, kBatchBytes);
    EXPECT_LT(size, kBatchBytes + line.size() + 2);
  }
  printer.EndJob();
}

TEST(StreamPrinter, NothingPrintedCreatesNoFile) {
  TempDir dir;
  const std::string path = dir.PathOf("DRILLSMITH.PRN");
  PrintedSheets printed;
  {
    StreamPrinter printer(Kind::kFile, path, printed);
    printer.BeginJob(SampleJob());
    printer.Write("");
    printer.EndJob();
  }
  EXPECT_FALSE(Exists(path));
  EXPECT_TRUE(printed.empty());
}

// Each job opens the file the setting names: a file removed or renamed
// between two jobs does not swallow the second worksheet.
TEST(StreamPrinter, EachJobOpensThePathAgain) {
  TempDir dir;
  const std::string path = dir.PathOf("DRILLSMITH.PRN");
  const std::string moved = dir.PathOf("kept.prn");
  PrintedSheets printed;
  StreamPrinter printer(Kind::kFile, path, printed);

  printer.BeginJob(SampleJob(1));
  printer.Write("first\r\n");
  printer.EndJob();
  ASSERT_EQ(std::remove(path.c_str()), 0);
  printer.BeginJob(SampleJob(2));
  printer.Write("second\r\n");
  printer.EndJob();
  EXPECT_EQ(Contents(path), "second\r\n") << "a removed file is created again";

  ASSERT_EQ(std::rename(path.c_str(), moved.c_str()), 0);
  printer.BeginJob(SampleJob(3));
  printer.Write("third\r\n");
  printer.EndJob();
  EXPECT_EQ(Contents(path), "third\r\n") << "a renamed file is not appended to";
  EXPECT_EQ(Contents(moved), "second\r\n");

  ASSERT_EQ(printed.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(printed[i].job.sheet_number, i + 1);
    EXPECT_EQ(printed[i].where, path);
    EXPECT_FALSE(printed[i].unfinished);
  }
}

TEST(StreamPrinter, AJobCutShortIsRecordedAsUnfinished) {
  TempDir dir;
  const std::string path = dir.PathOf("DRILLSMITH.PRN");
  PrintedSheets printed;
  {
    StreamPrinter printer(Kind::kFile, path, printed);
    printer.BeginJob(SampleJob());
    printer.Write("page one\r\n");
    // The run ends here: no EndJob.
  }
  EXPECT_EQ(Contents(path), "page one\r\n");
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_TRUE(printed[0].unfinished);
  EXPECT_EQ(printed[0].where, path);
}

// A sheet is handed on with its last page, before what follows its key:
// a run that ends during the key (or in a crash then) has its line, once,
// and as finished.
TEST(StreamPrinter, ASheetIsHandedOnWithItsLastPage) {
  for (const bool ends : {true, false}) {
    TempDir dir;
    const std::string path = dir.PathOf("DRILLSMITH.PRN");
    PrintedSheets printed;
    {
      StreamPrinter printer(Kind::kFile, path, printed);
      printer.BeginJob(SampleJob());
      printer.Write("page one\r\n");
      printer.Write("\f\r\n");
      printer.SheetComplete();
      ASSERT_EQ(printed.size(), 1u) << "handed on at the last page";
      EXPECT_FALSE(printed[0].unfinished);
      EXPECT_EQ(Contents(path), "page one\r\n\f\r\n") << "written before it is handed on";
      if (ends) {
        printer.Write("\f\r\n");  // what follows the key
        printer.EndJob();
      }
    }
    ASSERT_EQ(printed.size(), 1u) << "once only, ends " << ends;
    EXPECT_FALSE(printed[0].unfinished);
    EXPECT_EQ(Contents(path), ends ? "page one\r\n\f\r\n\f\r\n" : "page one\r\n\f\r\n");
  }
}

struct UnopenableCase {
  const char* name;
  Kind kind;
  std::string path;
};

// A destination that cannot be opened is a printer that is not there.
TEST(StreamPrinter, AnUnopenableDestinationIsADeviceTimeout) {
  TempDir dir;
  const std::string fifo = dir.PathOf("nobody-reads");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const UnopenableCase kCases[] = {
      {"a directory", Kind::kFile, dir.path()},
      {"a missing directory", Kind::kFile, dir.PathOf("no/such/dir/DRILLSMITH.PRN")},
      {"a named pipe nobody reads", Kind::kFile, fifo},
      {"a missing device", Kind::kDevice, dir.PathOf("lp0")},
      {"a device in a missing directory", Kind::kDevice, dir.PathOf("usb/lp0")},
  };
  for (const UnopenableCase& c : kCases) {
    PrintedSheets printed;
    StreamPrinter printer(c.kind, c.path, printed);
    const RunFault fault = FaultOf([&] { printer.Write("line\r\n"); });
    EXPECT_EQ(fault.name(), kDeviceTimeout) << c.name;
    EXPECT_NE(fault.concerns().find(c.path), std::string::npos)
        << c.name << ": " << fault.concerns();
    const std::string what = c.kind == Kind::kFile ? "printer file " : "printer device ";
    EXPECT_EQ(fault.concerns().rfind(what, 0), 0u) << c.name << ": " << fault.concerns();
  }
  // The device printer never creates its path.
  EXPECT_FALSE(Exists(dir.PathOf("lp0")));
}

TEST(StreamPrinter, TheDeviceIsWrittenWhereItStands) {
  TempDir dir;
  const std::string device = dir.PathOf("lp0");
  WriteFile(device, "");
  PrintedSheets printed;
  StreamPrinter printer(Kind::kDevice, device, printed);
  printer.BeginJob(SampleJob());
  printer.Write("one\r\n");
  printer.Write("\x0c\r\n");
  printer.EndJob();
  EXPECT_EQ(Contents(device), "one\r\n\x0c\r\n");
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].where, device);
}

TEST(StreamPrinter, AFullDeviceIsOutOfPaper) {
  if (!Exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
  for (Kind kind : {Kind::kFile, Kind::kDevice}) {
    PrintedSheets printed;
    StreamPrinter printer(kind, "/dev/full", printed);
    const RunFault fault = FaultOf([&] {
      printer.Write("line\r\n");
      printer.EndJob();
    });
    EXPECT_EQ(fault.name(), kOutOfPaper);
    EXPECT_NE(fault.concerns().find("/dev/full"), std::string::npos) << fault.concerns();
  }
}

// The program ignores SIGPIPE (main does); so does this test while it runs.
TEST(StreamPrinter, APipeWhoseReaderWentAwayIsADeviceFault) {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before;
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &before), 0);

  TempDir dir;
  const std::string fifo = dir.PathOf("spooler");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  PrintedSheets printed;
  StreamPrinter printer(Kind::kFile, fifo, printed);
  printer.Write("first line\r\n");
  printer.SheetComplete();
  char taken[64];
  EXPECT_EQ(read(reader, taken, sizeof taken), 12);
  close(reader);
  const RunFault fault = FaultOf([&] {
    printer.Write("second line\r\n");
    printer.EndJob();
  });
  EXPECT_EQ(fault.name(), kDeviceFault);
  EXPECT_NE(fault.concerns().find(fifo), std::string::npos) << fault.concerns();

  sigaction(SIGPIPE, &before, nullptr);
}

// A write layer that takes `take` bytes of the failing write and then fails
// with `error`; the writes before it go through.
struct FailingWrite {
  int good_writes;
  size_t take;
  int error;
  int calls = 0;
  bool took_part = false;

  ssize_t operator()(int fd, const char* data, size_t size) {
    if (calls++ < good_writes) return write(fd, data, size);
    if (take > 0 && !took_part) {
      took_part = true;
      return write(fd, data, std::min(take, size));
    }
    errno = error;
    return -1;
  }
};

// A line that cannot be written whole is cut off again: the file ends at a
// line boundary, and the next run's output starts on a line of its own.
TEST(StreamPrinter, AFailedLineIsCutBackToWhereItBegan) {
  const std::string kPageOne = "line one\r\nline two\r\n\x0c\r\n";
  const std::string kThree = "line three\r\n";  // 12 bytes
  const struct {
    const char* name;
    size_t take;  // bytes of the second page that go in before the failure
    int error;
    const char* fault;
    std::string kept;  // what of the second page stays in the file
  } kCases[] = {
      {"part of a line, then a full disk", 5, ENOSPC, kOutOfPaper, ""},
      {"part of a line, then the quota", 1, EDQUOT, kOutOfPaper, ""},
      {"part of a line, then a file too large", 7, EFBIG, kDeviceFault, ""},
      {"a full disk at the page's first byte", 0, ENOSPC, kOutOfPaper, ""},
      {"an input/output error", 3, EIO, kDeviceFault, ""},
      {"a whole line, then part of the next", 12 + 4, ENOSPC, kOutOfPaper, kThree},
      {"exactly a whole line", 12, EFBIG, kDeviceFault, kThree},
  };
  for (const auto& c : kCases) {
    TempDir dir;
    const std::string path = dir.PathOf("DRILLSMITH.PRN");
    WriteFile(path, "earlier run\r\n");
    auto failing = std::make_shared<FailingWrite>(FailingWrite{1, c.take, c.error});
    PrintedSheets printed;
    StreamPrinter printer(
        Kind::kFile, path, printed, {},
        [failing](int fd, const char* data, size_t size) { return (*failing)(fd, data, size); });
    printer.BeginJob(SampleJob());
    for (const char* line : {"line one\r\n", "line two\r\n", "\x0c\r\n"}) printer.Write(line);
    printer.Write(kThree);
    printer.Write("line four, not written\r\n");
    const RunFault fault = FaultOf([&] { printer.SheetComplete(); });
    EXPECT_EQ(fault.name(), c.fault) << c.name;
    EXPECT_NE(fault.concerns().find(path), std::string::npos) << c.name;
    EXPECT_EQ(Contents(path), "earlier run\r\n" + kPageOne + c.kept) << c.name;
  }
}

// A printer that stops taking data: after the timeout without progress the
// run ends with "Device timeout", and the keyboard is asked for keys all
// the while.
TEST(StreamPrinter, AStalledDestinationTimesOut) {
  TempDir dir;
  StalledPipe pipe(dir.PathOf("stalled"));
  int collected = 0;
  WaitOptions waits;
  waits.timeout = std::chrono::milliseconds(300);
  waits.while_waiting = [&] { ++collected; };
  PrintedSheets printed;
  StreamPrinter printer(Kind::kFile, pipe.path(), printed, waits);
  const RunFault fault = FaultOf([&] {
    printer.Write("a line that waits\r\n");
    printer.SheetComplete();
  });
  EXPECT_EQ(fault.name(), kDeviceTimeout);
  EXPECT_EQ(fault.concerns(), "printer file " + pipe.path() + ": took no data for 0.3 seconds");
  // The wait went in slices, each followed by a look at the keyboard.
  EXPECT_GE(collected, 2);
}

// The break key pressed while a line waits ends the wait at once.
TEST(StreamPrinter, TheBreakKeyEndsAStalledWrite) {
  TempDir dir;
  StalledPipe pipe(dir.PathOf("stalled"));
  int collected = 0;
  WaitOptions waits;
  waits.while_waiting = [&] {
    if (++collected == 3) throw BreakRequested();
  };
  PrintedSheets printed;
  StreamPrinter printer(Kind::kDevice, pipe.path(), printed, waits);
  printer.Write("a line that waits\r\n");
  EXPECT_THROW(printer.SheetComplete(), BreakRequested);
  EXPECT_EQ(collected, 3);
}

}  // namespace
}  // namespace drillsmith
