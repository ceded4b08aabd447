// SPDX-License-Identifier: MIT
// Records every printed sheet in the sheet journal, as its destination
// hands it on.
//
// The journal keeps, for each sheet, what makes it again and the checksums
// of its printer stream and of its key's, so that a reprint can prove it
// makes the same bytes. A sheet is recorded when the destination reports it
// handed on (the PDF file written, the queue job given, the stream's last
// byte taken), with what received it, or, in a run that keeps its records
// back, together with the sheets handed on soon after it; a sheet the run
// ended in is recorded as cut short. A sheet the destination could not
// save anywhere is not recorded. Jobs of answer keys are not recorded: a
// sheet's record is where its key is found.
//
// A sheet is its pages: the bytes its job sends until it tells the printer
// the sheet is complete; what follows its key (a page eject, an ESC ":"
// line) is housekeeping that a run cut short during the key never prints.
// The checksums are those of the streams the sheet was made with (its
// printer is told them with its job), so that a sheet cut short can be reprinted
// whole; the bytes that were printed are checked against that stream as
// they go (they must be its beginning, or all of it for a finished sheet),
// and a sheet whose printed bytes differ is recorded with the checksum of
// what was printed, so that no reprint claims to make it again. Nothing is
// made a second time for the journal.
#ifndef DRILLSMITH_APP_SHEET_JOURNALING_H_
#define DRILLSMITH_APP_SHEET_JOURNALING_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/services.h"
#include "runtime/settings.h"
#include "runtime/sheet_journal.h"

namespace drillsmith {

// What the journaling needs from around it.
struct JournalingServices {
  SheetJournal& journal;
  // SHA-256 of a byte stream, lower-case hex.
  std::function<std::string(std::string_view)> checksum;
  // The local date and time now, "YYYY-MM-DD HH:MM:SS".
  std::function<std::string()> local_time;
};

class SheetJournaling {
 public:
  // `origin`: "screen", "make" or "reprint"; `destination`: the printer
  // the run prints to. With `hold`, the records of the sheets handed on
  // after a set's first one are kept back and recorded together, up to
  // `hold` after the first of them (and whenever Flush is called), so that
  // a set costs the journal a few commits rather than one a sheet.
  SheetJournaling(JournalingServices services, PrinterKind destination, std::string origin,
                  std::chrono::steady_clock::duration hold = {});
  ~SheetJournaling();
  SheetJournaling(const SheetJournaling&) = delete;
  SheetJournaling& operator=(const SheetJournaling&) = delete;
  // Records the sheets kept back, now.
  void Flush();

  // The sheets begun from now on are recorded as reprints of this record.
  void SetReprintOf(int64_t id) { reprint_of_ = id; }

  // The set the run's sheets were recorded in (the id of its first
  // record), or 0 when none was recorded yet. The sheets of a make or a
  // reprint run are one set; each sheet of the screen's jobs is a set of
  // its own, with the keys that follow it.
  int64_t SetId() const { return set_id_; }
  // How many of the run's sheets were recorded (those kept back are not,
  // until Flush).
  int Recorded() const { return recorded_; }

  // A job starts, a sheet made with `made` (null for a job the program did
  // not make); returns the serial that finds it again in Delivered.
  uint64_t Begin(const PrintJob& job, std::shared_ptr<const MadeStreams> made = nullptr);
  // Bytes of the job `serial`, as they were sent.
  void Bytes(uint64_t serial, std::string_view bytes);
  // The job `serial` has sent its sheet's last page: what it sends after
  // is not part of the sheet.
  void SheetComplete(uint64_t serial);
  // The job `serial` has sent its last byte.
  void End(uint64_t serial);
  // The destination handed `job` on to `where` (or ended it unfinished);
  // `saved` is false when it could keep nothing of it.
  void Delivered(const PrintJob& job, const std::string& where, bool unfinished, bool saved);

 private:
  struct Pending {
    PrintJob job;
    std::shared_ptr<const MadeStreams> made;  // the streams the sheet was made with
    std::string_view expected;                // made->sheet, or "" when the job carried none
    std::string key_checksum;
    size_t sent = 0;        // bytes of the sheet printed so far
    bool complete = false;  // its last page is out
    bool matches = true;    // what was printed is the start of `expected`
    std::string printed;    // kept only once it stops matching
    // Once the job has ended, its streams are dropped for their checksum:
    // a set's sheets may wait for the last copy before they are handed on.
    std::optional<std::string> ended_checksum;
    bool ended_whole = false;
    std::optional<int64_t> reprint_of;  // as it was when the job began
  };

  // The checksum of what `p` printed, and whether that is the whole remade
  // sheet (or, with `beginning_will_do`, its beginning: the job is still
  // sending, or was cut short).
  std::pair<std::string, bool> PrintedChecksum(const Pending& p, bool beginning_will_do) const;

  // Records `record` at once, or keeps it back; counts it once taken.
  void Store(SheetRecord record);

  JournalingServices services_;
  PrinterKind destination_;
  std::string origin_;
  std::chrono::steady_clock::duration hold_;
  std::vector<SheetRecord> held_;  // kept back, oldest first
  std::chrono::steady_clock::time_point held_since_;
  std::optional<int64_t> reprint_of_;
  uint64_t next_serial_ = 1;
  bool prepared_ = false;  // the journal was opened before the first sheet
  std::map<uint64_t, Pending> pending_;
  std::map<uint64_t, bool> key_jobs_;  // jobs of keys under way, by serial
  int64_t set_id_ = 0;                 // the run's set (for the screen: the last sheet's)
  int recorded_ = 0;
};

// A printer that tells the journaling what goes through it to `inner`.
class JournalingPrinter : public PrinterDevice {
 public:
  JournalingPrinter(PrinterDevice& inner, SheetJournaling& journaling)
      : inner_(inner), journaling_(journaling) {}

  void BeginJob(const PrintJob& job) override;
  void BeginSheet(const PrintJob& job, const std::shared_ptr<const MadeStreams>& made) override;
  void Write(std::string_view bytes) override;
  void SheetComplete() override;
  void EndJob() override;
  PupilTypesetter* Typesetter() override { return inner_.Typesetter(); }

 private:
  PrinterDevice& inner_;
  SheetJournaling& journaling_;
  uint64_t serial_ = 0;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_APP_SHEET_JOURNALING_H_
