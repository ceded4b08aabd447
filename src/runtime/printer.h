// SPDX-License-Identifier: MIT
// The printer as the program prints to it: an 80-column line with a print
// position over a PrinterDevice. Each ended line (CR LF) goes to the device
// at once, so nothing printed waits in the program.
#ifndef DRILLSMITH_RUNTIME_PRINTER_H_
#define DRILLSMITH_RUNTIME_PRINTER_H_

#include <string>
#include <string_view>

#include "runtime/print_items.h"
#include "runtime/services.h"

namespace drillsmith {

class Printer : public PrintTarget {
 public:
  explicit Printer(PrinterDevice& device) : device_(device) {}

  // The job boundary, passed on to the device (see PrinterDevice).
  void BeginJob(const PrintJob& job) { device_.BeginJob(job); }
  void BeginSheet(const PrintJob& job, const std::shared_ptr<const MadeStreams>& made) {
    device_.BeginSheet(job, made);
  }
  void SheetComplete() { device_.SheetComplete(); }
  void EndJob() { device_.EndJob(); }
  // The device's typesetter of pupil pages, or null (see PrinterDevice).
  PupilTypesetter* Typesetter() { return device_.Typesetter(); }

  // Sends bytes already laid out in lines (a made sheet's stream) to the
  // device as they are; the printer stands at the start of a line.
  void Send(std::string_view bytes) { device_.Write(bytes); }

  int Column() const override { return column_; }
  void Put(uint8_t code) override;
  void EndLine() override;

 private:
  PrinterDevice& device_;
  std::string line_;
  int column_ = 1;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_PRINTER_H_
