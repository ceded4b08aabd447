#include "platform/printers/queue_printer.h"

#include <algorithm>
#include <exception>

#include "platform/printers/print_command.h"
#include "shell/fault.h"

namespace drillsmith {

QueuePrinter::QueuePrinter(std::vector<std::string> command, PaperSize paper,
                           PrintedSheets& printed, PdfMaker make_pdf, WaitOptions waits)
    : command_(std::move(command)),
      paper_(paper),
      printed_(printed),
      make_pdf_(std::move(make_pdf)),
      waits_(std::move(waits)) {}

QueuePrinter::~QueuePrinter() {
  // The keyboard may be gone by now: no break key while this waits.
  WaitOptions waits = waits_;
  waits.while_waiting = nullptr;
  // Destroyed while the break key, a stop signal or a fault unwinds the
  // run: the pages printed so far are still offered, but a command that
  // does not take them is stopped at once instead of holding up the end.
  if (std::uncaught_exceptions() > 0) waits.timeout = std::min(waits.timeout, kCutShortWait);
  HandOnAtEnd(recorder_, printed_,
              [&](const std::vector<RecordedJob>& jobs) { Send(jobs, waits); });
}

void QueuePrinter::BeginJob(const PrintJob& job) {
  if (recorder_.InJob()) EndJob();
  recorder_.Begin(job);
}

void QueuePrinter::Write(std::string_view bytes) { recorder_.Write(bytes); }

void QueuePrinter::EndJob() {
  if (auto document = recorder_.End()) Send(*document, waits_);
}

void QueuePrinter::Send(const std::vector<RecordedJob>& jobs, const WaitOptions& waits) {
  std::string pdf;
  try {
    pdf = make_pdf_(jobs, paper_);
  } catch (const std::exception& error) {
    throw RunFault(kDeviceFault, "PDF for the print queue: " + std::string(error.what()));
  }
  RunPrintCommand(command_, pdf, waits);
  const std::string where = "print queue (" + CommandText(command_) + ")";
  for (const RecordedJob& job : jobs) printed_.push_back({job.job, where, job.unfinished, ""});
}

}  // namespace drillsmith
