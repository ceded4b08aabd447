// SPDX-License-Identifier: MIT
// The printers that take the exact byte stream a line printer receives:
// appended to a file (the text printer) or written to a device file such as
// a USB line printer (the device printer).
//
// What they guarantee:
//   - The destination is opened at a job's first byte and closed at its
//     end, so a file removed or renamed between two jobs is created again
//     (text) and a printer unplugged between jobs is noticed (device). The
//     device printer never creates its path.
//   - The lines of a page go out together, in one write: a page reaches the
//     operating system when it ends (its form feed), and whatever is left
//     when the sheet is complete (before the program pauses for the answer
//     key), when the job ends, and when the run ends, so nothing printed is
//     lost when the run ends early. A long page without a form feed goes
//     out every kBatchBytes.
//   - A line is written whole or not at all: when a write fails part way
//     (a full disk takes part of a page, then refuses the rest), a regular
//     file is cut back to the end of the last line that went in whole
//     before the fault ends the run, so the file always ends at a line
//     boundary. Where the file ends is looked up once when it is opened and
//     then counted, not asked of the system for every line.
//   - A destination that stops taking data (a named pipe whose reader stops
//     reading, a printer that is off line) does not hold the program: the
//     write waits in short slices, calling WaitOptions::while_waiting
//     between them (the break key and stop signals work as anywhere else),
//     and ends the run with "Device timeout" after WaitOptions::timeout
//     without progress.
// Faults, each naming the destination and the reason:
//   - it cannot be opened or created (no such directory or device, no
//     permission, a directory, a named pipe nobody reads): "Device timeout";
//   - the disk or quota is full, or has no room for a new file: "Out of
//     paper";
//   - any other write error (a pipe whose reader went away, a file too
//     large): "Device fault".
#ifndef DRILLSMITH_PLATFORM_PRINTERS_STREAM_PRINTER_H_
#define DRILLSMITH_PLATFORM_PRINTERS_STREAM_PRINTER_H_

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix.h"
#include "platform/printers/printed_sheet.h"
#include "runtime/services.h"

namespace drillsmith {

// The most bytes kept before they go out, whatever the page.
inline constexpr size_t kBatchBytes = 64 * 1024;

class StreamPrinter : public PrinterDevice {
 public:
  enum class Kind {
    kFile,    // "printer file": appended to, created when missing
    kDevice,  // "printer device": written to, never created
  };

  // `write` stands in for write(2) in tests.
  StreamPrinter(Kind kind, std::string path, PrintedSheets& printed, WaitOptions waits = {},
                posix::WriteCall write = nullptr);
  // Sends what is kept; a job in progress is recorded as unfinished.
  ~StreamPrinter() override;

  StreamPrinter(const StreamPrinter&) = delete;
  StreamPrinter& operator=(const StreamPrinter&) = delete;

  void BeginJob(const PrintJob& job) override;
  // Takes `bytes` (one printer line), to go out with the rest of its page;
  // an empty write neither opens nor changes anything. The destination is
  // opened at the job's first line; its faults come from the call that
  // sends the page.
  void Write(std::string_view bytes) override;
  // Sends what is kept.
  void SheetComplete() override;
  void EndJob() override;

  const std::string& path() const { return path_; }

 private:
  void Open();
  // Sends the kept lines in one write (more when the destination takes
  // part at a time).
  void Send();
  // Waits until the destination can take more bytes; throws "Device
  // timeout" once `deadline` has passed.
  void WaitWritable(std::chrono::steady_clock::time_point deadline, size_t written);
  // Cuts a regular file back to the end of the last kept line that went
  // in whole, when `written` bytes of them went in; notes whether any of
  // the job reached the destination.
  void CutBack(size_t written);
  std::string Concerns(const std::string& reason) const;

  Kind kind_;
  std::string path_;
  PrintedSheets& printed_;
  WaitOptions waits_;
  posix::WriteCall write_;
  posix::OwnedFd fd_;
  // Where the kept lines begin in a regular file; -1 for a pipe or a
  // device, which cannot be cut back.
  off_t kept_at_ = -1;
  std::string kept_;               // lines not sent yet
  std::vector<size_t> line_ends_;  // where each kept line ends in kept_
  std::optional<PrintJob> job_;
  bool job_printed_ = false;  // a line of the job reached the destination
  bool reported_ = false;     // the job's sheet is in printed_ already
  bool sheet_complete_ = false;  // every page of the job's sheet was sent
};

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_STREAM_PRINTER_H_
