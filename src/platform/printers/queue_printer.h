// The print-queue printer: each worksheet job's PDF is handed to the
// system print queue by running the site's print command (for example
// lp -d classroom) with the PDF on its standard input (see print_command.h
// for how it is run and its faults).
//
// The PDF is made and sent as soon as the job's sheet is complete (or when
// the job ends, if it never says so); a job of answer keys is a queue job
// of its own. When the run ends in the
// middle of a job, the pages the job printed so far are still sent, when
// the printer is destroyed (without the break key then: the run is ending).
// When it is destroyed because the run is being cut short (the break key,
// a stop signal, a fault), the command gets kCutShortWait to take them and
// finish; one that does not (it never reads, say) is stopped then, and the
// sheet's line says it was not saved, so the end of the run is not held up
// for the printer's timeout.
// SetJobsPerDocument(n) sends n jobs as one PDF, as the PDF printer does.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_QUEUE_PRINTER_H_
#define DRILLSMITH_PLATFORM_PRINTERS_QUEUE_PRINTER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printers/job_recorder.h"
#include "platform/printers/printed_sheet.h"
#include "shell/services.h"
#include "shell/settings.h"

namespace drillsmith {

inline constexpr std::chrono::milliseconds kCutShortWait{1000};

class QueuePrinter : public PrinterDevice {
 public:
  QueuePrinter(std::vector<std::string> command, PaperSize paper, PrintedSheets& printed,
               PdfMaker make_pdf, WaitOptions waits = {});
  ~QueuePrinter() override;

  QueuePrinter(const QueuePrinter&) = delete;
  QueuePrinter& operator=(const QueuePrinter&) = delete;

  void SetJobsPerDocument(int count) { recorder_.SetJobsPerDocument(count); }

  void BeginJob(const PrintJob& job) override;
  void Write(std::string_view bytes) override;
  void SheetComplete() override;
  void EndJob() override;

 private:
  void Send(const RecordedDocument& jobs, const WaitOptions& waits);
  // Sends while the run goes on; a document whose sending the break key
  // cut off is kept, to be offered again when the run ends.
  void SendNow(RecordedDocument document);

  std::vector<std::string> command_;
  PaperSize paper_;
  PrintedSheets& printed_;
  PdfMaker make_pdf_;
  WaitOptions waits_;
  JobRecorder recorder_;
  std::optional<RecordedDocument> interrupted_;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_QUEUE_PRINTER_H_
