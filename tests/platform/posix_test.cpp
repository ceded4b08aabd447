// SPDX-License-Identifier: MIT
// The shared system calls: a descriptor that closes itself once, a write
// that survives short and interrupted writes, a read that survives a real
// signal, and which fault a failed call becomes.
#include "platform/posix.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/fault.h"

namespace drillsmith::posix {
namespace {

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

TEST(OwnedFd, ClosesWhatItHoldsExactlyOnce) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[1]);
  const int fd = fds[0];
  {
    OwnedFd first(fd);
    OwnedFd second(std::move(first));
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(second.get(), fd);
    OwnedFd third;
    third = std::move(second);
    EXPECT_TRUE(IsOpen(fd)) << "a move closed the descriptor";
    EXPECT_EQ(third.get(), fd);
  }
  EXPECT_FALSE(IsOpen(fd)) << "the last holder did not close it";

  ASSERT_EQ(pipe(fds), 0);
  OwnedFd kept(fds[0]);
  EXPECT_EQ(kept.Release(), fds[0]);
  kept.Reset(fds[1]);
  EXPECT_TRUE(IsOpen(fds[0])) << "a released descriptor was closed";
  EXPECT_EQ(kept.Close(), 0);
  EXPECT_FALSE(IsOpen(fds[1]));
  EXPECT_EQ(kept.Close(), 0) << "closing an empty holder";
  close(fds[0]);
}

// A write(2) stand-in that takes at most `step` bytes a call and is
// interrupted before every other call, recording what arrived.
struct ChoppyWrite {
  size_t step;
  std::string arrived;
  int calls = 0;

  WriteCall Call() {
    return [this](int, const char* data, size_t size) -> ssize_t {
      if (++calls % 2 == 1) {
        errno = EINTR;
        return -1;
      }
      const size_t n = std::min(size, step);
      arrived.append(data, n);
      return static_cast<ssize_t>(n);
    };
  }
};

TEST(WriteAll, GoesOnAfterShortAndInterruptedWrites) {
  std::string data;
  for (int i = 0; i < 1000; ++i) data += static_cast<char>('a' + i % 26);
  for (size_t step : {size_t{1}, size_t{7}, size_t{999}, size_t{5000}}) {
    ChoppyWrite write{step, ""};
    const WriteResult result = WriteAll(-1, data, write.Call());
    EXPECT_EQ(result.error, 0) << "step " << step;
    EXPECT_TRUE(result.Complete(data.size())) << "step " << step;
    EXPECT_EQ(write.arrived, data) << "step " << step;
  }
}

TEST(WriteAll, StopsAtTheFirstFailureAndSaysHowFarItGot) {
  const struct {
    const char* name;
    ssize_t last;  // what the failing call returns
    int error;
    int expected_error;
  } kCases[] = {
      {"a full disk", -1, ENOSPC, ENOSPC},
      {"a full pipe", -1, EAGAIN, EAGAIN},
      {"a write that takes nothing", 0, 0, 0},
  };
  for (const auto& c : kCases) {
    int calls = 0;
    const WriteResult result =
        WriteAll(-1, std::string(100, 'x'), [&](int, const char*, size_t size) -> ssize_t {
          if (++calls <= 3) return static_cast<ssize_t>(std::min<size_t>(size, 10));
          errno = c.error;
          return c.last;
        });
    EXPECT_EQ(result.written, 30u) << c.name;
    EXPECT_EQ(result.error, c.expected_error) << c.name;
    EXPECT_FALSE(result.Complete(100)) << c.name;
    EXPECT_EQ(calls, 4) << c.name << ": went on after the failure";
  }
}

TEST(WriteAll, WritesARealFile) {
  char path[] = "/tmp/drillsmith-posix-XXXXXX";
  OwnedFd file(mkstemp(path));
  ASSERT_TRUE(file.valid());
  const std::string data(300000, 'q');
  const WriteResult result = WriteAll(file.get(), data);
  EXPECT_TRUE(result.Complete(data.size()));
  EXPECT_EQ(file.Close(), 0);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), data);
  unlink(path);
}

