// SPDX-License-Identifier: MIT
#include "runtime/printer_lines.h"

#include <string>

#include "runtime/number_text.h"

namespace drillsmith {

// Builds printer lines out of PrintItems calls. Calls with kEndLine hand the line to the device at
// once, while PrinterTab leaves it open for what follows.
void PrinterPrint(Printer& printer, std::initializer_list<PrintItem> items, LineEnd end) {
  PrintItems(printer, items, end);
}

void PrinterTab(Printer& printer, int column) { PrintItems(printer, {Tab{column}}, kKeepLine); }

void PrinterBlankLines(Printer& printer, int n) {
  // If a line is already begun, the first pass only ends it.
  for (int i = 0; i < n; ++i) PrinterPrint(printer, {""}, kEndLine);
}

void PageEject(Printer& printer) { PrinterPrint(printer, {std::string(1, '\x0c')}, kEndLine); }

void PrinterDC2Line(Printer& printer) { PrinterPrint(printer, {std::string(1, '\x12')}, kEndLine); }

void PrinterEscColonLine(Printer& printer) { PrinterPrint(printer, {"\x1b:"}, kEndLine); }

void PrintContinuationHeading(Printer& printer, std::string_view title, std::string_view date_line,
                              std::string_view sheet_text, int16_t page_number) {
  // Number adds its own sign position and trailing space, so page 2 reads " - 2 ". After a
  // 20-character title, kZone moves to column 29.
  PrinterPrint(printer, {title, kZone, "SHEET # ", sheet_text, " -", Number(page_number)},
               kEndLine);
  PrinterPrint(printer, {""}, kEndLine);
  PrinterPrint(printer, {date_line}, kEndLine);
  PrinterBlankLines(printer, 5);
}

}  // namespace drillsmith
