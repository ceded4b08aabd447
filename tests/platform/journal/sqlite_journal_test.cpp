// SPDX-License-Identifier: MIT
// The SQLite sheet journal on real files: it is created on the first
// record, shared by runs recording at once, and never stops a run or alters
// a file it cannot use (locked, damaged, newer, read-only, not a file).
#include "platform/journal/sqlite_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/journal/journal_schema.h"
#include "platform/journal/journal_scratch.h"
#include "platform/journal/no_shared_memory_vfs.h"
#include "runtime/fault.h"

namespace drillsmith {
namespace {

using std::chrono::milliseconds;
using testing::DirectoryOf;
using testing::FileBytes;
using testing::FillDisk;
using testing::InChild;
using testing::MountSmallDisk;
using testing::QuerySql;
using testing::Room;
using testing::RunSql;
using testing::SampleRecord;
using testing::ScratchDir;
using testing::WriteFile;

::testing::AssertionResult Contains(const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << text << "\" does not hold \"" << part << "\"";
}
::testing::AssertionResult StartsWith(const std::string& text, const std::string& start) {
  if (text.starts_with(start)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "\"" << text << "\" does not start with \"" << start << "\"";
}
::testing::AssertionResult EndsWith(const std::string& text, const std::string& end) {
  if (text.ends_with(end)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << text << "\" does not end with \"" << end << "\"";
}

// The fault Find ends with; fails the test when there is none.
RunFault FindFault(SheetJournal& journal) {
  try {
    journal.Find({});
  } catch (const RunFault& fault) {
    return fault;
  }
  ADD_FAILURE() << "Find gave no fault";
  return RunFault("", "");
}

std::set<std::string> Received(const std::vector<SheetRecord>& records) {
  std::set<std::string> names;
  for (const SheetRecord& r : records) names.insert(r.received_by);
  return names;
}

std::string RandomBytes(size_t count) {
  std::mt19937 random(20240902);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// A journal at `path` holding records 1 to `count`, closed again.
void MakeJournalAt(const std::string& path, int count) {
  SqliteJournal journal(path);
  for (int n = 1; n <= count; ++n) journal.Record(SampleRecord(n));
  ASSERT_EQ(journal.Problem(), "");
}

class SqliteJournalTest : public ::testing::Test {
 protected:
  std::string JournalPath() const { return dir_.PathOf("journal.db"); }
  std::string Name() const { return "sheet journal " + JournalPath(); }

  void MakeJournal(int count) const { MakeJournalAt(JournalPath(), count); }

  ScratchDir dir_;
};

TEST_F(SqliteJournalTest, IsCreatedByTheFirstRecordAndKeptForTheNextRun) {
  {
    SqliteJournal journal(JournalPath());
    // Looking into a journal that is not there creates nothing.
    EXPECT_TRUE(journal.Find({}).empty());
    EXPECT_EQ(dir_.Names(), std::set<std::string>{});
    journal.Record(SampleRecord(1));
    EXPECT_EQ(journal.Problem(), "");
  }
  EXPECT_EQ(QuerySql(JournalPath(), "PRAGMA user_version"),
            std::to_string(journal_schema::kJournalVersion));
  EXPECT_EQ(QuerySql(JournalPath(), "PRAGMA application_id"),
            std::to_string(journal_schema::kApplicationId));
  EXPECT_EQ(QuerySql(JournalPath(), "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(QuerySql(JournalPath(), "SELECT count(*) FROM sheets"), "1");

  SqliteJournal next_run(JournalPath());
  next_run.Record(SampleRecord(2));
  const auto records = next_run.Find({});
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].received_by, SampleRecord(2).received_by);
  EXPECT_EQ(records[0].id, 2);
  EXPECT_EQ(records[1].id, 1);
}

TEST_F(SqliteJournalTest, ANewJournalAndItsCompanionsTakeTheUsersUmask) {
  // A journal shared by a group is made under umask 002: the group must be
  // able to write it, its -wal and its -shm.
  const struct {
    mode_t umask;
    std::string modes;  // of the journal, its -wal and its -shm while it is open
  } kCases[] = {
      {002, "664 664 664"},
      {022, "644 644 644"},
      {077, "600 600 600"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.modes);
    ScratchDir dir;
    const std::string path = dir.PathOf("journal.db");
    const auto said = InChild([&] {
      umask(c.umask);
      SqliteJournal journal(path);
      journal.Record(SampleRecord(1));
      std::string modes;
      for (const char* name : {"", "-wal", "-shm"}) {
        struct stat info;
        char octal[8];
        std::snprintf(octal, sizeof octal, "%o",
                      stat((path + name).c_str(), &info) == 0 ? info.st_mode & 0777 : 0);
        modes += (modes.empty() ? "" : " ") + std::string(octal);
      }
      return modes + "|" + journal.Problem();
    });
    EXPECT_EQ(said, c.modes + "|");
  }
}

TEST_F(SqliteJournalTest, AnEmptyFileIsLaidOutAsAJournal) {
  WriteFile(JournalPath(), "");
  SqliteJournal journal(JournalPath());
  EXPECT_TRUE(journal.Find({}).empty());
  EXPECT_EQ(FileBytes(JournalPath()), "");  // reading lays nothing out
  journal.Record(SampleRecord(1));
  EXPECT_EQ(journal.Problem(), "");
  EXPECT_EQ(journal.Find({}).size(), 1u);
}

TEST_F(SqliteJournalTest, WhenTheLastRunEndsTheJournalFileAloneHoldsEveryRecord) {
  // Runs that read (a listing, a refused reprint) and runs that write, in
  // the order they open and close the journal; whichever closes last, the
  // -wal and -shm are gone and a copy of the file holds every record.
  const struct {
    const char* what;
    std::function<void(const std::string& path)> runs;
    int records;
  } kCases[] = {
      {"a listing",
       [](const std::string& path) { EXPECT_EQ(SqliteJournal(path).Find({}).size(), 3u); }, 3},
      {"a listing that outlasts a run recording 20 sheets",
       [](const std::string& path) {
         SqliteJournal listing(path);
         EXPECT_EQ(listing.Find({}).size(), 3u);
         SqliteJournal run(path);
         for (int n = 4; n < 24; ++n) run.Record(SampleRecord(n));
         EXPECT_EQ(run.Problem(), "");
       },
       23},
      {"a listing that ends while a run records, which then records more",
       [](const std::string& path) {
         auto listing = std::make_unique<SqliteJournal>(path);
         EXPECT_EQ(listing->Find({}).size(), 3u);
         SqliteJournal run(path);
         run.Record(SampleRecord(4));
         listing.reset();
         run.Record(SampleRecord(5));
         EXPECT_EQ(run.Problem(), "");
       },
       5},
      {"two listings, the first closing first",
       [](const std::string& path) {
         auto first = std::make_unique<SqliteJournal>(path);
         EXPECT_EQ(first->Find({}).size(), 3u);
         SqliteJournal second(path);
         EXPECT_EQ(second.Find({}).size(), 3u);
         first.reset();
       },
       3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string path = dir.PathOf("journal.db");
    MakeJournalAt(path, 3);
    c.runs(path);
    EXPECT_EQ(dir.Names(), std::set<std::string>{"journal.db"});
    ScratchDir elsewhere;
    WriteFile(elsewhere.PathOf("copy.db"), FileBytes(path));
    EXPECT_EQ(QuerySql(elsewhere.PathOf("copy.db"), "SELECT count(*) FROM sheets"),
              std::to_string(c.records));
  }
}

TEST_F(SqliteJournalTest, TwoRunsRecordingAtOnceKeepEveryRecord) {
  // Each child stands for a run of its own that opens the journal anew for
  // each sheet; both start together on a journal that does not exist yet.
  constexpr int kEach = 40;
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  const auto run = [&](const std::string& who) {
    return [&, who] {
      close(gate[1]);
      char go;
      (void)!read(gate[0], &go, 1);  // returns once the parent closes the gate
      std::string problems;
      for (int n = 0; n < kEach; ++n) {
        SqliteJournal journal(JournalPath());
        SheetRecord r = SampleRecord(n);
        r.received_by = who + "-" + std::to_string(n);
        journal.Record(r);
        problems += journal.Problem();
      }
      return problems;
    };
  };
  testing::Child first(run("first"));
  testing::Child second(run("second"));
  close(gate[0]);
  close(gate[1]);
  EXPECT_EQ(first.Result(60), "");
  EXPECT_EQ(second.Result(60), "");

  std::set<std::string> want;
  for (int n = 0; n < kEach; ++n) {
    want.insert("first-" + std::to_string(n));
    want.insert("second-" + std::to_string(n));
  }
  SqliteJournal journal(JournalPath());
  const auto records = journal.Find({});
  EXPECT_EQ(records.size(), 2u * kEach);
  EXPECT_EQ(Received(records), want);
}

TEST_F(SqliteJournalTest, WhereWalCannotWorkTheJournalKeepsARollbackJournal) {
  // On a file system without shared memory maps (a FUSE mount with
  // direct_io; here a stand-in for SQLite's file layer), a journal new or
  // left in WAL mode by a run elsewhere is recorded into all the same,
  // through a rollback journal, and read.
  const std::string kSaid =
      " keeps a rollback journal (journal_mode=DELETE) instead of a write-ahead log, which "
      "cannot work there (disk I/O error: No such device)";
  const struct {
    const char* what;
    int before;  // records the journal held, in WAL mode
  } kCases[] = {
      {"a new journal", 0},
      {"a journal in WAL mode", 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string path = dir.PathOf("journal.db");
    if (c.before > 0) MakeJournalAt(path, c.before);
    {
      testing::NoSharedMemoryVfs no_shared_memory;
      if (c.before > 0) {
        EXPECT_EQ(SqliteJournal(path).Find({}).size(), 3u);
      }
      // Two runs of two records each: each run says it once.
      for (int run = 0; run < 2; ++run) {
        SqliteJournal journal(path, milliseconds(200));
        journal.Record(SampleRecord(10 + 2 * run));
        journal.Record(SampleRecord(11 + 2 * run));
        EXPECT_EQ(journal.Problem(), "sheet journal " + path + kSaid);
        EXPECT_EQ(journal.Find({}).size(), static_cast<size_t>(c.before + 2 + 2 * run));
      }
      EXPECT_EQ(dir.Names(), std::set<std::string>{"journal.db"});
    }
    // Anywhere, sqlite3 and the next run read it.
    EXPECT_EQ(QuerySql(path, "PRAGMA journal_mode"), "delete");
    EXPECT_EQ(QuerySql(path, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(SqliteJournal(path).Find({}).size(), static_cast<size_t>(c.before + 4));
  }
}

TEST_F(SqliteJournalTest, RunsAtOnceOnAMountWithoutSharedMapsRecordEverySheet) {
  // A real FUSE mount with direct_io, made with bindfs where it is
  // installed (and the test may mount); skipped elsewhere. Six runs record
  // into one new journal at once: none may switch the file to WAL under the
  // others' rollback journal.
  ScratchDir source;
  ScratchDir mount;
  const std::string mount_command =
      "bindfs -o direct_io '" + source.path() + "' '" + mount.path() + "' 2>/dev/null";
  if (std::system(("command -v bindfs >/dev/null && " + mount_command).c_str()) != 0) {
    GTEST_SKIP() << "no bindfs mount here";
  }
  const std::string path = mount.PathOf("journal.db");
  constexpr int kRuns = 6;
  constexpr int kEach = 20;
  std::vector<std::unique_ptr<testing::Child>> runs;
  for (int run = 0; run < kRuns; ++run) {
    runs.push_back(std::make_unique<testing::Child>([&, run] {
      SqliteJournal journal(path);
      for (int n = 0; n < kEach; ++n) journal.Record(SampleRecord(run * kEach + n));
      return journal.Problem();
    }));
  }
  for (auto& run : runs) {
    EXPECT_EQ(run->Result(120), "sheet journal " + path +
                                    " keeps a rollback journal (journal_mode=DELETE) instead of "
                                    "a write-ahead log, which cannot work there (shared memory "
                                    "maps: No such device)");
  }
  EXPECT_EQ(SqliteJournal(path).Find({}).size(), static_cast<size_t>(kRuns * kEach));
  EXPECT_EQ(std::system(("fusermount -u '" + mount.path() + "'").c_str()), 0);
  const std::string file = source.PathOf("journal.db");
  EXPECT_EQ(QuerySql(file, "PRAGMA journal_mode"), "delete");
  EXPECT_EQ(QuerySql(file, "SELECT count(*) FROM sheets"), std::to_string(kRuns * kEach));
  EXPECT_EQ(source.Names(), std::set<std::string>{"journal.db"});
}

TEST_F(SqliteJournalTest, ALockHeldPastTheBusyTimeoutLosesTheRecordButNotTheRun) {
  MakeJournal(1);
  // Another program holds the journal's write lock.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(JournalPath().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  SqliteJournal journal(JournalPath(), milliseconds(200));
  EXPECT_NO_THROW(journal.Record(SampleRecord(2)));
  EXPECT_EQ(journal.Problem(), Name() +
                                   " is locked by another program (waited 200 ms); sheet # 2 "
                                   "was not recorded");
  // Readers are not held up by a writer.
  EXPECT_EQ(journal.Find({}).size(), 1u);

  // The rest of the run does not wait for the journal again, even once the
  // lock is gone; the next run records.
  ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(holder);
  journal.Record(SampleRecord(3));
  EXPECT_EQ(journal.Problem(), Name() +
                                   " is locked by another program (waited 200 ms); sheets # 2 "
                                   "and # 3 were not recorded");
  SqliteJournal next_run(JournalPath(), milliseconds(200));
  next_run.Record(SampleRecord(4));
  EXPECT_EQ(next_run.Problem(), "");
  EXPECT_EQ(Received(next_run.Find({})),
            (std::set<std::string>{SampleRecord(1).received_by, SampleRecord(4).received_by}));
}

TEST_F(SqliteJournalTest, OnceAJournalIsRefusedItStaysRefusedForTheRun) {
  // What makes the journal refuse the run's first record, and what mends
  // it before the second; the second is not recorded all the same (the run
  // does not wait for a lock again or look at the file again), the next run
  // records.
  sqlite3* holder = nullptr;
  const struct {
    const char* what;
    std::function<void(const std::string& path)> spoil;
    std::function<void(const std::string& path)> mend;
  } kCases[] = {
      {"locked by another program",
       [&](const std::string& path) {
         MakeJournalAt(path, 1);
         ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       [&](const std::string&) {
         sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(holder);
       }},
      {"damaged, then replaced by a sound journal",
       [](const std::string& path) {
         MakeJournalAt(path, 1);
         std::string bytes = FileBytes(path);
         bytes.replace(4096, 4096, RandomBytes(4096));
         WriteFile(path, bytes);
       },
       [](const std::string& path) {
         ASSERT_EQ(unlink(path.c_str()), 0);
         MakeJournalAt(path, 1);
       }},
      {"a directory, then a sound journal",
       [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0); },
       [](const std::string& path) {
         ASSERT_EQ(rmdir(path.c_str()), 0);
         MakeJournalAt(path, 1);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string path = dir.PathOf("journal.db");
    c.spoil(path);
    SqliteJournal journal(path, milliseconds(200));
    journal.Record(SampleRecord(2));
    ASSERT_TRUE(EndsWith(journal.Problem(), "; sheet # 2 was not recorded"));
    c.mend(path);
    journal.Record(SampleRecord(3));
    EXPECT_TRUE(EndsWith(journal.Problem(), "; sheets # 2 and # 3 were not recorded"));
    EXPECT_EQ(QuerySql(path, "SELECT count(*) FROM sheets"), "1");

    SqliteJournal next_run(path, milliseconds(200));
    next_run.Record(SampleRecord(4));
    EXPECT_EQ(next_run.Problem(), "");
    EXPECT_EQ(QuerySql(path, "SELECT count(*) FROM sheets"), "2");
  }
}

TEST_F(SqliteJournalTest, AStopOfTheRunEndsTheWaitForALockAtOnce) {
  MakeJournal(1);
  // The busy timeout is ten minutes: only the stop ends the wait before the
  // child's twenty seconds are over.
  const struct {
    const char* what;
    std::function<bool(int asked)> stopped;
  } kCases[] = {
      {"the run is stopped on the fourth ask", [](int asked) { return asked >= 4; }},
      {"the check throws on the fourth ask",
       [](int asked) -> bool {
         if (asked >= 4) throw BreakRequested();
         return false;
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const auto said = InChild(
        [&] {
          sqlite3* holder = nullptr;
          sqlite3_open(JournalPath().c_str(), &holder);
          if (sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return std::string("no lock");
          }
          int asked = 0;
          SqliteJournal journal(JournalPath(), std::chrono::minutes(10),
                                [&] { return c.stopped(++asked); });
          journal.Record(SampleRecord(5));
          journal.Record(SampleRecord(6));  // not waited for: the journal is given up
          return journal.Problem() + "\nasked " + std::to_string(asked);
        },
        20);
    ASSERT_TRUE(said.has_value()) << "the stop did not end the wait";
    EXPECT_EQ(*said, Name() +
                         " is locked by another program (the wait for it was cut short: the run "
                         "is stopping); sheets # 5 and # 6 were not recorded\nasked 4");
  }
  // Without a lock to wait for, a stopped run still records (the sheet it
  // ends in, cut short).
  SqliteJournal journal(JournalPath(), std::chrono::minutes(10), [] { return true; });
  journal.Record(SampleRecord(7));
  EXPECT_EQ(journal.Problem(), "");
  EXPECT_EQ(journal.Find({}).size(), 2u);
}

// A file the journal must refuse, how it is made, and what is said.
struct Refusal {
  const char* what;
  std::function<void(const std::string& path)> make;
  const char* fault;   // the fault Find ends with
  std::string reason;  // follows the journal's name, in Problem and the fault alike
};

// The statements that give a database a sheet journal's marks.
std::string JournalMarks() {
  return "PRAGMA application_id = " + std::to_string(journal_schema::kApplicationId) +
         "; PRAGMA user_version = " + std::to_string(journal_schema::kJournalVersion) + "; ";
}

TEST_F(SqliteJournalTest, AFileThatIsNotAUsableJournalIsRefusedAndLeftAsItIs) {
  const auto make_journal = [](const std::string& path) { MakeJournalAt(path, 300); };
  const Refusal kRefusals[] = {
      {"random bytes", [](const std::string& path) { WriteFile(path, RandomBytes(8192)); },
       kBadFileData, "is not a sheet journal (file is not a database); it is left as it is"},
      {"a text file", [](const std::string& path) { WriteFile(path, "sheet 417: whole add\n"); },
       kBadFileData, "is not a sheet journal (file is not a database); it is left as it is"},
      {"a journal with a damaged page",
       [&](const std::string& path) {
         make_journal(path);
         std::string bytes = FileBytes(path);
         ASSERT_GT(bytes.size(), 3u * 4096);
         // The second page, the first of the records' table, is overwritten.
         bytes.replace(4096, 4096, RandomBytes(4096));
         WriteFile(path, bytes);
       },
       kBadFileData, "is damaged"},
      {"a journal cut short",
       [&](const std::string& path) {
         make_journal(path);
         ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(FileBytes(path).size() / 2)), 0);
       },
       kBadFileData, "is damaged"},
      {"a journal of a newer version",
       [&](const std::string& path) {
         make_journal(path);
         ASSERT_EQ(RunSql(path, "PRAGMA user_version = 99"), "");
       },
       kBadFileData,
       "was written by a newer version of Drillsmith (journal version 99; this one knows "
       "version 2); it is left as it is"},
      {"another program's database",
       [](const std::string& path) {
         ASSERT_EQ(RunSql(path, "CREATE TABLE marks (pupil TEXT, mark INTEGER)"), "");
       },
       kBadFileData, "is not a sheet journal (a database of another kind); it is left as it is"},
      {"a journal's marks without the records' table",
       [](const std::string& path) {
         ASSERT_EQ(RunSql(path, JournalMarks() + "CREATE TABLE marks (pupil TEXT, mark INTEGER)"),
                   "");
       },
       kBadFileData,
       "is not a sheet journal (it has a journal's marks but no table sheets); it is left as it "
       "is"},
      {"a journal's marks and a table sheets of other columns",
       [](const std::string& path) {
         ASSERT_EQ(RunSql(path, JournalMarks() + "CREATE TABLE sheets (id INTEGER PRIMARY KEY, "
                                                 "printed_at TEXT NOT NULL, number INTEGER)"),
                   "");
       },
       kBadFileData,
       "is not a sheet journal (it has a journal's marks but not a journal's table sheets); it is "
       "left as it is"},
      {"a journal's marks and a view sheets",
       [&](const std::string& path) {
         MakeJournalAt(path, 2);
         ASSERT_EQ(RunSql(path,
                          "PRAGMA journal_mode = DELETE; ALTER TABLE sheets RENAME TO kept; "
                          "CREATE VIEW sheets AS SELECT * FROM kept"),
                   "");
       },
       kBadFileData,
       "is not a sheet journal (it has a journal's marks but not a journal's table sheets); it is "
       "left as it is"},
  };
  for (const Refusal& refusal : kRefusals) {
    SCOPED_TRACE(refusal.what);
    ScratchDir dir;
    const std::string path = dir.PathOf("journal.db");
    refusal.make(path);
    const std::string before = FileBytes(path);
    const std::set<std::string> names = dir.Names();

    SqliteJournal journal(path, milliseconds(200));
    EXPECT_NO_THROW(journal.Record(SampleRecord(1)));
    EXPECT_NO_THROW(journal.Record(SampleRecord(2)));
    const std::string name = "sheet journal " + path;
    EXPECT_TRUE(Contains(journal.Problem(), name + " " + refusal.reason));
    EXPECT_TRUE(EndsWith(journal.Problem(), "; sheets # 1 and # 2 were not recorded"));
    EXPECT_EQ(journal.Problem().find('\n'), std::string::npos) << "more than one line";
    const RunFault fault = FindFault(journal);
    EXPECT_EQ(fault.name(), refusal.fault);
    EXPECT_TRUE(Contains(fault.concerns(), name + " " + refusal.reason));

    // Another run finds it refused the same way.
    SqliteJournal next_run(path, milliseconds(200));
    EXPECT_EQ(FindFault(next_run).name(), refusal.fault);

    EXPECT_TRUE(FileBytes(path) == before) << "the file was altered";
    EXPECT_EQ(dir.Names(), names) << "companions were made";
  }
}

// Overwrites four cell pointers of a leaf page of the index of sheet
// numbers with the first one, as a bad sector or a stray write might.
void DamageTheIndex(const std::string& path) {
  const int page_size = std::stoi(QuerySql(path, "PRAGMA page_size"));
  int page = std::stoi(
      QuerySql(path, "SELECT rootpage FROM sqlite_master WHERE name = 'sheets_by_number'"));
  std::string bytes = FileBytes(path);
  const auto byte = [&](int at) { return static_cast<unsigned char>(bytes[at]); };
  // Down the right-most pointers of interior pages to a leaf.
  while (byte((page - 1) * page_size) == 2) {
    const int at = (page - 1) * page_size + 8;
    page = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
  }
  const int pointers = (page - 1) * page_size + 8;
  ASSERT_EQ(byte(pointers - 8), 10) << "not an index leaf";
  ASSERT_GE(byte(pointers - 5) << 8 | byte(pointers - 4), 5) << "too few cells";
  for (int cell = 1; cell <= 4; ++cell) {
    bytes.replace(pointers + 2 * cell, 2, bytes.substr(pointers, 2));
  }
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  WriteFile(path, bytes);
  // Written later than the journal's last run let it go, as any write by
  // another program is, even within the file system's clock tick.
  const timespec times[2] = {before.st_atim, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The size and modification time of the file at `path` are set back to
// those of `before`, as if nothing had written to it.
void SetBack(const std::string& path, const struct stat& before) {
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

bool HasCleanCloseNote(const std::string& path) {
  return getxattr(path.c_str(), "user.drillsmith.clean-close", nullptr, 0) > 0;
}

TEST_F(SqliteJournalTest, AJournalAsItsLastCleanCloseLeftItIsNotCheckedWholeAgain) {
  MakeJournal(300);
  const std::string path = JournalPath();
  if (!HasCleanCloseNote(path)) {
    GTEST_SKIP() << "the file system of " << path << " keeps no user extended attributes";
  }
  // Damage that no write made (the size and time are as noted) is not
  // looked for: the listing reads the table, whose pages are sound.
  struct stat noted;
  ASSERT_EQ(stat(path.c_str(), &noted), 0);
  DamageTheIndex(path);
  SetBack(path, noted);
  {
    SqliteJournal journal(path);
    EXPECT_EQ(journal.Find({}).size(), 300u);
  }
  // A write the note does not know of: the file is checked whole, called
  // damaged, and its note goes.
  struct stat now;
  ASSERT_EQ(stat(path.c_str(), &now), 0);
  const timespec later[2] = {now.st_atim, {now.st_mtim.tv_sec + 1, now.st_mtim.tv_nsec}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "the run that finds the damage" : "the next run");
    SqliteJournal journal(path);
    try {
      journal.Find({});
      ADD_FAILURE() << "a damaged journal was read";
    } catch (const RunFault& fault) {
      EXPECT_TRUE(StartsWith(fault.concerns(), Name() + " is damaged (quick check: "));
    }
    EXPECT_FALSE(HasCleanCloseNote(path));
    SetBack(path, now);  // the note is gone: set back, the file is still checked
  }
}

TEST_F(SqliteJournalTest, EveryCleanCloseNotesTheFileItLeft) {
  MakeJournal(3);
  const std::string path = JournalPath();
  if (!HasCleanCloseNote(path)) GTEST_SKIP() << "no user extended attributes here";
  // A run that records notes what it wrote; a run that only reads keeps
  // the note; a run whose record was lost notes nothing.
  {
    SqliteJournal journal(path);
    journal.Record(testing::SampleRecord(4));
  }
  struct stat after_write;
  ASSERT_EQ(stat(path.c_str(), &after_write), 0);
  {
    SqliteJournal journal(path);
    EXPECT_EQ(journal.Find({}).size(), 4u);
  }
  EXPECT_TRUE(HasCleanCloseNote(path));
  // A copy is another file: its note, copied with it, is not its own.
  const std::string copy = dir_.PathOf("copy.db");
  WriteFile(copy, FileBytes(path));
  ASSERT_EQ(setxattr(copy.c_str(), "user.drillsmith.clean-close", "x", 1, 0), 0);
  {
    SqliteJournal journal(copy);
    EXPECT_EQ(journal.Find({}).size(), 4u);
  }
  EXPECT_TRUE(HasCleanCloseNote(copy));  // checked whole, then noted as found
  std::string note(128, '\0');
  note.resize(static_cast<size_t>(
      getxattr(copy.c_str(), "user.drillsmith.clean-close", note.data(), note.size())));
  EXPECT_NE(note, "x");
}

TEST_F(SqliteJournalTest, ADamagedIndexIsCalledDamagedWhateverIsAsked) {
  MakeJournal(300);
  DamageTheIndex(JournalPath());
  // Each question a listing or a reprint asks, in a run of its own: none
  // may give an answer from the damaged file.
  const auto query = [](std::optional<int> number, std::optional<std::string> since,
                        std::optional<std::string> kind, std::optional<int64_t> id) {
    return SheetQuery{.number = number, .since = since, .kind = kind, .id = id};
  };
  const struct {
    const char* what;
    SheetQuery query;
  } kQueries[] = {
      {"every record", {}},
      {"one number, through the index", query(78, {}, {}, {})},
      {"one id", query({}, {}, {}, 1)},
      {"a number and an id", query(78, {}, {}, 78)},
      {"a kind since a day", query({}, "2024-09-01", "whole", {})},
  };
  for (const auto& q : kQueries) {
    SCOPED_TRACE(q.what);
    SqliteJournal journal(JournalPath());
    try {
      const auto records = journal.Find(q.query);
      ADD_FAILURE() << "Find gave " << records.size() << " records";
    } catch (const RunFault& fault) {
      EXPECT_EQ(fault.name(), kBadFileData);
      EXPECT_TRUE(StartsWith(fault.concerns(), Name() + " is damaged (quick check: "));
      EXPECT_TRUE(EndsWith(fault.concerns(), "; it is left as it is"));
    }
  }
}

TEST_F(SqliteJournalTest, DamageMetWhileReadingLeavesTheFileAndItsLogAsTheyAre) {
  // A listing has the journal open when a run records a sheet (its -wal
  // then holds it, as the listing keeps the log from being folded back),
  // and the file is damaged on disk before the listing reads again.
  MakeJournal(300);
  SqliteJournal listing(JournalPath());
  ASSERT_EQ(listing.Find({}).size(), 300u);
  {
    SqliteJournal run(JournalPath());
    run.Record(SampleRecord(301));
    ASSERT_EQ(run.Problem(), "");
  }
  ASSERT_GT(FileBytes(JournalPath() + "-wal").size(), 0u);
  std::string bytes = FileBytes(JournalPath());
  bytes.replace(4 * 4096, 4 * 4096, RandomBytes(4 * 4096));
  WriteFile(JournalPath(), bytes);
  const std::string wal = FileBytes(JournalPath() + "-wal");

  const RunFault fault = FindFault(listing);
  EXPECT_EQ(fault.name(), kBadFileData);
  EXPECT_TRUE(StartsWith(fault.concerns(), Name() + " is damaged ("));
  EXPECT_TRUE(FileBytes(JournalPath()) == bytes) << "the damaged file was written";
  EXPECT_TRUE(FileBytes(JournalPath() + "-wal") == wal) << "its log was folded back";
}

TEST_F(SqliteJournalTest, ANameThatIsNotARegularFileIsRefusedWithoutBeingOpened) {
  const struct {
    const char* what;
    std::function<void(const ScratchDir&, const std::string&)> make;
    std::string kind;
  } kCases[] = {
      {"a directory", [](const ScratchDir&, const std::string& path) { mkdir(path.c_str(), 0755); },
       "a directory"},
      {"a named pipe",
       [](const ScratchDir&, const std::string& path) { mkfifo(path.c_str(), 0644); },
       "a named pipe"},
      {"a link to a named pipe",
       [](const ScratchDir& dir, const std::string& path) {
         mkfifo(dir.PathOf("pipe").c_str(), 0644);
         ASSERT_EQ(symlink(dir.PathOf("pipe").c_str(), path.c_str()), 0);
       },
       "a named pipe"},
      {"a character device",
       [](const ScratchDir&, const std::string& path) {
         ASSERT_EQ(symlink("/dev/null", path.c_str()), 0);
       },
       "a character device"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string path = dir.PathOf("journal.db");
    c.make(dir, path);
    const std::set<std::string> names = dir.Names();
    // A journal that opened a named pipe would wait for a writer for ever:
    // the child that tries is given ten seconds.
    const auto said = InChild(
        [&] {
          SqliteJournal journal(path);
          journal.Record(SampleRecord(1));
          std::string text = journal.Problem() + "\n";
          try {
            journal.Find({});
          } catch (const RunFault& fault) {
            text += fault.what();
          }
          return text;
        },
        10);
    ASSERT_TRUE(said.has_value()) << "the journal waited on " << c.what;
    const std::string reason = "sheet journal " + path + " is " + c.kind + ", not a regular file";
    EXPECT_EQ(*said,
              reason + "; sheet # 1 was not recorded\n" + FaultText(kFileAccessError, reason));
    EXPECT_EQ(dir.Names(), names);
  }
}

TEST_F(SqliteJournalTest, AReadOnlyJournalLosesTheRecordAndIsLeftAsItIs) {
  MakeJournal(2);
  ASSERT_EQ(chmod(JournalPath().c_str(), 0444), 0);
  // Root may write to any file: the step runs as an ordinary user then, in
  // a directory that user may write to, as a teacher's own would be.
  std::optional<uid_t> user;
  if (geteuid() == 0) {
    user = 65534;  // nobody
    ASSERT_EQ(chmod(dir_.path().c_str(), 0777), 0);
  }
  const std::string before = FileBytes(JournalPath());
  const auto said = InChild(
      [&] {
        SqliteJournal journal(JournalPath(), milliseconds(200));
        journal.Record(SampleRecord(3));
        return journal.Problem() + "\n" + std::to_string(journal.Find({}).size());
      },
      30, user);
  ASSERT_TRUE(said.has_value());
  if (said->starts_with("cannot run as")) GTEST_SKIP() << "running as root, and " << *said;
  EXPECT_EQ(*said, Name() +
                       " cannot be written (the file is read-only); sheet # 3 was not "
                       "recorded\n2");
  EXPECT_TRUE(FileBytes(JournalPath()) == before) << "the file was altered";
}

TEST_F(SqliteJournalTest, AJournalInAPlaceThatCannotBeWrittenIsReadAndLeftAsItIs) {
  // An archived journal on a read-only share, or in a directory the user
  // may not write. Root may write anywhere but on a read-only mount: the
  // steps run as an ordinary user then.
  const std::optional<uid_t> user =
      geteuid() == 0 ? std::optional<uid_t>(65534) : std::nullopt;  // nobody
  const std::string kRecorded = "; sheet # 4 was not recorded";
  const struct {
    const char* what;
    mode_t file_mode;
    bool read_only_mount;  // else a directory the user cannot write
    bool records_in_wal;   // a -wal that holds records, without a -shm
    std::string read;      // what Find gave: the number of records, or its fault
    std::string recorded;  // Problem after a record, from the journal's name on
  } kCases[] = {
      {"a directory the user cannot write", 0666, false, false, "3",
       " cannot be written: no -wal or -shm file can be made beside it (Permission denied)" +
           kRecorded},
      {"a read-only file in a directory the user cannot write", 0644, false, false, "3",
       " cannot be written (the file is read-only)" + kRecorded},
      {"a read-only mount", 0666, true, false, "3",
       " cannot be written (the file system is read-only)" + kRecorded},
      {"a -wal holding records in a directory the user cannot write", 0666, false, true,
       std::string(kFileAccessError) +
           ": JOURNAL cannot be read here: its -wal file holds "
           "records not yet in it, and no -shm file can be made beside it (Permission denied)",
       " cannot be read here: its -wal file holds records not yet in it, and no -shm file can "
       "be made beside it (Permission denied)" +
           kRecorded},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string place = dir.PathOf("archive");
    const std::string path = place + "/journal.db";
    ASSERT_EQ(mkdir(place.c_str(), 0755), 0);
    if (c.records_in_wal) {
      // A copy of a journal and its -wal while a run had records in it.
      MakeJournalAt(dir.PathOf("live.db"), 1);
      SqliteJournal live(dir.PathOf("live.db"));
      live.Record(SampleRecord(2));
      live.Record(SampleRecord(3));
      WriteFile(path, FileBytes(dir.PathOf("live.db")));
      WriteFile(path + "-wal", FileBytes(dir.PathOf("live.db-wal")));
      ASSERT_GT(FileBytes(path + "-wal").size(), 0u);
    } else {
      MakeJournalAt(path, 3);
    }
    for (const std::string& name : {path, path + "-wal"}) chmod(name.c_str(), c.file_mode);
    ASSERT_EQ(chmod(place.c_str(), 0555), 0);
    const std::set<std::string> names = testing::NamesIn(place);
    const std::string before = FileBytes(path);

    const auto said = InChild(
        [&] {
          if (c.read_only_mount) {
            if (const std::string why = testing::MountReadOnly(place); !why.empty()) return why;
          }
          std::string read;
          try {
            read = std::to_string(SqliteJournal(path).Find({}).size());
          } catch (const RunFault& fault) {
            read = fault.what();
          }
          SqliteJournal journal(path, milliseconds(200));
          journal.Record(SampleRecord(4));
          return read + "\n" + journal.Problem();
        },
        30, c.read_only_mount ? std::nullopt : user);
    ASSERT_TRUE(said.has_value());
    if (said->starts_with("cannot mount") || said->starts_with("cannot run as")) {
      GTEST_SKIP() << *said;
    }
    std::string read = c.read;
    if (const size_t at = read.find("JOURNAL"); at != std::string::npos) {
      read.replace(at, 7, "sheet journal " + path);
    }
    EXPECT_EQ(*said, read + "\nsheet journal " + path + c.recorded);
    EXPECT_TRUE(FileBytes(path) == before) << "the file was altered";
    EXPECT_EQ(testing::NamesIn(place), names);
  }
}

TEST_F(SqliteJournalTest, AJournalThatCannotBeCreatedLosesTheRecord) {
  const std::string path = dir_.PathOf("no-such-directory/journal.db");
  SqliteJournal journal(path);
  EXPECT_NO_THROW(journal.Record(SampleRecord(1)));
  EXPECT_TRUE(StartsWith(
      journal.Problem(),
      "sheet journal " + path + " cannot be opened or created (unable to open database file"));
  EXPECT_TRUE(EndsWith(journal.Problem(), "; sheet # 1 was not recorded"));
  EXPECT_TRUE(journal.Find({}).empty());
  EXPECT_EQ(dir_.Names(), std::set<std::string>{});
}

TEST_F(SqliteJournalTest, ARecordThatCannotBeWrittenWholeLeavesTheJournalAsItWas) {
  // A file-size limit stops the journal growing in the middle of a record
  // larger than the room left. Where the limit falls in a page decides
  // whether the system refuses a write (EFBIG) or cuts it short, which
  // SQLite calls a full disk: the reason is the limit either way.
  for (const rlim_t past_a_page : {0, 100, 2000}) {
    SCOPED_TRACE(past_a_page);
    ScratchDir dir;
    const std::string path = dir.PathOf("journal.db");
    MakeJournalAt(path, 3);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    const rlim_t at_most = static_cast<rlim_t>(info.st_size) + 16384 + past_a_page;
    const auto said = InChild([&] {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{at_most, at_most};
      setrlimit(RLIMIT_FSIZE, &limit);
      SqliteJournal journal(path, milliseconds(200));
      SheetRecord big = SampleRecord(4);
      big.parameters = std::string(1 << 20, 'x');
      journal.Record(big);
      return journal.Problem();
    });
    ASSERT_TRUE(said.has_value());
    EXPECT_EQ(*said, "sheet journal " + path + " cannot grow past the file-size limit of " +
                         std::to_string(at_most) +
                         " bytes (ulimit -f: File too large); sheet # 4 was not recorded");

    SqliteJournal journal(path);
    EXPECT_EQ(journal.Find({}).size(), 3u);
    journal.Record(SampleRecord(5));
    EXPECT_EQ(journal.Problem(), "");
    EXPECT_EQ(journal.Find({}).size(), 4u);
  }
}

TEST_F(SqliteJournalTest, RecordsGivenTogetherAreTakenAllOrNone) {
  MakeJournal(1);
  {
    SqliteJournal journal(JournalPath());
    std::vector<SheetRecord> set = {SampleRecord(2), SampleRecord(3), SampleRecord(4)};
    set[1].set_id = set[2].set_id = SheetRecord::kSetOfTheFirst;
    EXPECT_EQ(journal.RecordAll(set), (std::vector<int64_t>{2, 3, 4}));
    EXPECT_EQ(journal.Problem(), "");
    for (const SheetRecord& r : journal.Find({})) {
      SCOPED_TRACE(r.id);
      EXPECT_EQ(r.set_id, r.id == 1 ? 1 : 2);
    }
  }
  // One record that cannot be written takes the others with it.
  const std::string path = JournalPath();
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  const rlim_t at_most = static_cast<rlim_t>(info.st_size) + 16384;
  const auto said = InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{at_most, at_most};
    setrlimit(RLIMIT_FSIZE, &limit);
    SqliteJournal journal(path, milliseconds(200));
    std::vector<SheetRecord> set = {SampleRecord(5), SampleRecord(6), SampleRecord(7)};
    set[1].parameters = std::string(1 << 20, 'x');
    const std::vector<int64_t> ids = journal.RecordAll(set);
    return journal.Problem() + (ids == std::vector<int64_t>{0, 0, 0} ? "" : " (ids given)");
  });
  ASSERT_TRUE(said.has_value());
  EXPECT_TRUE(EndsWith(*said, "; sheets # 5, # 6 and # 7 were not recorded"));
  SqliteJournal journal(path);
  EXPECT_EQ(journal.Find({}).size(), 4u);
}

TEST_F(SqliteJournalTest, AFullDiskUnderTheJournalGivesTheFullDiskLine) {
  // The disk is a small tmpfs of the child's own mount namespace; without
  // the right to mount, the test is skipped.
  const struct {
    const char* what;
    const char* disk;  // the tmpfs's options
    std::function<void(const std::string& path, SqliteJournal& journal)> fill;
    std::string not_recorded;
  } kCases[] = {
      {"the disk fills while the run has the journal open", "size=256k,nr_inodes=64",
       [](const std::string& path, SqliteJournal& journal) {
         journal.Record(SampleRecord(1));
         FillDisk(DirectoryOf(path), Room::kData);
       },
       "sheet # 2 was not recorded"},
      {"no block is left when the run opens the journal", "size=256k,nr_inodes=64",
       [](const std::string& path, SqliteJournal&) {
         MakeJournalAt(path, 1);
         FillDisk(DirectoryOf(path), Room::kData);
       },
       "sheet # 2 was not recorded"},
      {"no inode is left when the run opens the journal", "size=256k,nr_inodes=64",
       [](const std::string& path, SqliteJournal&) {
         MakeJournalAt(path, 1);
         FillDisk(DirectoryOf(path), Room::kFiles);
       },
       "sheet # 2 was not recorded"},
      {"no inode is left for a new journal", "size=256k,nr_inodes=64",
       [](const std::string& path, SqliteJournal&) { FillDisk(DirectoryOf(path), Room::kFiles); },
       "sheet # 2 was not recorded"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string path = dir.PathOf("journal.db");
    const auto said = InChild([&] {
      if (const std::string why = MountSmallDisk(dir.path(), c.disk); !why.empty()) return why;
      SqliteJournal journal(path, milliseconds(200));
      c.fill(path, journal);
      journal.Record(SampleRecord(2));
      return journal.Problem();
    });
    ASSERT_TRUE(said.has_value());
    if (said->starts_with("cannot mount")) GTEST_SKIP() << *said;
    EXPECT_EQ(*said, "sheet journal " + path +
                         " is on a full disk: Out of paper (No space left on device); " +
                         c.not_recorded);
  }
}

TEST_F(SqliteJournalTest, TheProblemNamesTheSheetsThatWereNotRecorded) {
  const struct {
    std::vector<int> numbers;  // of the sheets recorded, in order
    std::string said;          // how Problem's line ends
  } kCases[] = {
      {{417}, "; sheet # 417 was not recorded"},
      {{5, 17}, "; sheets # 5 and # 17 were not recorded"},
      {{5, 17, 30}, "; sheets # 5, # 17 and # 30 were not recorded"},
      // A number printed twice in one run (the screens draw them) is named
      // each time.
      {{5, 0, 5}, "; sheets # 5, # 0 and # 5 were not recorded"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       "; sheets # 1, # 2, # 3, # 4, # 5, # 6, # 7, # 8, # 9 and # 10 were not recorded"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       "; sheets # 1, # 2, # 3, # 4, # 5, # 6, # 7, # 8, # 9, # 10 and 2 more were not "
       "recorded"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.said);
    ScratchDir dir;
    const std::string path = dir.PathOf("journal.db");
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);  // a journal that cannot take any record
    SqliteJournal journal(path);
    for (const int number : c.numbers) {
      SheetRecord record = SampleRecord(number);
      record.sheet_number = number;
      journal.Record(record);
    }
    EXPECT_EQ(journal.Problem(),
              "sheet journal " + path + " is a directory, not a regular file" + c.said);
  }
}

TEST_F(SqliteJournalTest, OutsideTextsInItsMessagesAreCutShortWithControlCharactersShown) {
  // A file with a journal's marks and a schema entry that SQLite cannot
  // read, named with 100,000 characters that begin with an escape sequence,
  // a bell and a C1 control (U+009B, written in UTF-8): SQLite's words about
  // it quote the name.
  const std::string name = "evil\x1b[2J\a\xc2\x9b" + std::string(100000, 'x');
  ASSERT_EQ(RunSql(JournalPath(),
                   "PRAGMA application_id = " + std::to_string(journal_schema::kApplicationId) +
                       "; PRAGMA user_version = 1; CREATE TABLE marks (mark); "
                       "PRAGMA writable_schema = ON; INSERT INTO sqlite_master VALUES ('table', '" +
                       name + "', '" + name + "', 0, 'CREATE TABLE (')"),
            "");
  SqliteJournal journal(JournalPath());
  journal.Record(SampleRecord(1));
  const std::string problem = journal.Problem();
  const std::string fault = FindFault(journal).what();
  for (const std::string& text : {problem, fault}) {
    SCOPED_TRACE(text.substr(0, 400));
    EXPECT_TRUE(Contains(text, "(malformed database schema (evil\\x1b[2J\\x07\\u009bxxx"));
    EXPECT_LT(text.size(), 600u) << "the name was not cut short";
    EXPECT_EQ(
        std::count_if(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
        0);
    EXPECT_FALSE(Contains(text, "\xc2\x9b"));
  }
  EXPECT_TRUE(EndsWith(problem, "; sheet # 1 was not recorded"));
}

TEST_F(SqliteJournalTest, NamesThatSqliteWouldReadOtherwiseAreFiles) {
  // ":memory:" would be a journal that is gone when the run ends, and
  // "file:..." a URI: relative names are always files in the directory.
  const auto said = InChild([&] {
    if (chdir(dir_.path().c_str()) != 0) return std::string("no chdir");
    std::string problems;
    // The second run finds the journal the first made, and judges it
    // through an SQLite URI of its name; so does the third, which reads.
    for (const char* name : {":memory:", "file:journal.db?mode=memory", "100% #1 ?x=y"}) {
      for (int run = 1; run <= 2; ++run) {
        SqliteJournal journal(name);
        journal.Record(SampleRecord(run));
        problems += journal.Problem();
      }
      problems += std::to_string(SqliteJournal(name).Find({}).size());
    }
    return problems;
  });
  EXPECT_EQ(said, "222");
  for (const char* name : {":memory:", "file:journal.db?mode=memory", "100% #1 ?x=y"}) {
    EXPECT_EQ(QuerySql(dir_.PathOf(name), "SELECT count(*) FROM sheets"), "2") << name;
  }
}

TEST_F(SqliteJournalTest, NoJournalIsCreatedThroughALink) {
  const struct {
    const char* what;
    std::function<void(const ScratchDir& dir)> make;  // the link journal.db, and what it names
    std::string reason;
    const char* target;  // what target.db is then: nothing, or an empty file
  } kCases[] = {
      {"a link to a missing file",
       [](const ScratchDir& dir) {
         ASSERT_EQ(symlink(dir.PathOf("target.db").c_str(), dir.PathOf("journal.db").c_str()), 0);
       },
       "is a symbolic link to a file that does not exist", nullptr},
      {"a link into a missing directory",
       [](const ScratchDir& dir) {
         ASSERT_EQ(symlink("elsewhere/target.db", dir.PathOf("journal.db").c_str()), 0);
       },
       "is a symbolic link to a file that does not exist", nullptr},
      {"a link to an empty file",
       [](const ScratchDir& dir) {
         WriteFile(dir.PathOf("target.db"), "");
         ASSERT_EQ(symlink("target.db", dir.PathOf("journal.db").c_str()), 0);
       },
       "is a symbolic link to an empty file", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    c.make(dir);
    const std::set<std::string> names = dir.Names();
    const std::string path = dir.PathOf("journal.db");
    SqliteJournal journal(path);
    journal.Record(SampleRecord(1));
    EXPECT_EQ(journal.Problem(), "sheet journal " + path + " " + c.reason +
                                     " (a journal is not created through a link); sheet # 1 "
                                     "was not recorded");
    EXPECT_TRUE(journal.Find({}).empty());
    EXPECT_EQ(dir.Names(), names);
    if (c.target == nullptr) {
      EXPECT_NE(access(dir.PathOf("target.db").c_str(), F_OK), 0) << "a file was made";
    } else {
      EXPECT_EQ(FileBytes(dir.PathOf("target.db")), c.target);
    }
  }
}

TEST_F(SqliteJournalTest, ALinkToAJournalIsFollowed) {
  MakeJournal(1);
  const std::string link = dir_.PathOf("link.db");
  ASSERT_EQ(symlink(JournalPath().c_str(), link.c_str()), 0);
  SqliteJournal journal(link);
  journal.Record(SampleRecord(2));
  EXPECT_EQ(journal.Problem(), "");
  EXPECT_EQ(QuerySql(JournalPath(), "SELECT count(*) FROM sheets"), "2");
}

// A journal of the first layout, as version 2.3.0 wrote it: read as it is,
// then upgraded in place by the first record, its records kept.
// The shapes a journal's table is judged by are those its layout steps
// give: a step changed without them would have every journal refused.
TEST(SqliteJournalLayout, TheTableShapesJudgedAreThoseTheLayoutStepsMake) {
  namespace schema = journal_schema;
  for (const int64_t version : {int64_t{1}, int64_t{schema::kJournalVersion}}) {
    SCOPED_TRACE(version);
    ScratchDir dir;
    const std::string path = dir.PathOf("laid-out.db");
    for (const char* step : schema::LayoutSteps(version)) ASSERT_EQ(RunSql(path, step), "");
    EXPECT_EQ(QuerySql(path, schema::kTableShape), schema::TableShapeOf(version));
  }
}

TEST(SqliteJournalUpgrade, AJournalOfVersion1IsReadAsItIsAndUpgradedByItsFirstWrite) {
  ScratchDir dir;
  const std::string path = dir.PathOf("journal.db");
  const std::string recorded =
      FileBytes(DRILLSMITH_TESTS_DIR "/install/journal-2.3.0/drillsmith-sheets.sqlite");
  ASSERT_FALSE(recorded.empty());
  WriteFile(path, recorded);
  ASSERT_EQ(QuerySql(path, "PRAGMA user_version"), "1");

  std::vector<SheetRecord> before;
  {
    SqliteJournal journal(path);
    before = journal.Find({});
    ASSERT_EQ(before.size(), 4u);
    for (const SheetRecord& r : before) {
      SCOPED_TRACE(r.id);
      EXPECT_EQ(r.fault, "");
      EXPECT_EQ(r.rules, "");
      EXPECT_EQ(r.layout, "");
      EXPECT_EQ(r.class_name, "");
      EXPECT_EQ(r.set_id, r.id);  // each a set of its own
      EXPECT_EQ(r.keys_received_by, "");
      EXPECT_EQ(r.sheet_sha256.size(), 64u);
    }
    // The filters of version 2 work on it too.
    EXPECT_EQ(journal.Find({.class_name = ""}).size(), 4u);
    EXPECT_EQ(journal.Find({.set = before.back().id}).size(), 1u);
  }
  // Reading changed nothing.
  EXPECT_EQ(FileBytes(path), recorded);

  SheetRecord added = testing::SampleRecord(5);
  added.class_name = "5A";
  added.rules = "exact-digits";
  {
    SqliteJournal journal(path);
    EXPECT_EQ(journal.Record(added), 5);
    ASSERT_EQ(journal.Problem(), "");
  }
  EXPECT_EQ(QuerySql(path, "PRAGMA user_version"), std::to_string(journal_schema::kJournalVersion));
  // Its table is the one a new journal gets, so it is judged as one.
  EXPECT_EQ(QuerySql(path,
                     "SELECT group_concat(name || ' ' || type, ', ') FROM "
                     "pragma_table_info('sheets')"),
            [] {
              ScratchDir fresh;
              const std::string fresh_path = fresh.PathOf("fresh.db");
              SqliteJournal journal(fresh_path);
              journal.Record(testing::SampleRecord(1));
              return QuerySql(fresh_path,
                              "SELECT group_concat(name || ' ' || type, ', ') FROM "
                              "pragma_table_info('sheets')");
            }());
  SqliteJournal journal(path);
  std::vector<SheetRecord> after = journal.Find({});
  ASSERT_EQ(after.size(), 5u);
  // The numbers' newest records, kept by the upgraded journal, are those
  // its records give.
  EXPECT_EQ(journal.LastPrinted("2000-01-01"), journal.SheetJournal::LastPrinted("2000-01-01"));
  EXPECT_EQ(after.front().class_name, "5A");
  EXPECT_EQ(after.front().rules, "exact-digits");
  after.erase(after.begin());
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace drillsmith
