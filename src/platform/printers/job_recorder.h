// The jobs a document printer (PDF file, print queue) gathers before it
// hands them on as one document.
//
// A document printer cannot pass bytes on line by line: a PDF is made from
// whole pages. So it keeps each job's byte stream, and hands on a document
// once `jobs_per_document` worksheet jobs are in it (one, unless several
// jobs, such as copies of a sheet, are to go into one file). The document
// is handed on as soon as the last of its sheets is complete (every page
// sent), not only when that job ends, so the teacher has the file or the
// queue job while the answer key is still on the screen; what the job
// sends after that (closing control lines, which print nothing) is
// dropped. A job of answer keys is always a document of its own: it never
// shares one with sheets, and sheets still waiting for more copies when it
// starts are handed on before it. When the run ends before a document is
// complete, what is kept, the job in progress included, is still handed
// on: what a job has printed is never lost.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_JOB_RECORDER_H_
#define DRILLSMITH_PLATFORM_PRINTERS_JOB_RECORDER_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printers/printed_sheet.h"
#include "shell/services.h"
#include "shell/settings.h"

namespace drillsmith {

struct RecordedJob {
  PrintJob job;
  std::string bytes;            // the job's printer byte stream
  bool unfinished = false;      // the run ended before the sheet's last page
  bool sheet_complete = false;  // every page of the sheet was sent
};

// The jobs of one document, in the order they were printed.
using RecordedDocument = std::vector<RecordedJob>;

// Turns a document's jobs into the bytes of one PDF file, each job starting
// on a page of its own. Throws std::runtime_error when it cannot.
using PdfMaker = std::function<std::string(const RecordedDocument&, PaperSize)>;

class JobRecorder {
 public:
  // A document holds `count` worksheet jobs (at least 1).
  void SetJobsPerDocument(int count) { per_document_ = count < 1 ? 1 : count; }

  // A job starts. The printer ends a job still in progress first (End).
  // Returns the sheets kept so far as a document of their own when the new
  // job is one of answer keys.
  std::optional<RecordedDocument> Begin(const PrintJob& job);
  bool InJob() const { return current_.has_value(); }
  // Bytes of the job in progress; bytes outside a job start one with an
  // empty PrintJob. Dropped once the job's document has been handed on.
  void Write(std::string_view bytes);
  // Every page of the job in progress's sheet has been sent. Returns the
  // document when this completes it.
  std::optional<RecordedDocument> SheetComplete();
  // The job in progress ends. Returns the document when it is complete,
  // else nothing; a job that printed nothing is dropped.
  std::optional<RecordedDocument> End();
  // The run ends: the jobs not handed on yet, the one in progress last
  // (marked unfinished unless its sheet was complete); empty when there
  // are none with bytes.
  RecordedDocument TakeRest();

 private:
  // The kept sheets and the job in progress, handed on as one document.
  RecordedDocument HandOnWithCurrent();

  std::optional<RecordedJob> current_;
  bool current_handed_on_ = false;  // current_'s document is gone already
  RecordedDocument ended_;
  int per_document_ = 1;
};

// For a printer's destructor: hands on with `deliver` what `recorder` still
// holds when the run ends. The run is ending already, so a failure cannot
// end it: it goes into the sheets' lines in `printed` instead.
void HandOnAtEnd(JobRecorder& recorder, PrintedSheets& printed,
                 const std::function<void(const RecordedDocument&)>& deliver);
// The same for jobs held outside the recorder; a job of keys among them is
// handed on apart from the sheets.
void HandOnAtEnd(const RecordedDocument& rest, PrintedSheets& printed,
                 const std::function<void(const RecordedDocument&)>& deliver);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_JOB_RECORDER_H_
