// SPDX-License-Identifier: MIT
// The sheet journal kept in an SQLite file.
//
// The file is opened on first use, not when the journal is made, so a run
// that prints nothing never touches it; Record creates it when it is
// missing (SQLite keeps -wal and -shm companions beside it while it is
// open), Find on a missing journal finds nothing and creates nothing. The
// journal creates its file itself, with the rights 0666 less the umask, so
// that a journal in a directory shared by a group (umask 002) can be
// written by the group; SQLite gives the companions the file's rights.
// Where WAL cannot work (a file system without shared memory maps, as a
// FUSE mount with direct_io is: found out by asking for a read-only shared
// map of the journal file before it is switched to WAL, or from SQLite's
// failure to map its -shm), the journal keeps a rollback journal instead
// (journal_mode=DELETE), taking a file left in WAL mode out of it, so that
// runs sharing it there never switch it to WAL under one another; Problem
// says so, once.
// Several runs may record into one journal at once: the file is in WAL mode
// and a writer waits up to the busy timeout for another's transaction to
// end. A journal still locked when that time is over is given up for the
// rest of the run (no later record waits for it again), and a stop of the
// run ends a wait at once.
//
// A journal is looked at before it is written to. A name that is not a
// regular file (a directory, a named pipe, a device) is refused without
// being opened, so a named pipe cannot hang the run. An existing file is
// then read: its header first, without SQLite, which refuses a file that is
// not a database, another program's database and a journal of a newer
// layout without giving them -wal and -shm companions; then through a
// read-only connection, which judges the marks again, checks that the
// records' table is a journal's (a file with a journal's marks and another
// layout is not a sheet journal) and runs PRAGMA quick_check over the
// whole file, for reading as for writing: a damaged index or page can give
// a wrong or empty answer without a word, and a file that fails its check
// is called damaged whatever is asked of it. That check reads every page,
// so it is run only when the file may have changed since it was last
// found sound: a connection that found it sound and met no fault notes,
// as it closes with every change in the file itself (no -wal or rollback
// journal left beside it), the file's identity, size and modification
// time in an extended attribute (user.drillsmith.clean-close); a file that
// still matches its note is judged by its header and its table alone, and
// SQLite's own errors on use. A file whose note cannot be kept (no
// extended attributes there, or no right to set them) is checked whole
// every time. A file in WAL mode that no run has open (it has no -wal) is
// judged through an immutable=1 connection, which makes no companions. A
// refused file is never written, truncated, deleted or given companions
// (its note, if any, goes).
// When a reading connection to a sound journal closes and a -wal is left,
// a connection that may write is opened and closed after it: if it is the
// last one open, SQLite folds the log back into the file and removes the
// companions, so that whichever command ends last, the one file holds
// every record.
//
// Reading opens the journal read-only. Where SQLite can make no -shm
// beside a journal in WAL mode (a read-only mount, a directory the user
// cannot write, a full disk) and no -wal holds records, it reads the file
// alone, through immutable=1; a message gives the true reason when it
// cannot read, or write, there.
//
// Symbolic links are followed, as for the program's other files (SQLite's
// NOFOLLOW is not used): a journal may live in a linked directory or be a
// link itself, and its kind is judged after the links are followed. A
// journal is never created through a link (which would make a file where
// the link points, with the rights of whoever runs the program): a link to
// a missing file, or to an empty one, loses the record with the reason.
//
// Record never throws: what goes wrong is kept for Problem, which names
// the sheets that were not recorded by their numbers. Find throws a
// RunFault ("Bad file data" for a file that is not a usable journal,
// "Out of paper" for a full disk, as the printers say it, "Path/File access
// error" for one that cannot be opened or read). Texts
// that come from outside the program (SQLite's words, what the check
// found, which may quote names from the file) are cut to a sane length in
// these messages, and their control characters shown as \xNN.
//
// Commits are durable across a crash of the program; with synchronous =
// NORMAL, a power cut may lose the last records but never damages the file.
// A journal is used by one thread (SQLite's connections are opened without
// locks of their own), and not across fork.
#ifndef DRILLSMITH_PLATFORM_JOURNAL_SQLITE_JOURNAL_H_
#define DRILLSMITH_PLATFORM_JOURNAL_SQLITE_JOURNAL_H_

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/sheet_journal.h"

