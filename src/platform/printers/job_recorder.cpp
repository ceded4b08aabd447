/*
 * Keeps the byte streams of jobs in memory and decides when a group of them makes a document.
 * Begin, SheetComplete and End return a document once it is ready, and the caller must deliver it,
 * since the recorder no longer holds it. Ended sheets wait in ended_, while current_ stays set
 * after its bytes have gone, so that Write can drop what follows. TakeRest empties both at the end
 * of the run, and HandOnAtEnd splits the result into documents.
 */
#include "platform/printers/job_recorder.h"

#include <exception>

namespace drillsmith {

std::optional<RecordedDocument> JobRecorder::Begin(const PrintJob& job) {
  current_ = RecordedJob{job, "", false, false};
  current_handed_on_ = false;
  if (!job.answer_keys || ended_.empty()) return std::nullopt;
  RecordedDocument sheets;
  sheets.swap(ended_);
  return sheets;
}

void JobRecorder::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!current_) {
    current_ = RecordedJob{};
    current_handed_on_ = false;
  }
  if (current_handed_on_) return;
  current_->bytes.append(bytes);
}

RecordedDocument JobRecorder::HandOnWithCurrent() {
  RecordedDocument document;
  // Needs a current_ that is set. A job of keys goes alone and leaves the sheets in ended_.
  if (!current_->job.answer_keys) document.swap(ended_);
  document.push_back(std::move(*current_));
  // The move leaves the string in an unspecified state, so it is emptied explicitly.
  current_->bytes.clear();
  current_handed_on_ = true;
  return document;
}

std::optional<RecordedDocument> JobRecorder::SheetComplete() {
  if (!current_ || current_handed_on_) return std::nullopt;
  current_->sheet_complete = true;
  if (current_->bytes.empty()) return std::nullopt;
  // The 1 is the job in progress, not yet in ended_: with per_document_ at 3 and two sheets
  // waiting, 2 + 1 completes the document.
  const bool complete =
      current_->job.answer_keys || static_cast<int>(ended_.size()) + 1 >= per_document_;
  // The job stays current_ and goes on taking bytes until End moves it to ended_.
  if (!complete) return std::nullopt;
  return HandOnWithCurrent();
}

std::optional<RecordedDocument> JobRecorder::End() {
  std::optional<RecordedDocument> document;
  if (current_ && !current_handed_on_ && !current_->bytes.empty()) {
    if (current_->job.answer_keys) {
      document = HandOnWithCurrent();
    } else {
      ended_.push_back(std::move(*current_));
    }
  }
  current_.reset();
  current_handed_on_ = false;
  if (document) return document;
  // With per_document_ at 2, the first sheet waits here, and the End of a second one returns both.
  if (ended_.empty() || static_cast<int>(ended_.size()) < per_document_) return std::nullopt;
  RecordedDocument sheets;
  sheets.swap(ended_);
  return sheets;
}

RecordedDocument JobRecorder::TakeRest() {
  RecordedDocument rest;
  rest.swap(ended_);
  if (current_ && !current_handed_on_ && !current_->bytes.empty()) {
    current_->unfinished = !current_->sheet_complete;
    // Keys cut short come after the sheets; HandOnAtEnd keeps them apart.
    rest.push_back(std::move(*current_));
  }
  current_.reset();
  current_handed_on_ = false;
  return rest;
}

void HandOnAtEnd(JobRecorder& recorder, PrintedSheets& printed,
                 const std::function<void(const RecordedDocument&)>& deliver) {
  HandOnAtEnd(recorder.TakeRest(), printed, deliver);
}

void HandOnAtEnd(const RecordedDocument& rest, PrintedSheets& printed,
                 const std::function<void(const RecordedDocument&)>& deliver) {
  if (rest.empty()) return;
  // A job of keys in progress is never put into the sheets' document.
  std::vector<RecordedDocument> documents;
  for (const RecordedJob& job : rest) {
    // Sheets A and B followed by keys K give the documents A, B and K alone; a sheet after K would
    // start a third. Every new document gets a job at once, so the inner back() has one to look
    // at.
    if (documents.empty() || job.job.answer_keys || documents.back().back().job.answer_keys) {
      documents.emplace_back();
    }
    documents.back().push_back(job);
  }
  for (const RecordedDocument& document : documents) {
    std::string failure;
    try {
      // Each document has its own try, so one that fails does not keep the next from being
      // delivered.
      deliver(document);
      continue;
    } catch (const std::exception& error) {  // a RunFault's what() is «fault: concerns»
      failure = error.what();
    } catch (...) {
      failure = "an unknown failure";
    }
    for (const RecordedJob& job : document)
      printed.push_back({job.job, "", job.unfinished, failure});
  }
}

}  // namespace drillsmith
