#include "platform/printers/stream_printer.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "shell/fault.h"

namespace drillsmith {
namespace {

using SteadyClock = std::chrono::steady_clock;

ssize_t SystemWrite(int fd, const char* data, size_t size) { return write(fd, data, size); }

}  // namespace

StreamPrinter::StreamPrinter(Kind kind, std::string path, PrintedSheets& printed, WaitOptions waits,
                             WriteCall write)
    : kind_(kind),
      path_(std::move(path)),
      printed_(printed),
      waits_(std::move(waits)),
      write_(write ? std::move(write) : WriteCall(SystemWrite)) {}

StreamPrinter::~StreamPrinter() {
  // The run ends in the middle of a job: what it printed is already in the
  // destination, line by line.
  if (job_ && job_printed_) printed_.push_back({*job_, path_, !sheet_complete_, ""});
  Close();
}

std::string StreamPrinter::Concerns(const std::string& reason) const {
  return std::string(kind_ == Kind::kFile ? "printer file " : "printer device ") + path_ + ": " +
         reason;
}

void StreamPrinter::BeginJob(const PrintJob& job) {
  if (job_) EndJob();
  job_ = job;
  job_printed_ = false;
  sheet_complete_ = false;
}

void StreamPrinter::EndJob() {
  if (job_ && job_printed_) printed_.push_back({*job_, path_, false, ""});
  job_.reset();
  job_printed_ = false;
  Close();
}

void StreamPrinter::Open() {
  // O_NONBLOCK makes opening a named pipe without a reader fail at once
  // (ENXIO) instead of hanging, and lets a write to a pipe or device that
  // takes nothing return, so that the wait can go in slices.
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (kind_ == Kind::kFile) flags |= O_CREAT;
  int fd;
  do {
    fd = open(path_.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw RunFault(kDeviceTimeout, Concerns(std::strerror(errno)));
  fd_ = fd;
}

void StreamPrinter::Close() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
}

void StreamPrinter::CutBack(off_t line_start, size_t written) {
  if (written == 0 || line_start < 0) return;
  while (ftruncate(fd_, line_start) < 0 && errno == EINTR) {
  }
}

void StreamPrinter::WaitWritable(SteadyClock::time_point deadline, off_t line_start,
                                 size_t written) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) {
      CutBack(line_start, written);
      throw RunFault(kDeviceTimeout, Concerns("took no data for " + TimeoutText(waits_.timeout)));
    }
    pollfd target = {fd_, POLLOUT, 0};
    const int ready = poll(&target, 1, static_cast<int>(std::min(left, kWaitSlice).count()));
    if (waits_.while_waiting) waits_.while_waiting();
    // Ready to write, or in error: the next write says which.
    if (ready > 0) return;
  }
}

void StreamPrinter::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (fd_ < 0) Open();
  // Where this line begins, for cutting a half-written line off again;
  // -1 for a pipe or a device, which cannot be cut back.
  struct stat info;
  const off_t line_start =
      fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) ? lseek(fd_, 0, SEEK_END) : -1;
  size_t written = 0;
  auto deadline = SteadyClock::now() + waits_.timeout;
  while (written < bytes.size()) {
    const ssize_t n = write_(fd_, bytes.data() + written, bytes.size() - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
      deadline = SteadyClock::now() + waits_.timeout;
      continue;
    }
    const int error = n < 0 ? errno : 0;
    if (error == EINTR) continue;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      WaitWritable(deadline, line_start, written);
      continue;
    }
    CutBack(line_start, written);
    if (error == 0) throw RunFault(kDeviceFault, Concerns("takes no bytes"));
    const bool full = error == ENOSPC || error == EDQUOT;
    throw RunFault(full ? kOutOfPaper : kDeviceFault, Concerns(std::strerror(error)));
  }
  job_printed_ = true;
}

}  // namespace drillsmith
