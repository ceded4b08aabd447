// SPDX-License-Identifier: MIT
#include "platform/printers/printed_sheet.h"

#include <cstdio>

namespace drillsmith {

// Puts the record of a printed sheet into words for the user, and the length of a wait into words
// for fault messages. SummaryLine builds the job's half of its line, then adds either the failure
// or what ReceivedBy returns. ReceivedBy prefers a request id to the note of what is unknown, and
// falls back to the bare place.
std::string ReceivedBy(const PrintedSheet& sheet) {
  if (!sheet.request.empty()) return sheet.where + ": request " + sheet.request;
  if (!sheet.unknown.empty()) return sheet.where + ": " + sheet.unknown;
  return sheet.where;
}

std::string SummaryLine(const PrintedSheet& sheet) {
  const PrintJob& job = sheet.job;
  std::string line;
  if (job.answer_keys) {
    std::string numbers;
    // Sheets 417 and 418 give "# 417, # 418".
    for (int n : job.key_sheet_numbers) numbers += (numbers.empty() ? "# " : ", # ") + std::to_string(n);
    // One key (a screen job's): "answer key of sheet # 417 (..., 12 problems)".
    line = job.key_sheet_numbers.size() == 1
               ? "drillsmith: answer key of sheet " + numbers + " (" + job.description + ", " +
                     std::to_string(job.spec.count) + " problems): "
               : "drillsmith: answer keys of sheets " + numbers + " (" + job.description + ", " +
                     std::to_string(job.spec.count) + " problems each): ";
  } else {
    line = "drillsmith: sheet # " + std::to_string(job.sheet_number) + " (" + job.description +
           ", " + std::to_string(job.spec.count) + " problems): ";
  }
  if (!sheet.failure.empty()) return line + "not saved: " + sheet.failure;
  line += ReceivedBy(sheet);
  if (sheet.unfinished) line += " (unfinished: the run ended while it printed)";
  return line;
}

std::string TimeoutText(std::chrono::milliseconds timeout) {
  if (timeout == std::chrono::seconds(1)) return "1 second";
  char text[32];
  // %g drops trailing zeros and keeps six significant digits at most, so 1500 ms gives "1.5
  // seconds".
  std::snprintf(text, sizeof text, "%g seconds", static_cast<double>(timeout.count()) / 1000);
  return text;
}

}  // namespace drillsmith
