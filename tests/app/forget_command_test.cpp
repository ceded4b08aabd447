// SPDX-License-Identifier: MIT
// `drillsmith forget`: its options, which records go (with and without
// --class, and none with --dry-run) and what it says of them.
#include "app/forget_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/sheets_listing.h"
#include "runtime/fault.h"
#include "support/memory_journal.h"

namespace drillsmith {
namespace {

using testing::MemoryJournal;

// Runs argument lists through the parser and then against an in-memory journal, comparing the
// messages and the ids that remain with exact expected values. Most tests loop over a table of
// cases, with SCOPED_TRACE naming the arguments of a case that fails. The fixture's Forget helper
// joins the two steps: it collects the text given to the callback and passes back the line for
// standard error separately. This name goes into the messages, so the expected texts must change
// along with it.
constexpr char kName[] = "sheet journal drillsmith-sheets.sqlite in directory /home/teacher";

// The cases cover a value given after a space or an equals sign, options in different orders, the
// shortened --bef and a class name with a letter outside ASCII. 2024-02-29 is accepted because
// 2024 is a leap year; the refusals below include 2025-02-29.
TEST(ForgetArguments, TakeADayAClassAndADryRun) {
  const struct {
    std::vector<std::string> args;
    std::optional<std::string> before;
    // An empty optional means that no class was given, so the query is not limited to one.
    std::optional<std::string> class_name;
    bool dry_run;
  } kCases[] = {
      {{"--before", "2026-09-01"}, "2026-09-01", {}, false},
      {{"--before=2024-02-29", "--dry-run"}, "2024-02-29", {}, true},
      {{"--dry-run", "--class", "4B", "--before", "2026-09-01"}, "2026-09-01", "4B", true},
      {{"--class=Les Érables", "--bef", "2026-09-01"}, "2026-09-01", "Les Érables", false},
      // The last of an option given twice counts.
      {{"--before", "2025-01-01", "--before", "2026-09-01"}, "2026-09-01", {}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ForgetArgs parsed = ParseForgetArguments(c.args);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.query.before, c.before);
    EXPECT_EQ(parsed.query.class_name, c.class_name);
    EXPECT_EQ(parsed.dry_run, c.dry_run);
    // Nothing but the day and the class picks records.
    SheetQuery only = parsed.query;
    only.before.reset();
    only.class_name.reset();
    EXPECT_EQ(only.number, std::nullopt);
    EXPECT_EQ(only.since, std::nullopt);
    EXPECT_EQ(only.until, std::nullopt);
    EXPECT_EQ(only.kind, std::nullopt);
    EXPECT_EQ(only.id, std::nullopt);
  }
  // Checks the help flag alone, and says nothing of the error for a missing --before.
  EXPECT_TRUE(ParseForgetArguments({"--help"}).help);
}

// The messages tell apart a missing option, a missing value, a value of the wrong shape and a day
// that does not exist: 2026-9-1 fails on its shape, 2026-02-30 on the calendar. In "--before
// --dry-run" the second word is not taken as the date. An empty class name is refused, not read as
// a choice of the records without a class.
TEST(ForgetArguments, RefuseWhatPicksNoDayOrNoClass) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } kCases[] = {
      {{}, "--before YYYY-MM-DD is needed: the records printed before that day are forgotten"},
      {{"--dry-run"},
       "--before YYYY-MM-DD is needed: the records printed before that day are forgotten"},
      {{"--class", "4B"},
       "--before YYYY-MM-DD is needed: the records printed before that day are forgotten"},
      {{"--before"}, "--before needs a value: a date written YYYY-MM-DD"},
      {{"--before", "--dry-run"}, "--before needs a value: a date written YYYY-MM-DD"},
      {{"--before", "2026-02-30"}, "--before must be a real calendar date (got 2026-02-30)"},
      {{"--before", "2025-02-29"}, "--before must be a real calendar date (got 2025-02-29)"},
      {{"--before", "2026-13-01"}, "--before must be a real calendar date (got 2026-13-01)"},
      {{"--before", "26-09-01"},
       "--before must be a date written YYYY-MM-DD, e.g. 2024-09-02 (got \"26-09-01\")"},
      {{"--before", "2026-9-1"},
       "--before must be a date written YYYY-MM-DD, e.g. 2024-09-02 (got \"2026-9-1\")"},
      {{"--before", "today"},
       "--before must be a date written YYYY-MM-DD, e.g. 2024-09-02 (got \"today\")"},
      {{"--before", "2026-09-01 00:00:00"},
       "--before must be a date written YYYY-MM-DD, e.g. 2024-09-02 (got \"2026-09-01 "
       "00:00:00\")"},
      {{"--before", "2026-09-01", "--class"}, "--class needs a value: the name of a class"},
      {{"--before", "2026-09-01", "--class", ""}, "--class needs the name of a class (got \"\")"},
      {{"--before", "2026-09-01", "2026"}, "unexpected argument \"2026\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(ParseForgetArguments(c.args).error, c.error);
  }
  // The reader's own words for an option it does not know.
  EXPECT_NE(ParseForgetArguments({"--before", "2026-09-01", "--number", "4"}).error, "");
}

// The cases sit on both sides of the first comma, 999 and 1000, and reach a second one at 1234567.
// 100000 has two full groups of three digits, where a comma must not appear in front.
TEST(CountText, PutsACommaBetweenEachThreeDigits) {
  const struct {
    int64_t count;
    const char* text;
  } kCases[] = {{0, "0"},        {7, "7"},          {999, "999"},        {1000, "1,000"},
                {1234, "1,234"}, {50000, "50,000"}, {100000, "100,000"}, {1234567, "1,234,567"}};
  for (const auto& c : kCases) EXPECT_EQ(CountText(c.count), c.text);
}

// A term of records: August's and September's, of classes 4B and 5A and
// of none; record 5 was printed in June but recorded after the others.
class ForgetRecordsTest : public ::testing::Test {
 protected:
  // The filling is a method of its own because a test that deletes records calls it again for each
  // case.
  void SetUp() override { Fill(); }

