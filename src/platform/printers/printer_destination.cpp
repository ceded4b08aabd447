// SPDX-License-Identifier: MIT
#include "platform/printers/printer_destination.h"

#include "platform/printers/pdf_printer.h"
#include "platform/printers/print_command.h"
#include "platform/printers/queue_printer.h"
#include "platform/printers/sheets_pdf.h"
#include "platform/printers/stream_printer.h"
#include "platform/printers/system_paper.h"

namespace drillsmith {

// Turns the settings into the printer device of the run, and into a phrase that describes it. Both
// functions switch on settings.printer, so a new kind needs a case in each. They share PaperOf, so
// the text names the paper by the same rule that picks it for the PDFs.
PaperSize PaperOf(const Settings& settings) {
  return settings.paper ? *settings.paper : SystemPaper();
}

std::unique_ptr<PrinterDevice> MakePrinterDestination(const Settings& settings,
                                                      PrintedSheets& printed, WaitOptions waits,
                                                      int jobs_per_document) {
  switch (settings.printer) {
    case PrinterKind::kPdf: {
      auto printer = std::make_unique<PdfPrinter>(settings.pdf_directory, PaperOf(settings),
                                                  printed, SheetsPdfMaker(settings.duplex));
      // Set before the printer is handed out, so the count holds from its first job.
      printer->SetJobsPerFile(jobs_per_document);
      return printer;
    }
    case PrinterKind::kText:
      return std::make_unique<StreamPrinter>(StreamPrinter::Kind::kFile, settings.printer_file,
                                             printed, std::move(waits));
    case PrinterKind::kQueue: {
      auto printer =
          std::make_unique<QueuePrinter>(settings.print_command, PaperOf(settings), printed,
                                         SheetsPdfMaker(settings.duplex), std::move(waits));
      printer->SetJobsPerDocument(jobs_per_document);
      // The duplex setting goes in twice: to the maker of the PDFs above and to the queue printer
      // itself.
      printer->SetDuplex(settings.duplex);
      return printer;
    }
    case PrinterKind::kDevice:
      return std::make_unique<StreamPrinter>(StreamPrinter::Kind::kDevice, settings.printer_device,
                                             printed, std::move(waits));
  }
  // Each case above returns, so only a value outside the four kinds gets here, and the caller then
  // receives null.
  return nullptr;
}

std::string DestinationText(const Settings& settings) {
  // Looked up for every kind, though the text and device phrases do not name it.
  const char* paper = PaperOf(settings) == PaperSize::kA4 ? "A4" : "letter";
  switch (settings.printer) {
    case PrinterKind::kPdf:
      // The first piece is a std::string because two character pointers cannot be added. A
      // directory of "." reads "in the current directory", and "out" reads "in the directory out".
      return std::string("one PDF file per worksheet (") + paper + " paper) in " +
             (settings.pdf_directory == "." ? std::string("the current directory")
                                            : "the directory " + settings.pdf_directory);
    case PrinterKind::kText:
      return "the printer's byte stream, appended to the file " + settings.printer_file;
    case PrinterKind::kQueue:
      return std::string("each worksheet's PDF (") + paper + " paper) to the print queue, with " +
             CommandText(settings.print_command);
    case PrinterKind::kDevice:
      return "the printer's byte stream, written to the device " + settings.printer_device;
  }
  return "";
}

}  // namespace drillsmith
