#include "platform/printers/job_recorder.h"

#include <exception>

namespace drillsmith {

void JobRecorder::Begin(const PrintJob& job) { current_ = RecordedJob{job, "", false, false}; }

void JobRecorder::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!current_) current_ = RecordedJob{};
  current_->bytes.append(bytes);
}

std::optional<std::vector<RecordedJob>> JobRecorder::End() {
  if (current_ && !current_->bytes.empty()) ended_.push_back(std::move(*current_));
  current_.reset();
  if (ended_.empty() || static_cast<int>(ended_.size()) < per_document_) return std::nullopt;
  std::vector<RecordedJob> document;
  document.swap(ended_);
  return document;
}

std::vector<RecordedJob> JobRecorder::TakeRest() {
  std::vector<RecordedJob> rest;
  rest.swap(ended_);
  if (current_ && !current_->bytes.empty()) {
    current_->unfinished = !current_->sheet_complete;
    rest.push_back(std::move(*current_));
  }
  current_.reset();
  return rest;
}

void HandOnAtEnd(JobRecorder& recorder, PrintedSheets& printed,
                 const std::function<void(const std::vector<RecordedJob>&)>& deliver) {
  const std::vector<RecordedJob> rest = recorder.TakeRest();
  if (rest.empty()) return;
  std::string failure;
  try {
    deliver(rest);
    return;
  } catch (const std::exception& error) {  // a RunFault's what() is «fault: concerns»
    failure = error.what();
  } catch (...) {
    failure = "an unknown failure";
  }
  for (const RecordedJob& job : rest) printed.push_back({job.job, "", job.unfinished, failure});
}

}  // namespace drillsmith
