// The printers that take the exact byte stream a line printer receives:
// appended to a file (the text printer) or written to a device file such as
// a USB line printer (the device printer).
//
// What they guarantee:
//   - The destination is opened at a job's first byte and closed at its
//     end, so a file removed or renamed between two jobs is created again
//     (text) and a printer unplugged between jobs is noticed (device). The
//     device printer never creates its path.
//   - Every line reaches the operating system before Write returns, so
//     nothing printed is lost when the run ends early.
//   - A line is written whole or not at all: when a write fails part way
//     (a full disk takes part of a line, then refuses the rest), a regular
//     file is cut back to where that line began before the fault ends the
//     run, so the file always ends at a line boundary.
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

#include "platform/posix.h"
#include "platform/printers/printed_sheet.h"
#include "shell/services.h"

namespace drillsmith {

class StreamPrinter : public PrinterDevice {
 public:
  enum class Kind {
    kFile,    // "printer file": appended to, created when missing
    kDevice,  // "printer device": written to, never created
  };

  // `write` stands in for write(2) in tests.
  StreamPrinter(Kind kind, std::string path, PrintedSheets& printed, WaitOptions waits = {},
                posix::WriteCall write = nullptr);
  ~StreamPrinter() override;

  StreamPrinter(const StreamPrinter&) = delete;
  StreamPrinter& operator=(const StreamPrinter&) = delete;

  void BeginJob(const PrintJob& job) override;
  // Writes `bytes` whole (one printer line); an empty write neither opens
  // nor changes anything.
  void Write(std::string_view bytes) override;
  void SheetComplete() override { sheet_complete_ = true; }
  void EndJob() override;

  const std::string& path() const { return path_; }

 private:
  void Open();
  // Waits until the destination can take more bytes; throws "Device
  // timeout" once `deadline` has passed.
  void WaitWritable(std::chrono::steady_clock::time_point deadline, off_t line_start,
                    size_t written);
  // Cuts a regular file back to `line_start` when part of a line went in.
  void CutBack(off_t line_start, size_t written);
  std::string Concerns(const std::string& reason) const;

  Kind kind_;
  std::string path_;
  PrintedSheets& printed_;
  WaitOptions waits_;
  posix::WriteCall write_;
  posix::OwnedFd fd_;
  std::optional<PrintJob> job_;
  bool job_printed_ = false;  // a line of the job reached the destination
  bool sheet_complete_ = false;  // every page of the job's sheet was sent
};

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_STREAM_PRINTER_H_
