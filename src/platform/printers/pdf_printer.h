// SPDX-License-Identifier: MIT
// The PDF printer: each worksheet job becomes one PDF file, what the line
// printer would have put on paper, for the teacher to print or keep.
//
// The file is made in the PDF directory as soon as the job's sheet is
// complete (every page sent; or when the job ends, if it never says so),
// and named after the job's sheet number, kind and operation, for example
// sheet-417-whole-addition.pdf. It is written, page by page as the jobs'
// sheets complete, under a temporary name beside it
// (.sheet-417-whole-addition.pdf.tmp-XXXXXX) and takes its final name only
// once it is whole, so a file of that name never holds half a PDF,
// whatever ends the run. An existing file is never overwritten: the
// name is taken only if no file has it (checked and taken in one step),
// else -2, -3, ... is added (sheet-417-whole-addition-2.pdf). When the run
// ends in the middle of a job (the break key, a signal, a fault), the pages
// the job printed so far are still written, when the printer is destroyed.
//
// SetJobsPerFile(n) puts n worksheet jobs into each file (named after the
// first), for a run that prints several copies of a sheet; each copy's
// pages go into the temporary as its sheet completes, and the file takes
// its name when the last copy's sheet is complete. A job of answer keys is
// always a file of its own (sheet-405-whole-addition-keys.pdf); a large
// one goes into its file while it prints (see document_printer.h).
//
// Faults, naming the file and the reason: a file that cannot be created
// (no such directory, no permission) is "Device timeout"; a full disk or
// quota (no room to write the file, or to create it) is "Out of paper";
// any other write error (a file past the size limit) is "Device fault". A
// file that could not be written whole is removed again.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_PDF_PRINTER_H_
#define DRILLSMITH_PLATFORM_PRINTERS_PDF_PRINTER_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/posix.h"
#include "platform/printers/document_printer.h"
#include "platform/printers/printed_sheet.h"
#include "platform/printers/sheets_pdf.h"
#include "runtime/services.h"
#include "runtime/settings.h"

namespace drillsmith {

class PdfPrinter : public DocumentPrinter {
 public:
  // `write` stands in for write(2) in tests.
  PdfPrinter(std::string directory, PaperSize paper, PrintedSheets& printed, PdfMaker make_pdf,
             posix::WriteCall write = nullptr);
  // Writes what the run printed and has not written yet.
  ~PdfPrinter() override;

  PdfPrinter(const PdfPrinter&) = delete;
  PdfPrinter& operator=(const PdfPrinter&) = delete;

  void SetJobsPerFile(int count) { SetJobsPerDocument(count); }

 private:
  class File;

  std::unique_ptr<Output> Open(const PrintJob& first) override;
  // Gives the whole file the first free name.
  void HandOn(std::unique_ptr<Output> output, const std::vector<DocumentJob>& jobs,
              bool at_end) override;

  std::string directory_;
  posix::WriteCall write_;
};

// "sheet-417-whole-addition": the file name of a job, without ".pdf".
std::string PdfBaseName(const PrintJob& job);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_PDF_PRINTER_H_
