// The PDF of one or more worksheet jobs: the pages each job's byte stream
// puts on paper, job after job (each job starts on a page of its own), with
// the first job's sheet title and sheet number as the document's title.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_SHEETS_PDF_H_
#define DRILLSMITH_PLATFORM_PRINTERS_SHEETS_PDF_H_

#include <string>
#include <vector>

#include "platform/printers/job_recorder.h"
#include "shell/settings.h"

namespace drillsmith {

// A PdfMaker. Throws std::runtime_error when the PDF cannot be made.
std::string MakeSheetsPdf(const std::vector<RecordedJob>& jobs, PaperSize paper);

// «ARITHMETIC - WHOLE NUMBER ADDITION, SHEET # 417»
std::string SheetsPdfTitle(const PrintJob& job);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_SHEETS_PDF_H_
