// SPDX-License-Identifier: MIT
#include "platform/posix.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace drillsmith::posix {

// Wraps system calls so that callers get retried results, owned descriptors and faults with names.
// Reading, opening, truncating and waiting loop while errno is EINTR and leave errno as the last
// attempt set it, so a caller must look at it before making another call. MakePipe, WriteAll and
// OwnedFd::Close hand the error back as a value instead. FaultNameOf and SystemFault turn such a
// number into the fault that ends a run.
std::string_view KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
  if (this != &other) Reset(other.Release());
  return *this;
}

int OwnedFd::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void OwnedFd::Reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

int OwnedFd::Close() {
  if (fd_ < 0) return 0;
  // Release comes first, so fd_ is already -1 whatever close returns, and the destructor cannot
  // close the same number again after another file has been given it.
  const int result = close(Release());
  return result < 0 && errno != EINTR ? errno : 0;
}

OwnedFd Open(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return OwnedFd(fd);
}

ssize_t Read(int fd, void* buffer, size_t size) {
  ssize_t n;
  do {
    n = read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

OwnedFd OpenAnonymousFile() {
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string dir = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  OwnedFd file = Open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // These three errors lead to the named file below; with others, such as ENOSPC or EACCES, the
  // second way is not tried and the empty OwnedFd goes back.
  if (file.valid() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return file;
  // A file system without unnamed files: a named one, its name removed at
  // once.
  std::string name = dir + "/.drillsmith-XXXXXX";
  // mkostemp overwrites the X's inside `name`, so the unlink below removes the name that was
  // really made.
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return OwnedFd();
  unlink(name.c_str());
  return OwnedFd(fd);
}

int Truncate(int fd, off_t length) {
  int result;
  do {
    result = ftruncate(fd, length);
  } while (result < 0 && errno == EINTR);
  return result;
}

pid_t WaitPid(pid_t pid, int* status, int options) {
  pid_t result;
  do {
    result = waitpid(pid, status, options);
  } while (result < 0 && errno == EINTR);
  return result;
}

bool HasEnded(pid_t pid) {
  siginfo_t info = {};
  int result;
  do {
    // WNOWAIT leaves the child to be reaped later. With WNOHANG the call also returns 0 when
    // nothing has ended, so the zeroed si_pid has to be compared as well.
    result = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
  } while (result < 0 && errno == EINTR);
  return result == 0 && info.si_pid == pid;
}

int MakePipe(OwnedFd& read_end, OwnedFd& write_end) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) < 0) return errno;
  read_end.Reset(fds[0]);
  write_end.Reset(fds[1]);
  return 0;
}

WriteResult WriteAll(int fd, std::string_view data, const WriteCall& write) {
  WriteResult result;
  // If 4 of 10 bytes are taken, the next call offers the 6 bytes from offset 4.
  while (result.written < data.size()) {
    const char* from = data.data() + result.written;
    const size_t size = data.size() - result.written;
    const ssize_t n = write ? write(fd, from, size) : ::write(fd, from, size);
    if (n > 0) {
      result.written += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      result.error = n < 0 ? errno : 0;
      break;
    }
  }
  return result;
}

const char* FaultNameOf(int error, Step step) {
  if (error == ENOSPC || error == EDQUOT) return kOutOfPaper;
  return step == Step::kOpen ? kDeviceTimeout : kDeviceFault;
}

RunFault SystemFault(int error, Step step, const std::string& what) {
  // `what` is joined directly to the system's words, so it must bring its own separator.
  return RunFault(FaultNameOf(error, step), what + std::strerror(error));
}

}  // namespace drillsmith::posix
