// SPDX-License-Identifier: MIT
// Records changed by hand, read back: every stored value is read as its
// full 64-bit type and checked for its type and range, so that an edit
// never wraps into another sheet's value; such a record is listed with
// what is wrong, and never made again.
#include <gtest/gtest.h>

#include <string>

#include "platform/journal/journal_scratch.h"
#include "platform/journal/sqlite_journal.h"

namespace drillsmith {
namespace {

using testing::RunSql;
using testing::SampleRecord;
using testing::ScratchDir;

TEST(EditedRecords, AreReadAsTheyAreStoredAndKnownForWhatIsWrong) {
  const struct {
    const char* edit;   // SET clause
    const char* fault;  // what the fault says, "" for none
  } kCases[] = {
      {"sheet_number = sheet_number", ""},
      {"seed = seed + 4294967296",
       "seed is not a whole number from 0 to 1202241535 (it holds 4294968297)"},
      {"seed = 100.7", "seed is not a whole number from 0 to 1202241535 (it holds 100.7)"},
      {"problem_count = 15.9", "problem_count is not a whole number"},
      {"problem_count = 2147483648",
       "problem_count is not a whole number from 0 to 1000000 (it holds 2147483648)"},
      {"max_denominator = '30abc'", "max_denominator is not a whole number"},
      {"first_digits = first_digits + 4294967296", "first_digits is not a whole number"},
      {"places = -1", "places is not a whole number"},
      {"sheet_number = 1000", "sheet_number is not a whole number from 0 to 999"},
      {"operation = 'addition'",
       "operation is not add, subtract, multiply or divide (it holds addition)"},
      {"id = -7", "id is not a whole number"},
      {"reprint_of = id", "reprint_of names the record itself"},
      {"finished = 2", "finished is not a whole number from 0 to 1"},
  };
  for (const auto& c : kCases) {
    ScratchDir dir;
    const std::string path = dir.PathOf("journal.sqlite");
    {
      SqliteJournal journal(path);
      journal.Record(SampleRecord(1));
      ASSERT_EQ(journal.Problem(), "");
    }
    ASSERT_EQ(RunSql(path, std::string("UPDATE sheets SET ") + c.edit), "") << c.edit;
    SqliteJournal journal(path);
    const std::vector<SheetRecord> records = journal.Find({});
    ASSERT_EQ(records.size(), 1u) << c.edit;
    if (*c.fault == '\0') {
      EXPECT_EQ(records[0].fault, "") << c.edit;
    } else {
      EXPECT_EQ(records[0].fault.rfind(c.fault, 0), 0u) << c.edit << ": " << records[0].fault;
    }
  }
}

}  // namespace
}  // namespace drillsmith

namespace drillsmith {
namespace {

// Made ready before a run's first sheet: a journal that is there is opened
// and checked then; one that is not is made by the first record only.
TEST(PreparedJournal, MakesNoFileAndOpensOneThatIsThere) {
  ScratchDir dir;
  const std::string path = dir.PathOf("journal.sqlite");
  {
    SqliteJournal journal(path);
    journal.Prepare();
    EXPECT_TRUE(dir.Names().empty()) << "a journal made with no record in it";
    journal.Record(SampleRecord(1));
    EXPECT_EQ(journal.Problem(), "");
  }
  testing::WriteFile(dir.PathOf("other.sqlite"),
                     "not a database at all, but long enough to be read");
  SqliteJournal other(dir.PathOf("other.sqlite"));
  other.Prepare();
  other.Record(SampleRecord(2));
  EXPECT_NE(other.Problem().find("not a sheet journal"), std::string::npos) << other.Problem();
}

}  // namespace
}  // namespace drillsmith