struct sqlite3;
struct sqlite3_stmt;

namespace drillsmith {

class RunFault;
namespace sqlite_journal_detail {
class Failure;
}

class SqliteJournal : public SheetJournal {
 public:
  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};

  // Says whether the run is being stopped (a stop signal has come). It is
  // asked while a record waits for another program's lock, every few
  // milliseconds; true ends the wait at once, loses that record and gives
  // the journal up for the rest of the run. It must leave the signal to the
  // run, which ends itself; an exception from it counts as true.
  using StopCheck = std::function<bool()>;

  // `path` names the journal file, relative to the current directory or
  // absolute. `busy_timeout` is how long a record waits for another run's
  // write to end before the journal is given up; `stopped`, when given,
  // cuts that wait short.
  explicit SqliteJournal(std::string path,
                         std::chrono::milliseconds busy_timeout = kDefaultBusyTimeout,
                         StopCheck stopped = nullptr);
  ~SqliteJournal() override;
  SqliteJournal(const SqliteJournal&) = delete;
  SqliteJournal& operator=(const SqliteJournal&) = delete;

  void Prepare() override;
  int64_t Record(const SheetRecord& record) override;
  std::vector<int64_t> RecordAll(const std::vector<SheetRecord>& records) override;
  std::string Problem() const override;
  std::vector<SheetRecord> Find(const SheetQuery& query) override;
  void Each(const SheetQuery& query, const std::function<void(const SheetRecord&)>& each) override;
  std::vector<std::pair<int, LastPrint>> LastPrinted(const std::string& since) override;
  void NoteKeys(int64_t set, const std::string& received_by) override;
  ListedLengths Longest(const SheetQuery& query) override;
  // Opens the journal for writing (a journal of layout 1 is upgraded
  // first), takes the records out and VACUUMs the file, so that it is as
  // small as its records once the log is folded back into it.
  Forgotten Forget(const SheetQuery& query) override;

  // How messages name the journal: «sheet journal NAME in directory DIR».
  const std::string& Name() const { return name_; }

 private:
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Database = std::unique_ptr<sqlite3, CloseDatabase>;
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

  enum class Access { kRead, kWrite };

  // The steps below throw a failure of their own that Record keeps and
  // Find turns into a RunFault.

