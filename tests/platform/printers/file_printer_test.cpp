/*
 * Drives FilePrinter against real files, named pipes and a device, to pin down which bytes arrive
 * and which RunFault a failed write becomes. Each test works in a scratch directory that the
 * fixture makes beforehand and removes afterwards. The failure tests share one path: a helper
 * writes, catches the fault and returns it, and the test then checks its name and that its text
 * mentions the destination. Constructing a printer is expected to succeed even for a bad
 * destination, since the fault is looked for only in Write.
 */
#include "platform/printers/file_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/fault.h"

namespace drillsmith {
namespace {

using namespace std::string_literals;

class FilePrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // directory name.
    std::string pattern = ::testing::TempDir() + "file_printer_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    const std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

  static bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
  }

  // A file that cannot be opened reads as an empty string, so a test for a missing file has to use
  // Exists.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The fault a write to `printer` ends in; fails the test if none.
  static RunFault FaultOf(FilePrinter& printer, std::string_view bytes) {
    try {
      printer.Write(bytes);
    } catch (const RunFault& fault) {
      return fault;
    }
    // ADD_FAILURE records the failure and goes on, so a blank fault is returned for the caller's
    // own checks to run on.
    ADD_FAILURE() << "writing to " << printer.path() << " did not fail";
    return RunFault("", "");
  }

  std::string dir_;
};

TEST_F(FilePrinterTest, AppendsEveryByteExactly) {
  const std::string path = PathOf("DRILLSMITH.PRN");
  { std::ofstream(path, std::ios::binary) << "earlier run\r\n"; }
  std::string all_codes;
  for (int code = 0; code < 256; ++code) all_codes += static_cast<char>(code);
  // The s suffix keeps each literal's full length; without it the string with the NUL would end
  // there.
  const std::string writes[] = {
      "SHEET #  417 - 1 \r\n"s,
      "\x0c\r\n"s,                  // page eject
      "\x12\r\n"s,                  // DC2
      "\x1b:\r\n"s,                 // ESC ":"
      "  12\r\n\xf6 4\r\n\0\r\n"s,  // division sign, a NUL
      all_codes,
  };
  std::string expected = "earlier run\r\n";
  {
    FilePrinter printer(path);
    for (const std::string& bytes : writes) {
      printer.Write(bytes);
      expected += bytes;
      // Each write is in the file at once, before the printer closes.
      EXPECT_EQ(Contents(path), expected);
    }
  }
  EXPECT_EQ(Contents(path), expected);
  // A second run appends again.
  FilePrinter again(path);
  again.Write("next\r\n");
  EXPECT_EQ(Contents(path), expected + "next\r\n");
}

TEST_F(FilePrinterTest, NothingPrintedCreatesNoFile) {
  const std::string path = PathOf("DRILLSMITH.PRN");
  {
    FilePrinter printer(path);
    printer.Write("");
  }
  EXPECT_FALSE(Exists(path));
}

struct UnopenableCase {
  const char* name;
  std::string path;
};

// A destination that cannot be opened is a printer that is not there.
TEST_F(FilePrinterTest, AnUnopenableDestinationIsADeviceTimeout) {
  // Opening a pipe for writing normally waits for a reader, so a printer that waited would hang
  // here instead of reporting a timeout.
  const std::string fifo = PathOf("nobody-reads");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const UnopenableCase kCases[] = {
      {"a directory", dir_},
      {"a missing directory", PathOf("no/such/dir/DRILLSMITH.PRN")},
      {"a named pipe nobody reads", fifo},
  };
  for (const UnopenableCase& c : kCases) {
    FilePrinter printer(c.path);
    const RunFault fault = FaultOf(printer, "line\r\n");
    EXPECT_EQ(fault.name(), kDeviceTimeout) << c.name;
    EXPECT_NE(fault.concerns().find(c.path), std::string::npos)
        << c.name << ": " << fault.concerns();
  }
}

TEST_F(FilePrinterTest, AFullDiskIsOutOfPaper) {
  if (!Exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
  // This device opens normally but answers every write with ENOSPC, so the fault comes from the
  // write and not from the open.
  FilePrinter printer("/dev/full");
  const RunFault fault = FaultOf(printer, "line\r\n");
  EXPECT_EQ(fault.name(), kOutOfPaper);
  EXPECT_NE(fault.concerns().find("/dev/full"), std::string::npos) << fault.concerns();
}

// The program ignores SIGPIPE (main does); so does this test while it runs.
TEST_F(FilePrinterTest, APipeWhoseReaderWentAwayIsADeviceFault) {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before;
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &before), 0);

  const std::string fifo = PathOf("spooler");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // O_NONBLOCK lets this open return before there is a writer. The reader has to be there before
  // the printer's first write.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  FilePrinter printer(fifo);
  printer.Write("first line\r\n");
  char taken[64];
  // "first line" is 10 bytes and the line end 2, which makes 12.
  EXPECT_EQ(read(reader, taken, sizeof taken), 12);
  close(reader);
  // With its only reader closed, the pipe fails the write with EPIPE; were SIGPIPE not ignored,
  // the signal would end the test program. A device fault, not a timeout, also shows that the pipe
  // was not opened anew.
  const RunFault fault = FaultOf(printer, "second line\r\n");
  EXPECT_EQ(fault.name(), kDeviceFault);
  EXPECT_NE(fault.concerns().find(fifo), std::string::npos) << fault.concerns();

  sigaction(SIGPIPE, &before, nullptr);
}

}  // namespace
}  // namespace drillsmith
