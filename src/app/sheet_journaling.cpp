// SPDX-License-Identifier: MIT
#include "app/sheet_journaling.h"

#include <algorithm>
#include <exception>
#include <tuple>

#include "pupil/layout_text.h"
#include "runtime/version.h"

namespace drillsmith {

SheetJournaling::SheetJournaling(JournalingServices services, PrinterKind destination,
                                 std::string origin, std::chrono::steady_clock::duration hold)
    : services_(std::move(services)),
      destination_(destination),
      origin_(std::move(origin)),
      hold_(hold) {}

SheetJournaling::~SheetJournaling() { Flush(); }

void SheetJournaling::Flush() {
  if (held_.empty()) return;
  const std::vector<int64_t> ids = services_.journal.RecordAll(held_);
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == 0) continue;
    ++recorded_;
    if (i == 0 && held_[i].set_id == 0) set_id_ = ids[i];
  }
  held_.clear();
}

void SheetJournaling::Store(SheetRecord record) {
  if (hold_.count() == 0) {
    const int64_t id = services_.journal.Record(record);
    if (id == 0) return;
    ++recorded_;
    if (record.set_id == 0) set_id_ = id;
    return;
  }
  // A set begun by a record still kept back is named by that record once
  // they are recorded together.
  if (record.set_id == 0 && !held_.empty() && held_.front().set_id == 0) {
    record.set_id = SheetRecord::kSetOfTheFirst;
  }
  const auto now = std::chrono::steady_clock::now();
  if (held_.empty()) held_since_ = now;
  held_.push_back(std::move(record));
  if (now - held_since_ >= hold_) Flush();
}

uint64_t SheetJournaling::Begin(const PrintJob& job, std::shared_ptr<const MadeStreams> made) {
  const uint64_t serial = next_serial_++;
  if (job.answer_keys) {
    key_jobs_.emplace(serial, true);
    return serial;
  }

  Pending pending;
  pending.job = job;
  pending.job.serial = serial;
  pending.reprint_of = reprint_of_;
  pending.made = std::move(made);
  if (pending.made) {
    pending.expected = std::string_view(pending.made->sheet).substr(0, pending.made->pages);
    pending.key_checksum = services_.checksum(pending.made->key);
  } else {
    // Recorded all the same, with the checksum of what is printed, so that
    // no reprint claims it.
    pending.matches = false;
  }
  pending_.emplace(serial, std::move(pending));
  return serial;
}

void SheetJournaling::Bytes(uint64_t serial, std::string_view bytes) {
  const auto found = pending_.find(serial);
  if (found == pending_.end()) return;
  Pending& p = found->second;
  // What follows the sheet's last page (after its key) is not the sheet.
  if (p.complete) return;
  if (p.matches && p.expected.compare(p.sent, bytes.size(), bytes) != 0) {
    p.matches = false;
    p.printed = std::string(p.expected.substr(0, p.sent));
  }
  if (!p.matches) p.printed.append(bytes);
  p.sent += bytes.size();
}

std::pair<std::string, bool> SheetJournaling::PrintedChecksum(const Pending& p,
                                                              bool beginning_will_do) const {
  const bool whole = p.matches && (beginning_will_do || p.sent == p.expected.size());
  if (whole) return {services_.checksum(p.expected), true};
  return {
      services_.checksum(p.matches ? p.expected.substr(0, p.sent) : std::string_view(p.printed)),
      false};
}

void SheetJournaling::SheetComplete(uint64_t serial) {
  const auto found = pending_.find(serial);
  if (found == pending_.end()) return;
  found->second.complete = true;
  // Before the run's first sheet is handed on: its record then needs only
  // its commit. Not sooner, so that a run that prints nothing (its
  // destination cannot be opened) makes no journal. Records kept back are
  // recorded together later: the journal is opened then, in one go with
  // its writing rather than between the sheets.
  if (!prepared_ && hold_.count() == 0) {
    services_.journal.Prepare();
    prepared_ = true;
  }
}

