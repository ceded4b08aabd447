#include "platform/printers/file_printer.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "shell/fault.h"

namespace drillsmith {
namespace {

std::string Concerns(const std::string& path, int error) {
  return "printer file " + path + ": " + std::strerror(error);
}

}  // namespace

FilePrinter::~FilePrinter() {
  if (fd_ >= 0) close(fd_);
}

void FilePrinter::Open() {
  // O_NONBLOCK makes opening a named pipe without a reader fail at once
  // (ENXIO) instead of hanging; writes then block again, as a printer does
  // while it is busy.
  int fd;
  do {
    fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw RunFault(kDeviceTimeout, Concerns(path_, errno));
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    const int error = errno;
    close(fd);
    throw RunFault(kDeviceFault, Concerns(path_, error));
  }
  fd_ = fd;
}

void FilePrinter::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (fd_ < 0) Open();
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd_, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      const bool full = error == ENOSPC || error == EDQUOT;
      throw RunFault(full ? kOutOfPaper : kDeviceFault, Concerns(path_, error));
    }
    if (n == 0) throw RunFault(kDeviceFault, "printer file " + path_ + ": takes no bytes");
    written += static_cast<size_t>(n);
  }
}

}  // namespace drillsmith
