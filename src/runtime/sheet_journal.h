// SPDX-License-Identifier: MIT
// The sheet journal: a record of every printed worksheet, kept between runs.
//
// A worksheet's sheet number (0 to 999) is the only link between the pupil's
// sheet and its answer key, and numbers repeat over a school year. The
// journal keeps, for each sheet printed, when it was printed, what it held
// (kind, operation, parameters, count, the seed its draws came from) and
// where it went, so that a teacher can find a sheet again by its number and
// make it again, key included. The program records into it, lists it and,
// when the teacher asks, forgets its old records; the real journal lives
// in the platform, tests use an in-memory one.
#ifndef DRILLSMITH_RUNTIME_SHEET_JOURNAL_H_
#define DRILLSMITH_RUNTIME_SHEET_JOURNAL_H_

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/operation.h"
#include "runtime/sheet_value.h"

namespace drillsmith {

// One printed sheet: what it was (its SheetSpec and the number it drew), when it
// was printed and where it went, and the checksums that prove a reprint.
struct SheetRecord {
  // The set_id of a record, given to RecordAll after the first, that joins
  // the set the first one begins.
  static constexpr int64_t kSetOfTheFirst = -1;

  int64_t id = 0;                     // given by the journal when it records the sheet
  std::string printed_at;             // local date and time, "YYYY-MM-DD HH:MM:SS"
  int sheet_number = 0;               // 0 to 999
  SheetSpec spec;                     // what makes the sheet again
  std::string parameters;             // as listed: "digits 3 2", "places 2 digits 3 2", "max 20/15"
  std::string origin;                 // "screen", "make" or "reprint"
  std::optional<int64_t> reprint_of;  // the id of the record a reprint made again
  std::string destination;            // "pdf", "text", "queue", "device"
  std::string received_by;            // the file name, the queue's request id, the device path
  bool finished = false;              // false: the run ended before the sheet's last page
  std::string version;                // the version of the program that printed it
  std::string sheet_sha256;           // lower-case hex of the sheet's bytes
  std::string key_sha256;             // lower-case hex of the key's bytes; "" when no key was made
  std::string rules;       // the number rules the sheet was drawn by, as text; "" for none
  std::string layout;      // the page's layout and its options, as text; "" for classic
  std::string class_name;  // the class the sheet was made for; "" when none was named
  // The set the sheet was made in: the id of the set's first record. 0 in
  // a record to be recorded says it is a set's first sheet (its own id
  // names the set); kSetOfTheFirst, in a record given to RecordAll after
  // the first, says it joins the set the first one begins. A record read
  // back always holds its set's id.
  int64_t set_id = 0;
  std::string keys_received_by;  // where its set's keys went (file name, request id); "" for none
  // Not empty for a record read back whose stored values make no sheet (an
  // unknown operation, a value of the wrong type or out of its range, as a
  // record changed by hand may hold): why. Such a record is listed but
  // never made again.
  std::string fault;

  bool operator==(const SheetRecord&) const = default;
};

// Which records Find returns: those that match every filter given.
struct SheetQuery {
  std::optional<int> number = std::nullopt;         // this sheet number
  std::optional<std::string> since = std::nullopt;  // printed on or after this day, "YYYY-MM-DD"
  std::optional<std::string> kind = std::nullopt;   // this kind's slug
  std::optional<int64_t> id = std::nullopt;         // this record
  std::optional<std::string> until = std::nullopt;  // printed on or before this day, "YYYY-MM-DD"
  std::optional<std::string> operation =
      std::nullopt;  // this operation's word: "add", "subtract", ...
  std::optional<std::string> class_name = std::nullopt;  // made for this class ("" for none named)
  std::optional<int64_t> set = std::nullopt;             // of this set (the id of its first record)
  std::optional<std::string> before = std::nullopt;      // printed before this day, "YYYY-MM-DD"
  // The records are only listed: their checksums need not be read (they
  // come back "").
  bool listed_only = false;
};

// When a sheet number was last printed: its newest record's time and id.
// Ordered by time, then by id (records of the same second in the order
// they were recorded).
struct LastPrint {
  std::string printed_at;  // "YYYY-MM-DD HH:MM:SS"; "" for none
  int64_t id = 0;

