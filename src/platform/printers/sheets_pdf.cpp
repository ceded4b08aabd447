// SPDX-License-Identifier: MIT
#include "platform/printers/sheets_pdf.h"

#include <utility>

#include "platform/printers/printer_stream.h"
#include "platform/printers/pupil_pdf.h"
#include "runtime/class_name.h"

namespace drillsmith {

// Builds one PDF out of the printer byte streams of one or more jobs. BeginJob sets up a decoder
// whose callback passes inked pages to the shared writer, AddBytes feeds it, and EndJob flushes
// and drops it, so bytes may only come between those two calls. Finish settles the title from the
// sheet numbers gathered on the way, then closes the file. A first job in the pupil layout goes to
// another document class instead.
std::string SheetsPdfTitle(const PrintJob& job) {
  std::string title = job.sheet_title.empty() ? "DRILLSMITH" : job.sheet_title;
  return title + ", SHEET # " + std::to_string(job.sheet_number) + ClassSuffix(job.class_name);
}

std::string SetPdfTitle(const PrintJob& first, const std::vector<int>& numbers) {
  if (numbers.size() <= 1) return SheetsPdfTitle(first);
  std::string title = first.sheet_title.empty() ? "DRILLSMITH" : first.sheet_title;
  title += ", sheets # " + std::to_string(numbers[0]) + ", # " + std::to_string(numbers[1]);
  if (numbers.size() == 3) title += " and # " + std::to_string(numbers[2]);
  // Two sheets are already named, so they come off the count: five numbers end in "and 3 more".
  if (numbers.size() > 3) title += " and " + std::to_string(numbers.size() - 2) + " more";
  return title + ClassSuffix(first.class_name);
}

namespace {

PdfDocument DocumentOf(const PrintJob& first, PaperSize paper) {
  PdfDocument document;
  document.title = SheetsPdfTitle(first);
  document.paper = paper == PaperSize::kA4 ? Paper::kA4 : Paper::kLetter;
  return document;
}

class SheetsPdf : public DocumentPdf {
 public:
  SheetsPdf(const PrintJob& first, PaperSize paper, bool duplex, PdfWriter::Sink sink)
      : writer_(DocumentOf(first, paper), std::move(sink)), first_(first), duplex_(duplex) {}

  void BeginJob(const PrintJob& job) override {
    // An answer key adds its pages but no number, so a sheet followed by its key still counts as
    // one sheet in the title.
    if (!job.answer_keys) numbers_.push_back(job.sheet_number);
    job_pages_ = 0;
    decoder_ = std::make_unique<PrinterStreamDecoder>([this](const PrintedPage& page) {
      // Returning before the count keeps job_pages_ equal to the pages really added, which the
      // duplex padding relies on.
      if (!HasInk(page)) return;
      writer_.AddPage(page);
      ++job_pages_;
    });
  }
  void AddBytes(std::string_view bytes) override { decoder_->Feed(bytes); }
  void EndJob() override {
    decoder_->End();
    decoder_.reset();
    // Tested after End(), so a page delivered there is counted. Three inked pages get one blank,
    // four or none get nothing; the blank goes straight to the writer, past the ink test.
    if (duplex_ && job_pages_ % 2 == 1) writer_.AddPage(PrintedPage{});
  }
  void Finish() override {
    // A set's title names its sheets, known only once they are all in.
    if (numbers_.size() > 1) writer_.SetTitle(SetPdfTitle(first_, numbers_));
    writer_.Finish();
  }

 private:
  PdfWriter writer_;
  PrintJob first_;
  std::vector<int> numbers_;  // of the sheets, in the order they came
  bool duplex_;
  std::unique_ptr<PrinterStreamDecoder> decoder_;  // the job in progress
  int job_pages_ = 0;                              // its pages with ink so far
};

}  // namespace

void AddJob(DocumentPdf& pdf, const RecordedJob& job) {
  pdf.BeginJob(job.job);
  pdf.AddBytes(job.bytes);
  pdf.EndJob();
}

PdfMaker SheetsPdfMaker(bool duplex) {
  return [duplex](const PrintJob& first, PaperSize paper,
                  PdfWriter::Sink sink) -> std::unique_ptr<DocumentPdf> {
    // Pupil pages are set from the sheets their jobs carry, on the paper
    // their plan was made for.
    if (first.IsPupil()) return MakePupilDocumentPdf(first, duplex, std::move(sink));
    return std::make_unique<SheetsPdf>(first, paper, duplex, std::move(sink));
  };
}

std::string MakeSheetsPdf(const RecordedDocument& jobs, PaperSize paper) {
  std::string out;
  // With no jobs a default PrintJob supplies the title, and Finish still runs.
  SheetsPdf pdf(jobs.empty() ? PrintJob{} : jobs.front().job, paper, false,
                [&out](std::string_view bytes) { out.append(bytes); });
  for (const RecordedJob& job : jobs) AddJob(pdf, job);
  pdf.Finish();
  return out;
}

}  // namespace drillsmith