  // Makes sure a connection fit for `access` is open. Returns false, with
  // nothing opened or created, when reading a journal that does not exist
  // yet or holds no records' table.
  bool Open(Access access);
  // Creates the missing journal file, empty, with the rights 0666 less the
  // umask; false when something of that name has appeared meanwhile.
  bool CreateFile() const;
  // A connection to the file with SQLite's `flags`; with `immutable`,
  // through a URI that reads the file alone, without locks or companions.
  Database Connect(int flags, bool immutable = false);
  // A read-only connection that has read; `immutable` says whether it had
  // to be an immutable one, as no -shm can be made beside a file in WAL
  // mode (`wal_mode`) and no -wal holds records.
  Database ConnectForReading(bool wal_mode, bool& immutable);
  // Judges a file in WAL mode that no run has open (it has no -wal) through
  // an immutable connection. Throws when it is refused, and returns whether
  // it was judged (false: it changed meanwhile, and is to be judged again
  // through a connection that takes locks).
  bool InspectQuietly(bool quick_check);
  // Checks, without writing, that `db` is a sheet journal of a version this
  // program knows, with a journal's table (and, with `quick_check`, that it
  // is not damaged); returns its version (0: an empty database, still to
  // be laid out).
  int64_t Inspect(sqlite3* db, bool quick_check) const;
  // A connection that writes: in WAL mode, or with a rollback journal
  // where WAL cannot work; and the layout when the journal has none yet.
  // `checked`: the file was inspected whole before it was opened for
  // writing; `laid_out`: it is known to have this program's layout.
  Database ConnectForWriting(bool checked, bool laid_out);
  // WAL mode on `db`; throws when it cannot be had.
  void SetUpWal(sqlite3* db);
  // A rollback journal (journal_mode=DELETE) on `db`, a fresh connection,
  // taking a file left in WAL mode out of it.
  void KeepRollbackJournal(sqlite3* db) const;
  // Lays an empty journal out, or upgrades one of an older version, in one
  // transaction.
  void LayOut(sqlite3* db, bool checked);
  // Records `records` in one transaction, their ids into `ids`; loses
  // them all, with the reason, when they cannot be taken.
  void Store(std::span<const SheetRecord> records, int64_t* ids);
  // Inserts `record`, in the set `set_id` (0: a set of its own), in the
  // transaction that is open; returns the id it was given.
  int64_t Insert(const SheetRecord& record, int64_t set_id);
  // Runs `insert_all` in one write transaction on db_, committed when it
  // returns and rolled back when it throws.
  void InTransaction(const std::function<void()>& insert_all);
  // The statement that reads `columns` of the records `query` asks for,
  // newest first when `ordered`, its values bound.
  Statement PrepareQuery(const char* columns, const SheetQuery& query, bool ordered);
  void Select(const SheetQuery& query, const std::function<void(const SheetRecord&)>& each);
  // Takes the records `query` picks out, in one transaction; returns how
  // many went.
  int64_t Delete(const SheetQuery& query);
  // Gives the room of removed records back to the file system: "" when
  // done (or there was none), else why not. Never throws.
  std::string Compact();
  void Close();
  // After a reading connection: lets SQLite fold a -wal left beside the
  // journal back into it, when no other connection has the journal open.
  void FoldBackLog();
  // A step that writes failed: the journal is refused, or given up for the
  // run, as long as the failure lasts; returns the failure with its true
  // reason.
  sqlite_journal_detail::Failure WriteFailed(const sqlite_journal_detail::Failure& caught);
  // A step that reads failed: the journal is refused when the failure
  // lasts; returns the fault the reading ends with.
  RunFault ReadFailed(const sqlite_journal_detail::Failure& caught);
  // Takes the journal out of use for the rest of the run.
  void Refuse(const std::string& fault, const std::string& reason);
  // Keeps `reason` (the first one) and the record's sheet number.
  void Lose(const SheetRecord& record, const std::string& reason);

  // SQLite's busy handler: waits in steps of a few milliseconds up to the
  // busy timeout, unless the run is being stopped.
  static int WaitForLock(void* journal, int attempt);
  bool KeepWaiting(int attempt);
  bool Stopped();

  std::string path_;         // as given
  std::string sqlite_path_;  // as handed to SQLite: never read as a URI or ":memory:"
  std::string name_;         // how messages name the journal
  std::chrono::milliseconds busy_timeout_;
  StopCheck stopped_;

  Database db_;
  Access access_ = Access::kRead;  // what db_ was opened for
  bool fold_back_ = false;         // db_ reads a sound journal through its companions
  int64_t version_ = 0;            // the layout db_ reads: 1 until upgraded, or this program's
  // db_ was opened on a file found sound, and nothing has failed on it
  // since: its close may note the file as cleanly let go.
  bool sound_ = false;
  struct stat opened_as_ = {};  // the file as db_ was opened on it
  Statement insert_;

  // The first reason a record was not taken, and the sheet numbers of the
  // records that were not, in the order they came.
  std::string problem_;
  std::vector<int> lost_numbers_;
  bool keys_not_noted_ = false;  // a NoteKeys was lost
  // A journal found not to be usable at all (not a journal, damaged, newer,
  // not a regular file) is not opened again: its fault and reason.
  std::string refused_fault_;
  std::string refused_reason_;
  // A journal still locked past the busy timeout, or whose wait a stop cut
  // short, takes no more records this run: why.
  std::string given_up_reason_;

  // WAL was found not to work where the journal is: the journal keeps a
  // rollback journal for the rest of the run, and Problem says why (SQLite's
  // words).
  std::string no_wal_reason_;

  // The wait for a lock under way.
  std::chrono::steady_clock::time_point wait_started_;
  bool wait_cut_ = false;  // a stop cut a wait short: no more waits this run
};

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_JOURNAL_SQLITE_JOURNAL_H_
