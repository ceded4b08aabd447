// SPDX-License-Identifier: MIT
// Printer lines: printing items, tabs, blank lines, page ejects, the
// control lines, and the heading of continuation pages.
#ifndef DRILLSMITH_RUNTIME_PRINTER_LINES_H_
#define DRILLSMITH_RUNTIME_PRINTER_LINES_H_

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "runtime/print_items.h"
#include "runtime/printer.h"

namespace drillsmith {

// Printing on the printer (see PrintItems).
void PrinterPrint(Printer& printer, std::initializer_list<PrintItem> items, LineEnd end);
void PrinterTab(Printer& printer, int column);

void PrinterBlankLines(Printer& printer, int n);
void PageEject(Printer& printer);
void PrinterDC2Line(Printer& printer);
void PrinterEscColonLine(Printer& printer);
// Heading of every worksheet page after the first: title, the next zone,
// "SHEET # ", sheet text, " -", page number; an empty line; the date line;
// five empty lines.
void PrintContinuationHeading(Printer& printer, std::string_view title, std::string_view date_line,
                              std::string_view sheet_text, int16_t page_number);

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_PRINTER_LINES_H_