void SheetJournaling::End(uint64_t serial) {
  const auto found = pending_.find(serial);
  if (found == pending_.end()) return;
  Pending& p = found->second;
  std::tie(p.ended_checksum, p.ended_whole) = PrintedChecksum(p, false);
  // The streams go: a set's sheets may wait for the last copy before they
  // are handed on. Swapped out, not assigned: assigning an empty string
  // keeps the buffer.
  p.expected = {};
  p.made.reset();
  std::string().swap(p.printed);
}

void SheetJournaling::Delivered(const PrintJob& job, const std::string& where, bool unfinished,
                                bool saved) {
  if (const auto keys = key_jobs_.find(job.serial); keys != key_jobs_.end()) {
    key_jobs_.erase(keys);
    // The keys pair with the set printed before them: the records kept back
    // are recorded with where they went, and those recorded before are
    // noted.
    const bool noted = saved && !unfinished;
    if (noted) {
      for (SheetRecord& record : held_) record.keys_received_by = where;
    }
    const bool recorded_before = recorded_ > 0;
    Flush();
    if (noted && recorded_before && set_id_ != 0) services_.journal.NoteKeys(set_id_, where);
    return;
  }
  const auto found = pending_.find(job.serial);
  if (found == pending_.end()) return;
  const Pending p = std::move(found->second);
  pending_.erase(found);
  if (!saved) return;

  SheetRecord record;
  record.printed_at = services_.local_time();
  record.sheet_number = p.job.sheet_number;
  record.spec = p.job.spec;
  record.parameters = ParametersText(record.spec.parameters);
  record.rules = RulesText(record.spec.rules);
  record.origin = origin_;
  record.reprint_of = p.reprint_of;
  record.class_name = p.job.class_name;
  // A screen job's sheet begins a set of its own; a run's sheets after the
  // first join the first's.
  record.set_id = origin_ == "screen" ? 0 : set_id_;
  record.destination = std::string(PrinterWordOf(destination_));
  record.received_by = where;
  record.finished = !unfinished;
  record.version = std::string(kVersion);
  // A pupil sheet's checksums are of its PDF, the bytes its job sent.
  if (p.job.pupil) {
    record.layout =
        LayoutText({{SheetLayout::kPupil, p.job.pupil->options}, p.job.pupil->paper});
  }
  std::string checksum;
  bool whole = p.ended_whole;
  if (p.ended_checksum) {
    checksum = *p.ended_checksum;
  } else {
    // Handed on before its last byte: a document printer takes a sheet as
    // soon as its pages are complete, and a run cut short hands on what it
    // has. What was printed must be the beginning of the remade sheet.
    std::tie(checksum, whole) = PrintedChecksum(p, true);
  }
  record.sheet_sha256 = checksum;
  record.key_sha256 = whole ? p.key_checksum : "";
  Store(std::move(record));
}

void JournalingPrinter::BeginJob(const PrintJob& job) { BeginSheet(job, nullptr); }

void JournalingPrinter::BeginSheet(const PrintJob& job,
                                   const std::shared_ptr<const MadeStreams>& made) {
  serial_ = journaling_.Begin(job, made);
  // The destination is told of the job alone: the streams are the journal's.
  PrintJob tagged = job;
  tagged.serial = serial_;
  inner_.BeginJob(tagged);
}

void JournalingPrinter::SheetComplete() {
  // Told first, so that the bytes the destination sends on as it takes
  // the sheet count as the sheet's.
  journaling_.SheetComplete(serial_);
  inner_.SheetComplete();
}

void JournalingPrinter::EndJob() {
  inner_.EndJob();
  journaling_.End(serial_);
}

void JournalingPrinter::Write(std::string_view bytes) {
  // The inner printer goes first, so bytes it throws on are not counted as printed.
  inner_.Write(bytes);
  journaling_.Bytes(serial_, bytes);
}

}  // namespace drillsmith
