// SPDX-License-Identifier: MIT
#include "platform/printers/stream_printer.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/posix.h"
#include "runtime/fault.h"

namespace drillsmith {
namespace {

using SteadyClock = std::chrono::steady_clock;

}  // namespace

StreamPrinter::StreamPrinter(Kind kind, std::string path, PrintedSheets& printed, WaitOptions waits,
                             posix::WriteCall write)
    : kind_(kind),
      path_(std::move(path)),
      printed_(printed),
      waits_(std::move(waits)),
      write_(std::move(write)) {}

StreamPrinter::~StreamPrinter() {
  // The run ends in the middle of a job: what it printed goes out now.
  std::string failure;
  try {
    Send();
  } catch (const std::exception& error) {  // a RunFault's what() is «fault: concerns»
    failure = error.what();
  }
  // A sheet handed on with its last page has its line; what failed after it
  // (what follows its key) is no part of it.
  if (!job_ || reported_) return;
  if (job_printed_) {
    printed_.push_back({*job_, path_, !sheet_complete_ || !failure.empty(), ""});
  } else if (!failure.empty()) {
    printed_.push_back({*job_, "", !sheet_complete_, failure});
  }
}

std::string StreamPrinter::Concerns(const std::string& reason) const {
  return std::string(kind_ == Kind::kFile ? "printer file " : "printer device ") + path_ + ": " +
         reason;
}

void StreamPrinter::BeginJob(const PrintJob& job) {
  if (job_) EndJob();
  job_ = job;
  job_printed_ = false;
  reported_ = false;
  sheet_complete_ = false;
}

void StreamPrinter::SheetComplete() {
  sheet_complete_ = true;
  Send();
  // The sheet is handed on with its last page, as a document printer
  // hands one on: a run that ends while its key shows keeps its record.
  if (job_ && job_printed_ && !reported_) {
    printed_.push_back({*job_, path_, false, ""});
    reported_ = true;
  }
}

void StreamPrinter::EndJob() {
  Send();
  if (job_ && job_printed_ && !reported_) printed_.push_back({*job_, path_, false, ""});
  job_.reset();
  job_printed_ = false;
  fd_.Reset();
}

void StreamPrinter::Open() {
  // O_NONBLOCK makes opening a named pipe without a reader fail at once
  // (ENXIO) instead of hanging, and lets a write to a pipe or device that
  // takes nothing return, so that the wait can go in slices.
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (kind_ == Kind::kFile) flags |= O_CREAT;
  fd_ = posix::Open(path_, flags, 0666);
  if (!fd_.valid()) throw posix::SystemFault(errno, posix::Step::kOpen, Concerns(""));
  struct stat info;
  kept_at_ =
      fstat(fd_.get(), &info) == 0 && S_ISREG(info.st_mode) ? lseek(fd_.get(), 0, SEEK_END) : -1;
}

void StreamPrinter::CutBack(size_t written) {
  size_t whole = 0;  // the kept bytes of lines that went in whole
  for (size_t end : line_ends_) {
    if (end > written) break;
    whole = end;
  }
  if (kept_at_ < 0) {
    whole = written;  // a pipe or a device keeps what it took
  } else if (whole < written) {
    posix::Truncate(fd_.get(), kept_at_ + static_cast<off_t>(whole));
  }
  if (whole > 0) job_printed_ = true;
}

void StreamPrinter::WaitWritable(SteadyClock::time_point deadline, size_t written) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) {
      CutBack(written);
      throw RunFault(kDeviceTimeout, Concerns("took no data for " + TimeoutText(waits_.timeout)));
    }
    pollfd target = {fd_.get(), POLLOUT, 0};
    const int ready = poll(&target, 1, static_cast<int>(std::min(left, kWaitSlice).count()));
    if (waits_.while_waiting) waits_.while_waiting();
    // Ready to write, or in error: the next write says which.
    if (ready > 0) return;
  }
}

void StreamPrinter::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!fd_.valid()) Open();
  kept_.append(bytes);
  line_ends_.push_back(kept_.size());
  if (bytes.find('\f') != std::string_view::npos || kept_.size() >= kBatchBytes) Send();
}

void StreamPrinter::Send() {
  if (kept_.empty()) return;
  size_t written = 0;
  auto deadline = SteadyClock::now() + waits_.timeout;
  // The kept lines are gone whatever happens: sent, or cut off after a
  // fault that ends the run.
  struct Clear {
    StreamPrinter& printer;
    ~Clear() {
      printer.kept_.clear();
      printer.line_ends_.clear();
    }
  } clear{*this};
  for (;;) {
    const posix::WriteResult result =
        posix::WriteAll(fd_.get(), std::string_view(kept_).substr(written), write_);
    written += result.written;
    if (written == kept_.size()) break;
    if (result.written > 0) deadline = SteadyClock::now() + waits_.timeout;
    if (result.error == EAGAIN || result.error == EWOULDBLOCK) {
      WaitWritable(deadline, written);
      continue;
    }
    CutBack(written);
    if (result.error == 0) throw RunFault(kDeviceFault, Concerns("takes no bytes"));
    throw posix::SystemFault(result.error, posix::Step::kWrite, Concerns(""));
  }
  job_printed_ = true;
  if (kept_at_ >= 0) kept_at_ += static_cast<off_t>(written);
}

}  // namespace drillsmith
