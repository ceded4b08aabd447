// SPDX-License-Identifier: MIT
#include "platform/printers/document_printer.h"

#include <exception>
#include <utility>

#include "platform/printers/pupil_pdf.h"
#include "runtime/fault.h"

namespace drillsmith {
namespace {

// A failure of the PDF itself (a missing font, cairo) is a Device fault
// naming the output; the printer's own faults and the break key pass.
template <typename Step>
void AsPrinterFault(const std::string& name, Step&& step) {
  try {
    step();
  } catch (const RunFault&) {
    // The narrower handlers must stand before std::exception: a RunFault caught there would lose
    // its own fault name and become a Device fault.
    throw;
  } catch (const BreakRequested&) {
    throw;
  } catch (const std::exception& error) {
    throw RunFault(kDeviceFault, name + ": " + error.what());
  }
}

}  // namespace

// A job's bytes wait in current_ until they are typeset into document_, which can gather several
// jobs before it is handed on. current_in_document_ means the job is open in the PDF;
// current_added_ means it takes no more bytes, because it has ended there or a fault dropped it.
DocumentPrinter::DocumentPrinter(PaperSize paper, PrintedSheets& printed, PdfMaker make_pdf)
    : paper_(paper),
      printed_(printed),
      make_pdf_(std::move(make_pdf)),
      typesetter_(MakePupilTypesetter(paper)) {}

void DocumentPrinter::BeginJob(const PrintJob& job) {
  if (current_) EndJob();
  // Answer keys end the gathering of sheets as soon as their job begins, even if that job then
  // prints nothing.
  if (job.answer_keys && document_ && !document_->keys) HandOnDocument(false);
  current_ = RecordedJob{job, "", false, false};
  current_in_document_ = false;
  current_added_ = false;
}

void DocumentPrinter::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!current_) {
    // Bytes that come without a BeginJob get a default job, so they are still printed.
    current_ = RecordedJob{};
    current_in_document_ = false;
    current_added_ = false;
  }
  if (current_added_) return;
  if (current_in_document_) {
    OnDocument([&] { document_->pdf->AddBytes(bytes); });
    return;
  }
  current_->bytes.append(bytes);
  // Below kHeldBytes a job leaves the document untouched; from there on its bytes go straight to
  // the PDF, which bounds what is held in memory.
  if (current_->bytes.size() >= kHeldBytes) StartInDocument();
}

void DocumentPrinter::SheetComplete() {
  if (!current_ || current_added_) return;
  // Set even when nothing was printed, since FinishAtEnd derives `unfinished` from it.
  current_->sheet_complete = true;
  if (!current_in_document_ && current_->bytes.empty()) return;
  EndInDocument();
  HandOnIfFull();
}

void DocumentPrinter::EndJob() {
  // A job without bytes is dropped here and adds nothing to the document.
  if (current_ && !current_added_ && (current_in_document_ || !current_->bytes.empty())) {
    EndInDocument();
  }
  current_.reset();
  current_in_document_ = false;
  current_added_ = false;
  HandOnIfFull();
}

void DocumentPrinter::OnDocument(const std::function<void()>& step) {
  try {
    AsPrinterFault(document_->output->Name(), step);
  } catch (...) {
    // Half a document is no document: its output goes, and what the job
    // prints after the fault goes nowhere.
    document_.reset();
    current_in_document_ = false;
    current_added_ = true;
    throw;
  }
}

void DocumentPrinter::StartInDocument() {
  const RecordedJob& job = *current_;
  if (document_ && document_->keys != job.job.answer_keys) HandOnDocument(false);
  if (!document_) {
    // Built aside and moved into document_ only when both output and PDF exist, so a failed
    // opening leaves no half-made document_ behind.
    Document document;
    document.keys = job.job.answer_keys;
    try {
      document.output = Open(job.job);
      Output* output = document.output.get();
      AsPrinterFault(output->Name(), [&] {
        // The PDF's sink keeps the plain pointer `output`, not the local `document`, which is
        // moved from below.
        document.pdf =
            make_pdf_(job.job, paper_, [output](std::string_view bytes) { output->Write(bytes); });
      });
    } catch (...) {
      // Later bytes of this job are then ignored instead of trying to open an output again for
      // each write; the next BeginJob clears the flag.
      current_added_ = true;
      throw;
    }
    document_ = std::move(document);
  }
  OnDocument([&] {
    document_->pdf->BeginJob(job.job);
    document_->pdf->AddBytes(job.bytes);
  });
  current_in_document_ = true;
  current_->bytes.clear();
  current_->bytes.shrink_to_fit();
}

void DocumentPrinter::EndInDocument() {
  if (!current_in_document_) StartInDocument();
  OnDocument([&] { document_->pdf->EndJob(); });
  // Listed only after the PDF has ended the job; HandOnIfFull counts these entries.
  document_->jobs.push_back({current_->job, current_->unfinished});
  current_in_document_ = false;
  current_added_ = true;
}

void DocumentPrinter::HandOnIfFull() {
  // Keys go out after a single job; with per_document_ at 3, sheets go out when the third job has
  // ended.
  if (document_ && (document_->keys || static_cast<int>(document_->jobs.size()) >= per_document_)) {
    HandOnDocument(false);
  }
}

void DocumentPrinter::HandOnDocument(bool at_end) {
  // Taken out of document_ first, so that a failure in Finish or HandOn cannot lead to the same
  // document being handed on again.
  Document document = std::move(*document_);
  document_.reset();
  AsPrinterFault(document.output->Name(), [&] { document.pdf->Finish(); });
  // The PDF goes before its output is given away, because its sink writes through a pointer to
  // that output.
  document.pdf.reset();
  HandOn(std::move(document.output), document.jobs, at_end);
}

void DocumentPrinter::AtEnd(const std::vector<DocumentJob>& jobs,
                            const std::function<void()>& step) {
  std::string failure;
  try {
    step();
    return;
  } catch (const std::exception& error) {  // a RunFault's what() is «fault: concerns»
    failure = error.what();
  } catch (...) {
    failure = "an unknown failure";
  }
  // The failure is noted against each job at stake and not thrown, so the rest of the ending still
  // runs.
  for (const DocumentJob& job : jobs) printed_.push_back({job.job, "", job.unfinished, failure});
}

void DocumentPrinter::FinishAtEnd() {
  const bool rest =
      current_ && !current_added_ && (current_in_document_ || !current_->bytes.empty());
  if (!rest) {
    current_.reset();
    if (document_) {
      // Copied beforehand, because HandOnDocument empties document_ before the steps that can
      // fail.
      const std::vector<DocumentJob> jobs = document_->jobs;
      AtEnd(jobs, [&] { HandOnDocument(true); });
    }
    return;
  }
  current_->unfinished = !current_->sheet_complete;
  // Keys cut short are never put into the sheets' document.
  if (!current_in_document_ && document_ && document_->keys != current_->job.answer_keys) {
    const std::vector<DocumentJob> jobs = document_->jobs;
    AtEnd(jobs, [&] { HandOnDocument(true); });
  }
  std::vector<DocumentJob> at_stake = document_ ? document_->jobs : std::vector<DocumentJob>{};
  // The last job shares the fate of those gathered before it: with two jobs in the document, a
  // failure here notes three.
  at_stake.push_back({current_->job, current_->unfinished});
  AtEnd(at_stake, [&] {
    EndInDocument();
    HandOnDocument(true);
  });
  current_.reset();
}

}  // namespace drillsmith