  // The journal holds the term's records, and nothing else.
  void Fill() {
    // Starting from a new journal makes the ids begin at 1 again, which the expected id lists
    // depend on.
    journal_ = MemoryJournal();
    // Ids follow this order, 1 to 6. Ids 3 and 4 lie one second apart around midnight: 23:59:59 on
    // 31 August is before 2026-09-01 and goes, 00:00:00 on 1 September is not and stays. Id 5 has
    // the earliest time but a late id, so choosing by id instead of by time would show.
    const struct {
      const char* at;
      const char* class_name;
    } kPrinted[] = {
        {"2026-08-28 09:00:00", "4B"}, {"2026-08-31 15:30:00", "5A"}, {"2026-08-31 23:59:59", ""},
        {"2026-09-01 00:00:00", "4B"}, {"2026-06-15 10:00:00", "4B"}, {"2026-09-02 08:00:00", "5A"},
    };
    for (const auto& p : kPrinted) {
      SheetRecord r;
      r.printed_at = p.at;
      // The size is read before the record is added, so the sheet numbers run from 400 to 405.
      r.sheet_number = 400 + static_cast<int>(journal_.records().size());
      r.spec.kind = "whole";
      r.parameters = "digits 3 2";
      r.spec.count = 24;
      r.destination = "pdf";
      r.received_by = "sheet.pdf";
      r.finished = true;
      r.class_name = p.class_name;
      journal_.Record(r);
    }
  }

  // What forget with `args` says, and the line for standard error.
  std::string Forget(const std::vector<std::string>& args, std::string* warning = nullptr,
                     bool there = true) {
    const ForgetArgs parsed = ParseForgetArguments(args);
    // An EXPECT does not stop the run, so arguments with a mistake in them mark the test as failed
    // and still reach ForgetRecords.
    EXPECT_EQ(parsed.error, "");
    std::string said;
    // The callback appends, so output given in several pieces, such as a table and then a line, is
    // compared as one string.
    const std::string line = ForgetRecords(parsed, journal_, kName, there,
                                           [&](const std::string& text) { said += text; });
    // The warning is optional; a test that passes no pointer does not check it.
    if (warning != nullptr) *warning = line;
    return said;
  }

  // Lists the ids in the order the journal holds its records, so a comparison checks that order as
  // well as which ones are left.
  std::vector<int64_t> Ids() const {
    std::vector<int64_t> ids;
    for (const SheetRecord& r : journal_.records()) ids.push_back(r.id);
    return ids;
  }

