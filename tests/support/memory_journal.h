// SPDX-License-Identifier: MIT
// A sheet journal held in memory, for tests of what records sheets and what
// lists them.
//
// It keeps the records in the order they came, gives ids from 1 up (each
// one above the highest kept, as SQLite does), finds and forgets them as
// the real journal does (every filter given must match; newest first) and
// can be told to refuse records or to fail when read, the way a journal
// that cannot be written or read does.
#ifndef DRILLSMITH_TESTS_SUPPORT_MEMORY_JOURNAL_H_
#define DRILLSMITH_TESTS_SUPPORT_MEMORY_JOURNAL_H_

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/fault.h"
#include "runtime/operation.h"
#include "runtime/sheet_journal.h"

namespace drillsmith::testing {

// Whether `record` passes every filter of `query`. A day given as
// "YYYY-MM-DD" takes in every time of that day and the days after.
inline bool Matches(const SheetRecord& record, const SheetQuery& query) {
  if (query.number && record.sheet_number != *query.number) return false;
  if (query.since && record.printed_at < *query.since) return false;
  if (query.until && record.printed_at.substr(0, 10) > *query.until) return false;
  if (query.before && record.printed_at >= *query.before) return false;
  if (query.kind && record.spec.kind != *query.kind) return false;
  if (query.operation && OperationWord(record.spec.operation) != *query.operation) return false;
  if (query.class_name && record.class_name != *query.class_name) return false;
  if (query.set && record.set_id != *query.set) return false;
  if (query.id && record.id != *query.id) return false;
  return true;
}

class MemoryJournal : public SheetJournal {
 public:
  void Prepare() override { ++prepares; }
  int prepares = 0;                     // how often the journal was made ready
  std::vector<int> prepares_at_record;  // `prepares` as each record came

  int64_t Record(const SheetRecord& record) override {
    prepares_at_record.push_back(prepares);
    if (refusal_) {
      if (problem_.empty()) problem_ = *refusal_;
      ++lost_;
      return 0;
    }
    const int64_t id = records_.empty() ? 1 : records_.back().id + 1;
    records_.push_back(record);
    SheetRecord& kept = records_.back();
    kept.id = id;
    if (kept.set_id == 0) kept.set_id = kept.id;
    return kept.id;
  }

  // Taken as the journal's own default takes them, one by one; the sizes
  // of the groups are kept.
  std::vector<int64_t> RecordAll(const std::vector<SheetRecord>& records) override {
    groups.push_back(records.size());
    return SheetJournal::RecordAll(records);
  }
  std::vector<size_t> groups;  // the sizes of the groups RecordAll was given
  int key_notes = 0;           // how often NoteKeys was called

  void NoteKeys(int64_t set, const std::string& received_by) override {
    ++key_notes;
    for (SheetRecord& record : records_) {
      if (record.set_id == set) record.keys_received_by = received_by;
    }
  }

  std::string Problem() const override {
    if (lost_ == 0) return "";
    return "sheet journal in memory " + problem_ + "; " + std::to_string(lost_) +
           (lost_ == 1 ? " sheet was" : " sheets were") + " not recorded";
  }

  std::vector<SheetRecord> Find(const SheetQuery& query) override {
    if (read_fault_) throw *read_fault_;
    std::vector<SheetRecord> found;
    std::copy_if(records_.rbegin(), records_.rend(), std::back_inserter(found),
                 [&](const SheetRecord& record) { return Matches(record, query); });
    return found;
  }

  Forgotten Forget(const SheetQuery& query) override {
    if (read_fault_) throw *read_fault_;
    const auto gone =
        std::remove_if(records_.begin(), records_.end(),
                       [&](const SheetRecord& record) { return Matches(record, query); });
    Forgotten forgotten;
    forgotten.records = records_.end() - gone;
    records_.erase(gone, records_.end());
    return forgotten;
  }

  // Every later Record is lost, with `reason` (as it follows the journal's
  // name: "is locked by another program").
  void RefuseRecords(std::string reason) { refusal_ = std::move(reason); }
  // Records are taken again (a lock has gone).
  void TakeRecords() { refusal_.reset(); }
  // Every later Find and Forget throws `fault`.
  void FailReads(RunFault fault) { read_fault_ = std::move(fault); }

  // What was recorded, oldest first, with the ids given.
  const std::vector<SheetRecord>& records() const { return records_; }

 private:
  std::vector<SheetRecord> records_;
  std::optional<std::string> refusal_;
  std::string problem_;
  int lost_ = 0;
  std::optional<RunFault> read_fault_;
};

}  // namespace drillsmith::testing

#endif  // DRILLSMITH_TESTS_SUPPORT_MEMORY_JOURNAL_H_
