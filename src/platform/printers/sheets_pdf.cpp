#include "platform/printers/sheets_pdf.h"

#include "platform/printers/pdf_render.h"
#include "platform/printers/printer_stream.h"

namespace drillsmith {

std::string SheetsPdfTitle(const PrintJob& job) {
  std::string title = job.sheet_title.empty() ? "DRILLSMITH" : job.sheet_title;
  return title + ", SHEET # " + std::to_string(job.sheet_number);
}

namespace {

std::string MakePdf(const RecordedDocument& jobs, PaperSize paper, bool duplex) {
  std::vector<PrintedPage> pages;
  for (const RecordedJob& job : jobs) {
    size_t job_pages = 0;
    for (PrintedPage& page : DecodePrinterStream(job.bytes)) {
      if (!HasInk(page)) continue;
      pages.push_back(std::move(page));
      ++job_pages;
    }
    if (duplex && job_pages % 2 == 1) pages.emplace_back();
  }
  PdfDocument document;
  document.title = jobs.empty() ? "DRILLSMITH" : SheetsPdfTitle(jobs.front().job);
  document.paper = paper == PaperSize::kA4 ? Paper::kA4 : Paper::kLetter;
  return RenderPdf(pages, document);
}

}  // namespace

std::string MakeSheetsPdf(const RecordedDocument& jobs, PaperSize paper) {
  return MakePdf(jobs, paper, false);
}

PdfMaker SheetsPdfMaker(bool duplex) {
  return [duplex](const RecordedDocument& jobs, PaperSize paper) {
    return MakePdf(jobs, paper, duplex);
  };
}

}  // namespace drillsmith
