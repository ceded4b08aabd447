// SPDX-License-Identifier: MIT
// What the printer destinations share: the record of where each worksheet
// went, and how long and how a destination waits for a printer that does
// not take its data.
//
// Every destination adds one PrintedSheet per worksheet job it has handed
// on (or, when the run ended in the middle of a job, saved as far as it
// got). The list belongs to main, outside the destination, so that it can
// be read after the destination is gone and the terminal is restored, on
// every way the run ends.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_PRINTED_SHEET_H_
#define DRILLSMITH_PLATFORM_PRINTERS_PRINTED_SHEET_H_

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "runtime/services.h"

namespace drillsmith {

struct PrintedSheet {
  PrintJob job;
  std::string where;         // the file, device or command that took it
  bool unfinished = false;   // the run ended before the job's last byte
  std::string failure;       // not empty: it could not be saved, and why
  std::string request = "";  // the print queue's request id for it, if it told one
  // Not empty: the print queue took the sheet, but what became of it there
  // is not known, as its line says it («request unknown (the command was
  // stopped before it said)»).
  std::string unknown = "";
};

// The sheets a run's destination has handed on, in order. Whoever wants to
// know of each one as it is handed on (the sheet journal) listens.
class PrintedSheets {
 public:
  using Listener = std::function<void(const PrintedSheet&)>;

  // Called with each sheet added from now on, after it is kept.
  void SetListener(Listener listener) { listener_ = std::move(listener); }

  void push_back(PrintedSheet sheet) {
    sheets_.push_back(std::move(sheet));
    if (listener_) listener_(sheets_.back());
  }
  size_t size() const { return sheets_.size(); }
  bool empty() const { return sheets_.empty(); }
  const PrintedSheet& operator[](size_t i) const { return sheets_[i]; }
  const PrintedSheet& back() const { return sheets_.back(); }
  std::vector<PrintedSheet>::const_iterator begin() const { return sheets_.begin(); }
  std::vector<PrintedSheet>::const_iterator end() const { return sheets_.end(); }

 private:
  std::vector<PrintedSheet> sheets_;
  Listener listener_;
};

// The line that tells the user where a sheet went, for example
// «drillsmith: sheet # 417 (whole-number addition, 12 problems):
// sheet-417-whole-addition.pdf», or with the queue's request id
// «...: print queue lp: request classroom-42».
std::string SummaryLine(const PrintedSheet& sheet);

// What took the sheet, as that line names it: the file or device, or the
// queue with the request id it gave («print queue lp: request room4-17»)
// or what is not known («print queue lp: request unknown (...)»).
std::string ReceivedBy(const PrintedSheet& sheet);

inline constexpr std::chrono::milliseconds kDeviceTimeoutAfter{30000};

// How a destination waits while the printer takes nothing.
struct WaitOptions {
  // Called between short waits (a tenth of a second at most) while the
  // printer takes nothing, so that the break key and stop signals are
  // noticed: it may throw BreakRequested, which ends the wait.
  std::function<void()> while_waiting;
  // A printer that takes nothing for this long ends the run with "Device
  // timeout".
  std::chrono::milliseconds timeout = kDeviceTimeoutAfter;
};

// The longest single wait between calls of while_waiting.
inline constexpr std::chrono::milliseconds kWaitSlice{100};

// "30 seconds", "0.2 seconds", "1 second": the timeout as fault messages
// say it.
std::string TimeoutText(std::chrono::milliseconds timeout);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_PRINTED_SHEET_H_
