// SPDX-License-Identifier: MIT
// The system calls the platform shares, done once with the care they need:
// a file descriptor that closes itself, open, read and wait calls that ride
// over a signal arriving in the middle, a write that goes on after a short
// write, and the one rule that turns a failed call on a printer
// destination into the fault the user sees.
//
// The printers and the file reader use these instead of the raw calls, so
// that no caller forgets an interrupted call or tells a full disk apart in
// its own way.
#ifndef DRILLSMITH_PLATFORM_POSIX_H_
#define DRILLSMITH_PLATFORM_POSIX_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "runtime/fault.h"

namespace drillsmith::posix {

// What a name that is not a regular file stands for, as fault reports say
// it: "a directory", "a named pipe", "a character device", ...
std::string_view KindOfFile(mode_t mode);

// A file descriptor that is closed when it goes; it can be moved, not
// copied. An empty one holds -1.
class OwnedFd {
 public:
  OwnedFd() = default;
  explicit OwnedFd(int fd) : fd_(fd) {}
  ~OwnedFd() { Reset(); }
  OwnedFd(OwnedFd&& other) noexcept : fd_(other.Release()) {}
  OwnedFd& operator=(OwnedFd&& other) noexcept;
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int Release();
  // Closes the descriptor held (if any) and holds `fd` instead.
  void Reset(int fd = -1);
  // Closes it now: 0, or the errno close reported. A close interrupted by
  // a signal has still released the descriptor and counts as done.
  int Close();

 private:
  int fd_ = -1;
};

// open(2), tried again while a signal interrupts it. An empty OwnedFd when
// it fails, with errno set.
OwnedFd Open(const std::string& path, int flags, mode_t mode = 0);

// read(2), tried again while a signal interrupts it: the count read, 0 at
// the end, -1 with errno set.
ssize_t Read(int fd, void* buffer, size_t size);

// A file without a name, for data to be read back (a PDF on its way to the
// print queue): in $TMPDIR, else /tmp, open for reading and writing; it is
// gone as soon as it is closed, whatever ends the run. An empty OwnedFd
// when it cannot be made, with errno set.
OwnedFd OpenAnonymousFile();

// ftruncate(2), tried again while a signal interrupts it: 0 or -1 with
// errno set.
int Truncate(int fd, off_t length);

// waitpid(2), tried again while a signal interrupts it.
pid_t WaitPid(pid_t pid, int* status, int options);

// True once the child `pid` has ended, without reaping it: until it is
// reaped its process id (and process group id) cannot be given to another.
bool HasEnded(pid_t pid);

// A pipe whose two ends are closed when the program runs another one
// (close-on-exec): 0, or the errno pipe2 reported.
int MakePipe(OwnedFd& read_end, OwnedFd& write_end);

// The write(2) that WriteAll calls; tests put a failing one in its place.
using WriteCall = std::function<ssize_t(int fd, const char* data, size_t size)>;

// How far WriteAll got.
struct WriteResult {
  size_t written = 0;  // bytes the destination took
  // 0 when every byte went in, or when a write took nothing without an
  // error (`written` then falls short); else the errno of the write that
  // failed. EAGAIN: a non-blocking destination takes nothing just now.
  int error = 0;

  bool Complete(size_t size) const { return written == size; }
};

// Writes `data`: goes on after a short write, tries again when a signal
// interrupts a write, and stops at the first write that fails or takes
// nothing. `write` stands in for write(2) when it is given.
WriteResult WriteAll(int fd, std::string_view data, const WriteCall& write = nullptr);

// What was being done when a call failed on a printer destination.
enum class Step {
  kOpen,   // opening or creating it
  kWrite,  // writing to it, or anything else once it is open
};

// The fault a failed call on a printer destination ends the run with: a
// full disk or quota (ENOSPC, EDQUOT) is "Out of paper" at any step, also
// when there is no room to create a file; otherwise a destination that
// cannot be opened or created is "Device timeout", and any other error is
// "Device fault".
const char* FaultNameOf(int error, Step step);

// The RunFault of a failed call: named by FaultNameOf, concerning `what`
// followed by the system's words for `error`.
RunFault SystemFault(int error, Step step, const std::string& what);

}  // namespace drillsmith::posix

#endif  // DRILLSMITH_PLATFORM_POSIX_H_