  auto operator<=>(const LastPrint&) const = default;
  bool operator==(const LastPrint&) const = default;
};

// How long the longest value of each column a listing shows is, in
// characters, over some records (0 for none).
struct ListedLengths {
  size_t id = 0, printed_at = 0, sheet_number = 0, kind = 0, operation = 0, parameters = 0,
         rules = 0, count = 0, class_name = 0, set = 0;
};

// What Forget did.
struct Forgotten {
  int64_t records = 0;  // how many records went
  // "" when the file gave the room they took back; else why it could not
  // (the records are gone all the same).
  std::string not_compacted;
};

// What the program relies on:
//  - Record never stops the run. Printing is what the teacher asked for; a
//    journal that cannot take a record (it cannot be created or written, it
//    stays locked by another run past its waiting time, the disk is full,
//    it is damaged, it was written by a newer version) keeps the reason and
//    the run goes on. Each record is taken whole or not at all, and the
//    records given to RecordAll all or none.
//  - Problem names the journal and that reason in one line, for the run to
//    print on standard error once it has ended; it also carries a notice
//    the journal has for the user (it keeps a rollback journal where the
//    file system cannot share its write-ahead log).
//  - Find gives the matching records newest first (the last recorded
//    first). A journal that cannot be read ends the run with a RunFault
//    saying why; a journal that was never written holds no records.
//  - A journal that is damaged or newer than this program is never
//    altered.
//  - Forget removes every record Find would give for the same query, in
//    one transaction (all of them or none), checksums and all, then gives
//    the room they took back to the file system. The records that stay keep
//    their ids; a record recorded later gets an id above theirs. A journal
//    that was never written holds nothing to forget and is not made; one
//    that cannot be used ends the run with a RunFault, as Find does, and is
//    left as it is.
class SheetJournal {
 public:
  virtual ~SheetJournal() = default;
  // Opens and checks an existing journal, so that a record then takes only
  // its commit: called before a run's first sheet is handed on, so that a
  // run killed then leaves no sheet without its record for longer than
  // that commit. A journal not there yet is made by the first record. A
  // journal that cannot be used keeps the reason, as Record does.
  virtual void Prepare() {}
  // Records `record` (its id is ignored: the journal gives one). Returns
  // the id it was given, or 0 when it was not taken.
  virtual int64_t Record(const SheetRecord& record) = 0;
  // Records `records` together, all of them or none (in one transaction:
  // one commit for all); returns the ids they were given, in order, or
  // zeros when they were not taken. Lost records count as Record's do.
  virtual std::vector<int64_t> RecordAll(const std::vector<SheetRecord>& records) {
    std::vector<int64_t> ids;
    ids.reserve(records.size());
    for (const SheetRecord& record : records) {
      if (record.set_id != SheetRecord::kSetOfTheFirst || ids.empty()) {
        ids.push_back(Record(record));
        continue;
      }
      SheetRecord joined = record;
      joined.set_id = ids.front();
      ids.push_back(Record(joined));
    }
    return ids;
  }
  // "" while every record was taken; else one line: the journal, why it
  // could not take them and how many were lost.
  virtual std::string Problem() const = 0;
  virtual std::vector<SheetRecord> Find(const SheetQuery& query) = 0;
  virtual Forgotten Forget(const SheetQuery& query) = 0;
  // The records Find gives, handed to `each` one at a time as they are
  // read, so that a long listing never holds them all.
  virtual void Each(const SheetQuery& query, const std::function<void(const SheetRecord&)>& each) {
    for (const SheetRecord& record : Find(query)) each(record);
  }
  // The sheet numbers printed on or after the day `since` ("YYYY-MM-DD"),
  // each with its newest record then (the latest time, the highest id
  // among records of that time), in number order. Throws as Find does.
  virtual std::vector<std::pair<int, LastPrint>> LastPrinted(const std::string& since) {
    std::vector<LastPrint> last(1000);
    Each({.since = since, .listed_only = true}, [&last](const SheetRecord& record) {
      LastPrint& newest = last[static_cast<size_t>(record.sheet_number) % last.size()];
      const LastPrint print{record.printed_at, record.id};
      if (newest < print) newest = print;
    });
    std::vector<std::pair<int, LastPrint>> printed;
    for (size_t number = 0; number < last.size(); ++number) {
      if (last[number].id != 0) printed.emplace_back(static_cast<int>(number), last[number]);
    }
    return printed;
  }
  // The lengths of the longest values of the records Find gives. Throws
  // as Find does.
  virtual ListedLengths Longest(const SheetQuery& query) {
    ListedLengths longest;
    const auto widen = [](size_t& length, const std::string& text) {
      size_t characters = 0;
      for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
      length = std::max(length, characters);
    };
    SheetQuery listed = query;
    listed.listed_only = true;
    Each(listed, [&](const SheetRecord& r) {
      widen(longest.id, std::to_string(r.id));
      widen(longest.printed_at, r.printed_at);
      widen(longest.sheet_number, std::to_string(r.sheet_number));
      widen(longest.kind, r.spec.kind);
      widen(longest.operation, std::string(OperationWord(r.spec.operation)));
      widen(longest.parameters, r.parameters);
      widen(longest.rules, r.rules);
      widen(longest.count, std::to_string(r.spec.count));
      widen(longest.class_name, r.class_name);
      widen(longest.set, std::to_string(r.set_id));
    });
    return longest;
  }
  // Notes in every record of the set `set` (the id of its first record)
  // where the set's keys went. Never stops the run: what goes wrong is
  // kept for Problem, as for Record.
  virtual void NoteKeys(int64_t set, const std::string& received_by) = 0;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_SHEET_JOURNAL_H_
