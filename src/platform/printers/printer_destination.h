// SPDX-License-Identifier: MIT
// The one place that turns the printer settings into the printer the run
// prints on:
//   printer = "pdf"     PdfPrinter: one PDF file per worksheet in
//                       pdf_directory, on `paper`;
//   printer = "text"    StreamPrinter: the byte stream appended to
//                       printer_file;
//   printer = "queue"   QueuePrinter: each worksheet's PDF to print_command;
//   printer = "device"  StreamPrinter: the byte stream to printer_device.
// Every destination adds a PrintedSheet to `printed` for each worksheet it
// has handed on, and waits for a stalled printer as `waits` says. The PDF
// and queue printers put `jobs_per_document` jobs (copies of a sheet) into
// each PDF; the byte-stream printers take every job as it comes.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_PRINTER_DESTINATION_H_
#define DRILLSMITH_PLATFORM_PRINTERS_PRINTER_DESTINATION_H_

#include <memory>
#include <string>

#include "platform/printers/printed_sheet.h"
#include "runtime/services.h"
#include "runtime/settings.h"

namespace drillsmith {

std::unique_ptr<PrinterDevice> MakePrinterDestination(const Settings& settings,
                                                      PrintedSheets& printed,
                                                      WaitOptions waits = {},
                                                      int jobs_per_document = 1);

// The paper the PDFs are laid out on: the settings' paper, else the
// system's (SystemPaper).
PaperSize PaperOf(const Settings& settings);

// Where the settings send printed worksheets, in a few words for --help:
// «one PDF file per worksheet in the current directory».
std::string DestinationText(const Settings& settings);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_PRINTER_DESTINATION_H_