volatile sig_atomic_t g_interruptions = 0;
void CountInterruption(int) { g_interruptions = g_interruptions + 1; }

// The state letter of a thread of this process (R running, S sleeping...).
char ThreadState(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

// A read that a real signal interrupts while it waits goes on waiting and
// returns the data that comes after.
TEST(Read, GoesOnAfterASignal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  OwnedFd read_end(fds[0]), write_end(fds[1]);
  struct sigaction action = {}, before;
  action.sa_handler = CountInterruption;  // no SA_RESTART: read(2) returns EINTR
  ASSERT_EQ(sigaction(SIGUSR2, &action, &before), 0);
  g_interruptions = 0;

  const pthread_t reader = pthread_self();
  const pid_t reader_tid = gettid();
  std::thread writer([&] {
    // Interrupt only once the reader sleeps in read(2).
    for (int i = 0; i < 500 && ThreadState(reader_tid) != 'S'; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pthread_kill(reader, SIGUSR2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    (void)!write(write_end.get(), "late", 4);
  });
  char buffer[16];
  const ssize_t n = Read(read_end.get(), buffer, sizeof buffer);
  const int error = errno;
  writer.join();
  sigaction(SIGUSR2, &before, nullptr);
  EXPECT_EQ(g_interruptions, 1) << "the signal never came";
  ASSERT_EQ(n, 4) << "read ended with: " << strerror(error);
  EXPECT_EQ(std::string(buffer, 4), "late");
}

TEST(Open, FailsWithTheSystemsReason) {
  const OwnedFd missing = Open("/no/such/dir/file", O_RDONLY);
  EXPECT_FALSE(missing.valid());
  EXPECT_EQ(errno, ENOENT);
}

// One rule for every printer destination: what a failed call becomes.
// The print queue's PDF is made in a file that has no name: nothing is
// left in the temporary directory, whatever ends the run.
TEST(OpenAnonymousFile, AFileWithoutANameInTheTemporaryDirectory) {
  char pattern[] = "/tmp/drillsmith-anon-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const char* before = std::getenv("TMPDIR");
  const std::string kept = before ? before : "";
  setenv("TMPDIR", dir.c_str(), 1);
  {
    OwnedFd file = OpenAnonymousFile();
    ASSERT_TRUE(file.valid()) << std::strerror(errno);
    ASSERT_EQ(write(file.get(), "%PDF-", 5), 5);
    char back[5];
    ASSERT_EQ(pread(file.get(), back, sizeof back, 0), 5);
    EXPECT_EQ(std::string(back, 5), "%PDF-");
    EXPECT_EQ(rmdir(dir.c_str()), 0) << "the directory holds a file";
  }
  if (before) {
    setenv("TMPDIR", kept.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  rmdir(dir.c_str());
}

TEST(FaultNameOf, NamesTheFaultOfEachError) {
  const struct {
    int error;
    Step step;
    const char* fault;
  } kCases[] = {
      {ENOSPC, Step::kWrite, kOutOfPaper},   {EDQUOT, Step::kWrite, kOutOfPaper},
      {EFBIG, Step::kWrite, kDeviceFault},   {EPIPE, Step::kWrite, kDeviceFault},
      {EIO, Step::kWrite, kDeviceFault},     {ENOENT, Step::kOpen, kDeviceTimeout},
      {EACCES, Step::kOpen, kDeviceTimeout}, {ENXIO, Step::kOpen, kDeviceTimeout},
      {EISDIR, Step::kOpen, kDeviceTimeout}, {ENOSPC, Step::kOpen, kOutOfPaper},
      {EDQUOT, Step::kOpen, kOutOfPaper},
  };
  for (const auto& c : kCases) {
    EXPECT_STREQ(FaultNameOf(c.error, c.step), c.fault)
        << strerror(c.error) << (c.step == Step::kOpen ? " on open" : " on write");
  }
  const RunFault fault = SystemFault(ENOSPC, Step::kWrite, "printer file X.PRN: ");
  EXPECT_EQ(fault.name(), kOutOfPaper);
  EXPECT_EQ(fault.concerns(), "printer file X.PRN: No space left on device");
}

}  // namespace
}  // namespace drillsmith::posix