  MemoryJournal journal_;
};

// The day itself is not included: --before 2026-06-15 leaves id 5, printed at 10:00 that day,
// while 2026-07-01 takes it. --before 2026-09-01 takes ids 1, 2, 3 and 5; adding class 4B narrows
// that to 1 and 5. The texts also fix "1 record" against "2 records", and the separate wording
// when nothing matches.
TEST_F(ForgetRecordsTest, TakesOutWhatTheDayAndTheClassPick) {
  const struct {
    std::vector<std::string> args;
    std::vector<int64_t> kept;  // oldest first
    const char* said;
  } kCases[] = {
      {{"--before", "2026-09-01"},
       {4, 6},
       "Forgot 4 records printed before 2026-09-01 from sheet journal drillsmith-sheets.sqlite in "
       "directory /home/teacher.\n"},
      {{"--before", "2026-09-01", "--class", "4B"},
       {2, 3, 4, 6},
       "Forgot 2 records of class \"4B\" printed before 2026-09-01 from sheet journal "
       "drillsmith-sheets.sqlite in directory /home/teacher.\n"},
      {{"--before", "2026-09-01", "--class", "5A"},
       {1, 3, 4, 5, 6},
       "Forgot 1 record of class \"5A\" printed before 2026-09-01 from sheet journal "
       "drillsmith-sheets.sqlite in directory /home/teacher.\n"},
      {{"--before", "2026-07-01"},
       {1, 2, 3, 4, 6},
       "Forgot 1 record printed before 2026-07-01 from sheet journal drillsmith-sheets.sqlite in "
       "directory /home/teacher.\n"},
      {{"--before", "2026-06-15"},
       {1, 2, 3, 4, 5, 6},
       "Nothing to forget: sheet journal drillsmith-sheets.sqlite in directory /home/teacher holds "
       "no records printed before 2026-06-15.\n"},
      {{"--before", "2027-01-01", "--class", "6C"},
       {1, 2, 3, 4, 5, 6},
       "Nothing to forget: sheet journal drillsmith-sheets.sqlite in directory /home/teacher holds "
       "no records of class \"6C\" printed before 2027-01-01.\n"},
      {{"--before", "2027-01-01"},
       {},
       "Forgot 6 records printed before 2027-01-01 from sheet journal drillsmith-sheets.sqlite in "
       "directory /home/teacher.\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Fill();  // a journal of its own: ids 1 to 6 again
    std::string warning;
    EXPECT_EQ(Forget(c.args, &warning), c.said);
    // A forget that went through completely has no line for standard error.
    EXPECT_EQ(warning, "");
    EXPECT_EQ(Ids(), c.kept);
  }
}

// --dry-run lists what would go as `drillsmith sheets` does, counts it and
// names its ids, and takes nothing out.
TEST_F(ForgetRecordsTest, ADryRunListsAndCountsButTakesNothingOut) {
  // The empty query sets no condition, so this holds the six records of the fixture, in the order
  // Find gives them.
  const std::vector<SheetRecord> all = journal_.Find({});
  // The ids only select records; the rows keep the order of `all`. Writing a case's ids in another
  // order would not change the expected table.
  const auto listed = [&](std::vector<int64_t> ids) {
    std::vector<SheetRecord> records;
    for (const SheetRecord& r : all) {
      if (std::count(ids.begin(), ids.end(), r.id) > 0) records.push_back(r);
    }
    return SheetsTable(records);
  };
  const struct {
    std::vector<std::string> args;
    std::vector<int64_t> listed;  // newest first
    // The ids in the text are the lowest and the highest picked, not an unbroken run: "ids 1 to 5"
    // stands for 1, 2, 3 and 5 in the first case and for just 1 and 5 in the second. A single
    // record is written "id 5".
    std::string last_line;
  } kCases[] = {
      {{"--before", "2026-09-01"},
       {5, 3, 2, 1},
       "Would forget 4 records printed before 2026-09-01 (ids 1 to 5) from sheet journal "
       "drillsmith-sheets.sqlite in directory /home/teacher (--dry-run: nothing was changed).\n"},
      {{"--before", "2026-09-01", "--class", "4B"},
       {5, 1},
       "Would forget 2 records of class \"4B\" printed before 2026-09-01 (ids 1 to 5) from sheet "
       "journal drillsmith-sheets.sqlite in directory /home/teacher (--dry-run: nothing was "
       "changed).\n"},
      {{"--before", "2026-09-03", "--class", "5A"},
       {6, 2},
       "Would forget 2 records of class \"5A\" printed before 2026-09-03 (ids 2 to 6) from sheet "
       "journal drillsmith-sheets.sqlite in directory /home/teacher (--dry-run: nothing was "
       "changed).\n"},
      {{"--before", "2026-07-01"},
       {5},
       "Would forget 1 record printed before 2026-07-01 (id 5) from sheet journal "
       "drillsmith-sheets.sqlite in directory /home/teacher (--dry-run: nothing was changed).\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.push_back("--dry-run");
    EXPECT_EQ(Forget(args), listed(c.listed) + c.last_line);
    // Since a dry run takes nothing out, the cases share one journal without filling it again. The
    // parentheses around the vector keep the commas in its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Ids(), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
  }
  // Nothing to list: no table, only the line.
  EXPECT_EQ(Forget({"--before", "2026-01-01", "--dry-run"}),
            "Nothing to forget: sheet journal drillsmith-sheets.sqlite in directory /home/teacher "
            "holds no records printed before 2026-01-01.\n");
}

// The journal object still holds six records that 2027-01-01 would pick, so the message has to
// come from `there` being false and not from an empty search. The final count shows that neither
// run touched them.
TEST_F(ForgetRecordsTest, AJournalThatIsNotThereHasNothingToForget) {
  for (const bool dry_run : {false, true}) {
    std::vector<std::string> args = {"--before", "2027-01-01"};
    if (dry_run) args.push_back("--dry-run");
    EXPECT_EQ(Forget(args, nullptr, /*there=*/false),
              "Nothing to forget: there is no sheet journal drillsmith-sheets.sqlite in directory "
              "/home/teacher.\n");
  }
  EXPECT_EQ(Ids().size(), 6u);
}

TEST_F(ForgetRecordsTest, AJournalThatCannotBeReadEndsTheRunAsItSays) {
  // Makes reading the journal fail, for the dry run as well as the real one, since both must look
  // records up.
  journal_.FailReads(RunFault(kBadFileData, std::string(kName) + " is damaged"));
  for (const bool dry_run : {false, true}) {
    std::vector<std::string> args = {"--before", "2027-01-01"};
    if (dry_run) args.push_back("--dry-run");
    std::string said;
    try {
      said = Forget(args);
      // Reached only if Forget returns normally; without it, a run that raised no fault would pass
      // unnoticed.
      ADD_FAILURE() << "no fault";
    } catch (const RunFault& fault) {
      // Compares the name of the fault, not its wording.
      EXPECT_EQ(fault.name(), kBadFileData);
    }
    EXPECT_EQ(said, "");
  }
}

// A journal that took the records out but could not give their room back
// (a full disk for VACUUM's copy): the records are gone, and one line says
// the file is as large as it was.
TEST(ForgetRecords, AFileThatWasNotMadeSmallerIsSaid) {
  // Lets the real in-memory Forget remove the records first and then changes just the result, so
  // the test sees a deletion that worked along with a complaint about the file.
  class NoRoom : public MemoryJournal {
   public:
    Forgotten Forget(const SheetQuery& query) override {
      Forgotten forgotten = MemoryJournal::Forget(query);
      // Starts with a verb because it is placed straight after the journal's name in the warning,
      // followed by ": the file was not made smaller".
      forgotten.not_compacted = "is on a full disk: Out of paper (No space left on device)";
      return forgotten;
    }
  } journal;
  // The day is the one field the query looks at here, so the others keep their defaults.
  SheetRecord r;
  r.printed_at = "2026-08-28 09:00:00";
  journal.Record(r);
  std::string said;
  const std::string warning =
      ForgetRecords(ParseForgetArguments({"--before", "2026-09-01"}), journal, kName, true,
                    [&](const std::string& text) { said += text; });
  // The usual success text is still expected, because the record is gone; the trouble with the
  // file appears only in the returned line.
  EXPECT_EQ(said,
            "Forgot 1 record printed before 2026-09-01 from sheet journal "
            "drillsmith-sheets.sqlite in directory /home/teacher.\n");
  EXPECT_EQ(warning,
            "sheet journal drillsmith-sheets.sqlite in directory /home/teacher is on a full disk: "
            "Out of paper (No space left on device): the file was not made smaller (the next "
            "forget tries again)");
  // Confirms that the warning does not mean the record was kept.
  EXPECT_TRUE(journal.records().empty());
}

}  // namespace
}  // namespace drillsmith
