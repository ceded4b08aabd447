// SPDX-License-Identifier: MIT
// Forgetting records of the SQLite journal on real files: the file is made
// smaller and keeps the ids of the records that stay, a journal of the first
// layout is upgraded first, a journal that is not there is not made, and a
// journal that cannot be used, or is locked, is left as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/journal/journal_schema.h"
#include "platform/journal/journal_scratch.h"
#include "platform/journal/sqlite_journal.h"
#include "runtime/fault.h"

namespace drillsmith {
namespace {

using std::chrono::milliseconds;
using testing::FileBytes;
using testing::QuerySql;
using testing::RunSql;
using testing::SampleRecord;
using testing::ScratchDir;
using testing::WriteFile;

off_t SizeOf(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

// A journal at `path` of `count` records, the first half printed in August
// and the rest in September, closed again.
void MakeTwoMonths(const std::string& path, int count) {
  SqliteJournal journal(path);
  for (int n = 1; n <= count; ++n) {
    SheetRecord r = SampleRecord(n);
    r.printed_at = (n <= count / 2 ? "2024-08-20 10:00:00" : "2024-09-20 10:00:00");
    r.received_by = std::string(200, 'x');  // rows of a good size: many pages
    journal.Record(r);
  }
  ASSERT_EQ(journal.Problem(), "");
}

// The fault Forget ends with; fails the test when there is none.
RunFault ForgetFault(SheetJournal& journal, const SheetQuery& query) {
  try {
    const Forgotten forgotten = journal.Forget(query);
    ADD_FAILURE() << "Forget forgot " << forgotten.records << " records";
  } catch (const RunFault& fault) {
    return fault;
  }
  return RunFault("", "");
}

TEST(SqliteJournalForget, TheFileIsMadeSmallerAndTheIdsThatStayAreKept) {
  ScratchDir dir;
  const std::string path = dir.PathOf("journal.db");
  MakeTwoMonths(path, 2000);
  const off_t before = SizeOf(path);
  std::vector<SheetRecord> september;
  {
    SqliteJournal journal(path);
    september = journal.Find({.since = "2024-09-01"});
    ASSERT_EQ(september.size(), 1000u);
    const Forgotten forgotten = journal.Forget({.before = "2024-09-01"});
    EXPECT_EQ(forgotten.records, 1000);
    EXPECT_EQ(forgotten.not_compacted, "");
    EXPECT_EQ(journal.Problem(), "");
  }
  // Closed as the last connection, the log is folded back: the one file
  // holds the records, in about half the room, none of it free.
  EXPECT_EQ(dir.Names(), std::set<std::string>{"journal.db"});
  EXPECT_LT(SizeOf(path), before * 6 / 10) << "from " << before;
  EXPECT_EQ(QuerySql(path, "PRAGMA freelist_count"), "0");
  EXPECT_EQ(QuerySql(path, "PRAGMA quick_check"), "ok");
  EXPECT_EQ(QuerySql(path, "PRAGMA journal_mode"), "wal");
  SqliteJournal next_run(path);
  EXPECT_EQ(next_run.Find({}), september);
  EXPECT_EQ(next_run.Record(SampleRecord(1)), 2001);
}

// A journal of the first layout, as version 2.3.0 wrote it: upgraded by
// the forget (its first write), and the records that stay are as they were.
TEST(SqliteJournalForget, AJournalOfVersion1IsUpgradedFirst) {
  ScratchDir dir;
  const std::string path = dir.PathOf("journal.db");
  WriteFile(path,
            FileBytes(DRILLSMITH_TESTS_DIR "/install/journal-2.3.0/drillsmith-sheets.sqlite"));
  // Its first two records a term earlier.
  ASSERT_EQ(RunSql(path, "UPDATE sheets SET printed_at = '2026-04-01 09:00:00' WHERE id <= 2"), "");
  ASSERT_EQ(QuerySql(path, "PRAGMA user_version"), "1");
  std::vector<SheetRecord> kept;
  {
    SqliteJournal journal(path);
    kept = journal.Find({.since = "2026-09-01"});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(journal.Forget({.before = "2026-09-01"}).records, 2);
  }
  EXPECT_EQ(QuerySql(path, "PRAGMA user_version"), std::to_string(journal_schema::kJournalVersion));
  SqliteJournal journal(path);
  EXPECT_EQ(journal.Find({}), kept);
  EXPECT_EQ(journal.Find({.class_name = ""}), kept);  // a column of layout 2
}

TEST(SqliteJournalForget, AJournalThatIsNotThereIsNotMade) {
  ScratchDir dir;
  for (const char* name : {"journal.db", "missing/journal.db"}) {
    SCOPED_TRACE(name);
    SqliteJournal journal(dir.PathOf(name));
    EXPECT_EQ(journal.Forget({.before = "2999-01-01"}).records, 0);
    EXPECT_EQ(dir.Names(), std::set<std::string>{});
  }
}

TEST(SqliteJournalForget, AJournalThatCannotBeUsedIsLeftAsItIs) {
  const struct {
    const char* what;
    std::function<void(const std::string& path)> make;
    std::string reason;  // follows the journal's name
  } kRefusals[] = {
      {"a text file", [](const std::string& path) { WriteFile(path, "sheet 417: whole add\n"); },
       "is not a sheet journal (file is not a database); it is left as it is"},
      {"a journal of a newer version",
       [](const std::string& path) {
         MakeTwoMonths(path, 20);
         ASSERT_EQ(RunSql(path, "PRAGMA user_version = 99"), "");
       },
       "was written by a newer version of Drillsmith (journal version 99; this one knows "
       "version 2); it is left as it is"},
      {"a journal with a damaged page",
       [](const std::string& path) {
         MakeTwoMonths(path, 300);
         std::string bytes = FileBytes(path);
         ASSERT_GT(bytes.size(), 3u * 4096);
         bytes.replace(4096, 4096, std::string(4096, '\xa5'));
         WriteFile(path, bytes);
       },
       "is damaged"},
      {"another program's database",
       [](const std::string& path) {
         ASSERT_EQ(RunSql(path, "CREATE TABLE marks (pupil TEXT, mark INTEGER)"), "");
       },
       "is not a sheet journal (a database of another kind); it is left as it is"},
  };
  for (const auto& refusal : kRefusals) {
    SCOPED_TRACE(refusal.what);
    ScratchDir dir;
    const std::string path = dir.PathOf("journal.db");
    refusal.make(path);
    const std::string before = FileBytes(path);
    const std::set<std::string> names = dir.Names();
    for (const SheetQuery& query : {SheetQuery{.before = "2999-01-01"},
                                    SheetQuery{.class_name = "4B", .before = "2024-09-01"}}) {
      SqliteJournal journal(path);
      const RunFault fault = ForgetFault(journal, query);
      EXPECT_EQ(fault.name(), kBadFileData);
      EXPECT_TRUE(fault.concerns().starts_with("sheet journal " + path + " " + refusal.reason))
          << fault.concerns();
    }
    EXPECT_TRUE(FileBytes(path) == before) << "the file was altered";
    EXPECT_EQ(dir.Names(), names) << "companions were made";
  }
}

// Another program holds the write lock past the waiting time: nothing is
// forgotten, and a forget once the lock has gone takes the records.
TEST(SqliteJournalForget, ALockedJournalKeepsEveryRecord) {
  ScratchDir dir;
  const std::string path = dir.PathOf("journal.db");
  MakeTwoMonths(path, 10);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    SqliteJournal journal(path, milliseconds(200));
    const RunFault fault = ForgetFault(journal, {.before = "2024-09-01"});
    EXPECT_EQ(fault.name(), kFileAccessError);
    EXPECT_EQ(fault.concerns(),
              "sheet journal " + path + " is locked by another program (waited 200 ms)");
  }
  ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(holder);
  EXPECT_EQ(QuerySql(path, "SELECT count(*) FROM sheets"), "10");
  SqliteJournal journal(path, milliseconds(200));
  EXPECT_EQ(journal.Forget({.before = "2024-09-01"}).records, 5);
}

// A listing still reading the journal does not keep the records from
// going, nor the file from being made smaller: the log is folded back when
// the listing closes it.
TEST(SqliteJournalForget, AListingReadingMeanwhileSeesTheRecordsItStartedWith) {
  ScratchDir dir;
  const std::string path = dir.PathOf("journal.db");
  MakeTwoMonths(path, 400);
  const off_t before = SizeOf(path);
  {
    SqliteJournal listing(path);
    size_t listed = 0;
    listing.Each({}, [&](const SheetRecord&) {
      // Halfway through the listing another run forgets August.
      if (++listed == 200) {
        SqliteJournal forgetting(path, milliseconds(2000));
        const Forgotten forgotten = forgetting.Forget({.before = "2024-09-01"});
        EXPECT_EQ(forgotten.records, 200);
        EXPECT_EQ(forgotten.not_compacted, "");
      }
    });
    EXPECT_EQ(listed, 400u) << "the listing lost records it had begun with";
    EXPECT_EQ(listing.Find({}).size(), 200u);
  }
  EXPECT_EQ(dir.Names(), std::set<std::string>{"journal.db"});
  EXPECT_LT(SizeOf(path), before * 6 / 10) << "from " << before;
}

}  // namespace
}  // namespace drillsmith
