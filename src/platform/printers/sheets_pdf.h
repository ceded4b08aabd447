// SPDX-License-Identifier: MIT
// The PDF of one or more worksheet jobs: the pages each job's byte stream
// puts on paper, job after job (each job starts on a page of its own), with
// the first job's sheet title and sheet number as the document's title.
//
// A page with nothing printed on it (a page eject after the last page, the
// page that closing control lines start) is no paper worth printing and is
// left out. For a double-sided printer (duplex) each job is padded with
// empty pages to an even number of pages, so that no job starts on the
// back of another; those are the only empty pages of the file (and the one
// blank page of a document that printed nothing with ink).
//
// The file is made as the jobs' bytes come (DocumentPdf): each page is set
// as soon as it is out of the printer stream, so a set of any size takes
// the memory of a page or two.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_SHEETS_PDF_H_
#define DRILLSMITH_PLATFORM_PRINTERS_SHEETS_PDF_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printers/pdf_render.h"
#include "runtime/services.h"
#include "runtime/settings.h"

namespace drillsmith {

// One job as a document printer keeps it until its pages are set.
struct RecordedJob {
  PrintJob job;
  std::string bytes;            // the job's printer byte stream
  bool unfinished = false;      // the run ended before the sheet's last page
  bool sheet_complete = false;  // every page of the sheet was sent
};

// The jobs of one document, in the order they were printed.
using RecordedDocument = std::vector<RecordedJob>;

// The PDF of one document, being made. Each call may throw
// std::runtime_error when the PDF cannot be made, or what the sink throws.
class DocumentPdf {
 public:
  virtual ~DocumentPdf() = default;
  // A job starts, on a page of its own after the jobs before it.
  virtual void BeginJob(const PrintJob& job) = 0;
  // The next part of the job's byte stream.
  virtual void AddBytes(std::string_view bytes) = 0;
  // The job's byte stream is over.
  virtual void EndJob() = 0;
  // Ends the file; its last bytes go to the sink. Nothing may be added
  // after it.
  virtual void Finish() = 0;
};

// A whole job into `pdf`: BeginJob, its bytes, EndJob.
void AddJob(DocumentPdf& pdf, const RecordedJob& job);

// Starts the PDF of a document whose first job is `first`, on `paper`,
// its bytes going to `sink` as they are made. Throws std::runtime_error
// when it cannot (the font is missing).
using PdfMaker = std::function<std::unique_ptr<DocumentPdf>(const PrintJob& first, PaperSize paper,
                                                            PdfWriter::Sink sink)>;

// The PdfMaker for a printer with or without duplex: the classic pages of
// the jobs' byte streams, or, for a first job in the pupil layout, the
// pupil pages of the jobs' sheets.
PdfMaker SheetsPdfMaker(bool duplex);

// The bytes of the whole PDF of `jobs` (without duplex), made in memory.
// Throws std::runtime_error when the PDF cannot be made.
std::string MakeSheetsPdf(const RecordedDocument& jobs, PaperSize paper);

// «ARITHMETIC - WHOLE NUMBER ADDITION, SHEET # 417», then «, class 5A»
// when the job names its class.
std::string SheetsPdfTitle(const PrintJob& job);
// The title of a document of the sheets `numbers` (in the order they
// came), the first of which is `first`: one sheet's title for one;
// «ARITHMETIC - WHOLE NUMBER ADDITION, sheets # 824, # 17 and 28 more»
// (all three named for three), with the class as above.
std::string SetPdfTitle(const PrintJob& first, const std::vector<int>& numbers);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_SHEETS_PDF_H_
