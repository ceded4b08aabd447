#include "platform/printers/sheets_pdf.h"

#include "platform/printers/pdf_render.h"
#include "platform/printers/printer_stream.h"

namespace drillsmith {

std::string SheetsPdfTitle(const PrintJob& job) {
  std::string title = job.sheet_title.empty() ? "DRILLSMITH" : job.sheet_title;
  return title + ", SHEET # " + std::to_string(job.sheet_number);
}

std::string MakeSheetsPdf(const std::vector<RecordedJob>& jobs, PaperSize paper) {
  std::vector<PrintedPage> pages;
  for (const RecordedJob& job : jobs) {
    std::vector<PrintedPage> job_pages = DecodePrinterStream(job.bytes);
    pages.insert(pages.end(), std::make_move_iterator(job_pages.begin()),
                 std::make_move_iterator(job_pages.end()));
  }
  PdfDocument document;
  document.title = jobs.empty() ? "DRILLSMITH" : SheetsPdfTitle(jobs.front().job);
  document.paper = paper == PaperSize::kA4 ? Paper::kA4 : Paper::kLetter;
  return RenderPdf(pages, document);
}

}  // namespace drillsmith
