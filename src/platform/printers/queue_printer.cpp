#include "platform/printers/queue_printer.h"

#include <algorithm>
#include <exception>
#include <utility>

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
  const auto send = [&](const RecordedDocument& jobs) { Send(jobs, waits); };
  // The run was broken while the command took a document: it is offered
  // once more, before what the run printed after it.
  if (interrupted_) HandOnAtEnd(*std::exchange(interrupted_, std::nullopt), printed_, send);
  HandOnAtEnd(recorder_, printed_, send);
}

void QueuePrinter::BeginJob(const PrintJob& job) {
  if (recorder_.InJob()) EndJob();
  if (auto sheets = recorder_.Begin(job)) SendNow(std::move(*sheets));
}

void QueuePrinter::SheetComplete() {
  if (auto document = recorder_.SheetComplete()) SendNow(std::move(*document));
}

void QueuePrinter::SendNow(RecordedDocument document) {
  try {
    Send(document, waits_);
  } catch (const BreakRequested&) {
    interrupted_ = std::move(document);
    throw;
  }
}

void QueuePrinter::Write(std::string_view bytes) { recorder_.Write(bytes); }

void QueuePrinter::EndJob() {
  if (auto document = recorder_.End()) SendNow(std::move(*document));
}

void QueuePrinter::Send(const RecordedDocument& jobs, const WaitOptions& waits) {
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
