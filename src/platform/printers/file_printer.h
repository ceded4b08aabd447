// A printer that is a file: the byte stream a line printer would receive is
// appended, exactly, to a file (or to a device or named pipe at that path).
//
// The file is opened at the first bytes printed, so a run that prints
// nothing leaves no file behind, and every Write reaches the operating
// system before it returns, so nothing printed is lost when the run ends
// early. A destination that cannot take the bytes ends the run with the
// printer's faults:
//   - it cannot be opened (no such directory, no permission, a directory,
//     a named pipe nobody reads): "Device timeout", the printer is not there;
//   - the disk or quota is full: "Out of paper";
//   - any other write error: "Device fault".
// Each fault names the destination and the system's reason.
//
// A named pipe whose reader goes away raises SIGPIPE on the next write; the
// program ignores SIGPIPE (main does), so that write fails as a Device fault.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_FILE_PRINTER_H_
#define DRILLSMITH_PLATFORM_PRINTERS_FILE_PRINTER_H_

#include <string>
#include <string_view>

#include "shell/services.h"

namespace drillsmith {

class FilePrinter : public PrinterDevice {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  ~FilePrinter() override;

  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  // Appends `bytes` to the file; an empty write neither opens nor changes
  // anything.
  void Write(std::string_view bytes) override;

  const std::string& path() const { return path_; }

 private:
  void Open();

  std::string path_;
  int fd_ = -1;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_FILE_PRINTER_H_
