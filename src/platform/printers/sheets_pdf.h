// The PDF of one or more worksheet jobs: the pages each job's byte stream
// puts on paper, job after job (each job starts on a page of its own), with
// the first job's sheet title and sheet number as the document's title.
//
// A page with nothing printed on it (a page eject after the last page, the
// page that closing control lines start) is no paper worth printing and is
// left out. For a double-sided printer (duplex) each job is padded with
// empty pages to an even number of pages, so that no job starts on the
// back of another; those are the only empty pages of the file.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_SHEETS_PDF_H_
#define DRILLSMITH_PLATFORM_PRINTERS_SHEETS_PDF_H_

#include <string>
#include <vector>

#include "platform/printers/job_recorder.h"
#include "shell/settings.h"

namespace drillsmith {

// A PdfMaker, without duplex. Throws std::runtime_error when the PDF cannot
// be made.
std::string MakeSheetsPdf(const RecordedDocument& jobs, PaperSize paper);
// The PdfMaker for a printer with or without duplex.
PdfMaker SheetsPdfMaker(bool duplex);

// «ARITHMETIC - WHOLE NUMBER ADDITION, SHEET # 417»
std::string SheetsPdfTitle(const PrintJob& job);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_SHEETS_PDF_H_
