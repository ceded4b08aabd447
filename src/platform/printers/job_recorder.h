// The jobs a document printer (PDF file, print queue) gathers before it
// hands them on as one document.
//
// A document printer cannot pass bytes on line by line: a PDF is made from
// whole pages. So it keeps each job's byte stream until the job ends, and
// hands on a document once `jobs_per_document` jobs have ended (one, unless
// several jobs, such as copies of a sheet, are to go into one file). When
// the run ends before that, what is kept, the job in progress included, is
// still handed on: what a job has printed is never lost.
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
  std::string bytes;        // the job's printer byte stream
  bool unfinished = false;      // the run ended before the sheet's last page
  bool sheet_complete = false;  // every page of the sheet was sent
};

// Turns a document's jobs into the bytes of one PDF file, each job starting
// on a page of its own. Throws std::runtime_error when it cannot.
using PdfMaker = std::function<std::string(const std::vector<RecordedJob>&, PaperSize)>;

class JobRecorder {
 public:
  // A document holds `count` jobs (at least 1).
  void SetJobsPerDocument(int count) { per_document_ = count < 1 ? 1 : count; }

  // A job starts. The printer ends a job still in progress first (End).
  void Begin(const PrintJob& job);
  bool InJob() const { return current_.has_value(); }
  // Bytes of the job in progress; bytes outside a job start one with an
  // empty PrintJob.
  void Write(std::string_view bytes);
  // Every page of the job in progress's sheet has been sent.
  void SheetComplete() {
    if (current_) current_->sheet_complete = true;
  }
  // The job in progress ends. Returns the document's jobs when it is
  // complete, else nothing; a job that printed nothing is dropped.
  std::optional<std::vector<RecordedJob>> End();
  // The run ends: the jobs not handed on yet, the one in progress last
  // (marked unfinished unless its sheet was complete); empty when there
  // are none with bytes.
  std::vector<RecordedJob> TakeRest();

 private:
  std::optional<RecordedJob> current_;
  std::vector<RecordedJob> ended_;
  int per_document_ = 1;
};

// For a printer's destructor: hands on with `deliver` what `recorder` still
// holds when the run ends. The run is ending already, so a failure cannot
// end it: it goes into the sheets' lines in `printed` instead.
void HandOnAtEnd(JobRecorder& recorder, PrintedSheets& printed,
                 const std::function<void(const std::vector<RecordedJob>&)>& deliver);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_JOB_RECORDER_H_
