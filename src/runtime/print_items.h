// SPDX-License-Identifier: MIT
// The print-position engine shared by the screen and the printer.
//
// Both are 80-column lines with a print position. A print call is a list of
// items: texts (printed as they are), numbers (their text and one space),
// column moves (Tab) and zone separators (Zone, the next 14-column zone).
// The rules that decide where each item lands live here once, so a column
// on the screen and a column on the printer always agree.
#ifndef DRILLSMITH_RUNTIME_PRINT_ITEMS_H_
#define DRILLSMITH_RUNTIME_PRINT_ITEMS_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/number_text.h"

namespace drillsmith {

inline constexpr int kLineWidth = 80;
inline constexpr int kZoneWidth = 14;

// A line of kLineWidth columns with a print position.
class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
  // Print position, counted from 1. kLineWidth + 1 means the line is full:
  // the next character goes to column 1 of a new line.
  virtual int Column() const = 0;
  // Prints one character (a CP437 code) at the print position.
  virtual void Put(uint8_t code) = 0;
  // Ends the line: the position goes to column 1 of the next line.
  virtual void EndLine() = 0;
};

struct Tab {
  int column;
};
struct Zone {};
inline constexpr Zone kZone{};

// One item of a print call.
class PrintItem {
 public:
  PrintItem(const char* text) : item_(std::string(text)) {}         // NOLINT
  PrintItem(std::string text) : item_(std::move(text)) {}           // NOLINT
  PrintItem(std::string_view text) : item_(std::string(text)) {}    // NOLINT
  PrintItem(Number number) : item_(NumberItemText(number)) {}       // NOLINT
  PrintItem(int number) : PrintItem(Number(number)) {}              // NOLINT
  PrintItem(float number) : PrintItem(Number(number)) {}            // NOLINT
  PrintItem(double number) : PrintItem(Number(number)) {}           // NOLINT
  PrintItem(Tab tab) : item_(tab) {}                                // NOLINT
  PrintItem(Zone zone) : item_(zone) {}                             // NOLINT

  const std::variant<std::string, Tab, Zone>& item() const { return item_; }

 private:
  std::variant<std::string, Tab, Zone> item_;
};

enum class LineEnd { kKeep, kEnd };
inline constexpr LineEnd kKeepLine = LineEnd::kKeep;
inline constexpr LineEnd kEndLine = LineEnd::kEnd;

// Prints the items in order; with kEndLine a new line follows the last item.
//  - A text or number longer than what is left of the line starts a new
//    line first, unless the position is at column 1.
//  - A zone separator moves to the next zone start (15, 29, 43, 57) by
//    printing spaces; given at column 57 or later it starts a new line.
//  - Tab{n} prints spaces up to column n; from beyond column n it starts a
//    new line and then spaces up to column n.
void PrintItems(PrintTarget& target, std::initializer_list<PrintItem> items, LineEnd end);

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_PRINT_ITEMS_H_
