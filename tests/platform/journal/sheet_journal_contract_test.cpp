// SPDX-License-Identifier: MIT
// What every sheet journal does, run on the SQLite journal and on the
// in-memory one the other tests use, so that the stand-in behaves as the
// real one: every field comes back as recorded, ids are given in order,
// filters combine, newest first.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/journal/journal_scratch.h"
#include "platform/journal/sqlite_journal.h"
#include "support/memory_journal.h"

namespace drillsmith {

void PrintTo(const SheetRecord& r, std::ostream* out) {
  *out << "{id " << r.id << ", " << r.printed_at << ", #" << r.sheet_number << " " << r.spec.kind
       << " " << r.spec.operation << " \"" << r.parameters << "\" " << r.spec.count << ", seed "
       << r.spec.seed << ", " << r.origin << ", reprint_of "
       << (r.reprint_of ? std::to_string(*r.reprint_of) : "none") << ", " << r.destination << " "
       << r.received_by << ", finished " << r.finished << ", " << r.version << ", rules \""
       << r.rules << "\", layout \"" << r.layout << "\", class \"" << r.class_name << "\", set "
       << r.set_id << ", keys " << r.keys_received_by << "}";
}

namespace {

using namespace std::string_literals;
using testing::MemoryJournal;
using testing::SampleRecord;
using testing::ScratchDir;

struct MemoryMaker {
  std::unique_ptr<SheetJournal> Make() { return std::make_unique<MemoryJournal>(); }
};

// Each journal made is a file of its own.
struct SqliteMaker {
  ScratchDir dir;
  int made = 0;
  std::unique_ptr<SheetJournal> Make() {
    return std::make_unique<SqliteJournal>(dir.PathOf("journal-" + std::to_string(++made) + ".db"));
  }
};

template <typename Maker>
class SheetJournalContract : public ::testing::Test {
 protected:
  Maker maker_;
};

using Journals = ::testing::Types<MemoryMaker, SqliteMaker>;
TYPED_TEST_SUITE(SheetJournalContract, Journals);

std::vector<int64_t> IdsOf(const std::vector<SheetRecord>& records) {
  std::vector<int64_t> ids;
  for (const SheetRecord& r : records) ids.push_back(r.id);
  return ids;
}

TYPED_TEST(SheetJournalContract, GivesBackEveryFieldAsRecorded) {
  auto journal = this->maker_.Make();
  SheetRecord plain = SampleRecord(7);
  plain.id = 555;  // ignored: the journal gives the id
  SheetRecord odd;
  odd.printed_at = "2024-12-31 23:59:59";
  odd.sheet_number = 0;
  odd.spec.kind = "fraction";
  odd.spec.operation = Operation::kDivide;
  odd.parameters = "max 50/50";
  odd.spec.parameters.max_denominator = 50;
  odd.spec.parameters.max_numerator = 50;
  odd.spec.count = 99;
  odd.spec.seed = kSeedCount - 1;  // the largest seed
  odd.origin = "reprint";
  odd.reprint_of = 1;
  odd.destination = "queue";
  // Quotes, a comma, a line end, a NUL, accented letters and SQL as text.
  odd.received_by = "classroom-17 \"Salle d'étude\", x\n\0y'); DROP TABLE sheets; --"s;
  odd.finished = false;
  odd.version = "2.3.0";
  odd.sheet_sha256 = std::string(64, 'f');
  odd.key_sha256 = "";
  odd.rules = "no-carry table 7,8";
  odd.layout = "pupil large";
  odd.class_name = "4B \"Les Érables\"; DROP TABLE sheets";
  odd.set_id = 1;  // in the set the plain record began
  odd.keys_received_by = "sheet-7-whole-addition-keys.pdf";

  EXPECT_EQ(journal->Record(plain), 1);
  EXPECT_EQ(journal->Record(odd), 2);
  EXPECT_EQ(journal->Problem(), "");

  SheetRecord want_plain = plain;
  want_plain.id = 1;
  want_plain.set_id = 1;  // the first of its set: its own id names it
  SheetRecord want_odd = odd;
  want_odd.id = 2;
  const std::vector<SheetRecord> want = {want_odd, want_plain};
  EXPECT_EQ(journal->Find({}), want);
  // A third record after the odd one still goes in: nothing was run as SQL.
  journal->Record(SampleRecord(8));
  EXPECT_EQ(IdsOf(journal->Find({})), (std::vector<int64_t>{3, 2, 1}));
}

TYPED_TEST(SheetJournalContract, AFreshJournalFindsNothing) {
  auto journal = this->maker_.Make();
  EXPECT_TRUE(journal->Find({}).empty());
  EXPECT_EQ(journal->Problem(), "");
}

TYPED_TEST(SheetJournalContract, FiltersCombineAndTheLastRecordedComesFirst) {
  auto journal = this->maker_.Make();
  struct Printed {
    const char* at;
    int number;
    const char* kind;
    Operation operation;
    const char* class_name;
    int64_t set_id;  // 0: a set's first sheet
  };
  // Record 5 was printed before the others (a clock set back) but recorded
  // last: it is the newest. Records 2 and 3 are the set that record 2
  // began.
  const Operation add = Operation::kAdd, divide = Operation::kDivide;
  const Printed kPrinted[] = {
      {"2024-09-01 08:00:00", 417, "whole", add, "", 0},
      {"2024-09-02 09:00:00", 12, "fraction", divide, "4B", 0},
      {"2024-09-02 23:59:59", 417, "decimal", divide, "4B", 2},
      {"2024-09-03 00:00:00", 417, "whole", divide, "5A", 0},
      {"2024-08-31 10:00:00", 5, "whole", add, "", 0},
      {"2024-09-04 07:30:00", 0, "integer", add, "5A", 0},
  };
  for (const Printed& p : kPrinted) {
    SheetRecord r = SampleRecord(p.number);
    r.printed_at = p.at;
    r.sheet_number = p.number;
    r.spec.kind = p.kind;
    r.spec.operation = p.operation;
    r.class_name = p.class_name;
    r.set_id = p.set_id;
    journal->Record(r);
  }
  ASSERT_EQ(journal->Problem(), "");

  const auto query = [](std::optional<int> number, std::optional<std::string> since,
                        std::optional<std::string> kind, std::optional<int64_t> id) {
    return SheetQuery{.number = number, .since = since, .kind = kind, .id = id};
  };
  const struct {
    const char* what;
    SheetQuery query;
    std::vector<int64_t> ids;
  } kCases[] = {
      {"everything", {}, {6, 5, 4, 3, 2, 1}},
      {"one number", query(417, {}, {}, {}), {4, 3, 1}},
      {"number 0 is a number", query(0, {}, {}, {}), {6}},
      {"since a day, the whole day", query({}, "2024-09-02", {}, {}), {6, 4, 3, 2}},
      {"since the last day", query({}, "2024-09-04", {}, {}), {6}},
      {"since after every sheet", query({}, "2024-09-05", {}, {}), {}},
      {"one kind", query({}, {}, "whole", {}), {5, 4, 1}},
      {"number and kind", query(417, {}, "whole", {}), {4, 1}},
      {"number, day and kind", query(417, "2024-09-02", "whole", {}), {4}},
      {"a number never printed", query(999, {}, {}, {}), {}},
      {"one id", query({}, {}, {}, 3), {3}},
      {"an id and a filter it fails", query(12, {}, {}, 3), {}},
      {"an id never given", query({}, {}, {}, 99), {}},
      {"until a day, the whole day", {.until = "2024-09-02"}, {5, 3, 2, 1}},
      {"until before every sheet", {.until = "2024-08-30"}, {}},
      {"one day, from since to until", {.since = "2024-09-02", .until = "2024-09-02"}, {3, 2}},
      {"one operation", {.operation = "divide"}, {4, 3, 2}},
      {"an operation and a kind", {.kind = "whole", .operation = "divide"}, {4}},
      {"one class", {.class_name = "4B"}, {3, 2}},
      {"no class named", {.class_name = ""}, {5, 1}},
      {"a set of two", {.set = 2}, {3, 2}},
      {"a set of one", {.set = 4}, {4}},
      {"a record in a set is not a set", {.set = 3}, {}},
      {"a set and a number", {.number = 417, .set = 2}, {3}},
      {"before a day, none of that day", {.before = "2024-09-02"}, {5, 1}},
      {"before the first day", {.before = "2024-08-31"}, {}},
      {"before a day, of one class", {.class_name = "4B", .before = "2024-09-03"}, {3, 2}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IdsOf(journal->Find(c.query)), c.ids) << c.what;
  }
}

TYPED_TEST(SheetJournalContract, TellsWhenEachNumberWasLastPrinted) {
  auto journal = this->maker_.Make();
  const struct {
    const char* at;
    int number;
  } kPrinted[] = {
      {"2024-08-30 09:00:00", 5},    // 1: before the day asked for
      {"2024-09-02 08:00:00", 417},  // 2
      {"2024-09-03 10:00:00", 417},  // 3: the newest of 417
      {"2024-09-02 08:00:00", 12},   // 4
      {"2024-09-02 08:00:00", 12},   // 5: the same second, recorded later
      {"2024-09-01 23:59:59", 5},    // 6: the day before
  };
  for (const auto& p : kPrinted) {
    SheetRecord r = SampleRecord(p.number);
    r.printed_at = p.at;
    r.sheet_number = p.number;
    journal->Record(r);
  }
  const std::vector<std::pair<int, LastPrint>> want = {
      {12, {"2024-09-02 08:00:00", 5}},
      {417, {"2024-09-03 10:00:00", 3}},
  };
  EXPECT_EQ(journal->LastPrinted("2024-09-02"), want);
  EXPECT_EQ(journal->LastPrinted("2024-09-04"), (std::vector<std::pair<int, LastPrint>>{}));
  EXPECT_EQ(journal->LastPrinted("2024-08-01").size(), 3u);
}

// Forget takes out what Find gives for the same query, whole, and nothing
// else: the records that stay come back as they were, ids and checksums
// included, and the next record's id is above theirs.
TYPED_TEST(SheetJournalContract, ForgetTakesOutWhatFindGivesAndKeepsTheRest) {
  struct Printed {
    const char* at;
    const char* class_name;
  };
  // Record 5 was printed before the others (a clock set back) but recorded
  // after them; record 6 is the newest.
  const Printed kPrinted[] = {
      {"2024-08-30 08:00:00", ""},   {"2024-08-31 23:59:59", "4B"}, {"2024-09-01 00:00:00", "4B"},
      {"2024-09-01 10:00:00", "5A"}, {"2024-08-15 10:00:00", "5A"}, {"2024-09-03 07:00:00", "4B"},
  };
  const struct {
    const char* what;
    SheetQuery query;
    std::vector<int64_t> kept;
  } kCases[] = {
      {"before a day: that day's records stay", {.before = "2024-09-01"}, {6, 4, 3}},
      {"of one class", {.class_name = "4B", .before = "2024-09-01"}, {6, 5, 4, 3, 1}},
      {"a clock set back", {.class_name = "5A", .before = "2024-09-01"}, {6, 4, 3, 2, 1}},
      {"the records made for no class",
       {.class_name = "", .before = "2024-09-02"},
       {6, 5, 4, 3, 2}},
      {"the newest among them", {.class_name = "4B", .before = "2024-09-04"}, {5, 4, 1}},
      {"a class never named", {.class_name = "9Z", .before = "2024-09-04"}, {6, 5, 4, 3, 2, 1}},
      {"before every record", {.before = "2024-08-01"}, {6, 5, 4, 3, 2, 1}},
      {"every record", {.before = "2024-09-04"}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    auto journal = this->maker_.Make();
    for (int n = 0; n < static_cast<int>(std::size(kPrinted)); ++n) {
      SheetRecord r = SampleRecord(n + 1);
      r.printed_at = kPrinted[n].at;
      r.class_name = kPrinted[n].class_name;
      r.key_sha256 = std::string(64, static_cast<char>('0' + n));
      journal->Record(r);
    }
    ASSERT_EQ(journal->Problem(), "");
    const std::vector<SheetRecord> all = journal->Find({});
    const size_t picked = journal->Find(c.query).size();

    const Forgotten forgotten = journal->Forget(c.query);
    EXPECT_EQ(forgotten.records, static_cast<int64_t>(all.size() - c.kept.size()));
    EXPECT_EQ(static_cast<size_t>(forgotten.records), picked) << "not what Find gave";
    EXPECT_EQ(forgotten.not_compacted, "");
    std::vector<SheetRecord> kept;
    for (const SheetRecord& r : all) {
      if (std::count(c.kept.begin(), c.kept.end(), r.id) > 0) kept.push_back(r);
    }
    EXPECT_EQ(journal->Find({}), kept);
    EXPECT_TRUE(journal->Find(c.query).empty());
    // Forgetting again finds nothing more.
    EXPECT_EQ(journal->Forget(c.query).records, 0);

    const int64_t next = journal->Record(SampleRecord(7));
    EXPECT_GT(next, kept.empty() ? 0 : kept.front().id);
    EXPECT_EQ(IdsOf(journal->Find({.id = next})), std::vector<int64_t>{next});
  }
}

TYPED_TEST(SheetJournalContract, AFreshJournalHasNothingToForget) {
  auto journal = this->maker_.Make();
  EXPECT_EQ(journal->Forget({.before = "2999-01-01"}).records, 0);
  EXPECT_TRUE(journal->Find({}).empty());
}

// A listing sizes its columns by the longest values, of every record or of
// those a filter keeps, whether the journal keeps them or measures them.
TYPED_TEST(SheetJournalContract, TellsTheLongestValuesOfTheListedColumns) {
  auto journal = this->maker_.Make();
  SheetRecord plain = SampleRecord(7);
  plain.class_name = "5A";
  SheetRecord long_one = SampleRecord(417);
  long_one.spec.kind = "fraction";
  long_one.parameters = "max 20/15 and some";
  long_one.rules = "exact-digits no-trivial";
  long_one.class_name = "Année 4 «Érables»";  // 17 characters, more bytes
  long_one.spec.operation = Operation::kMultiply;
  journal->Record(plain);
  journal->Record(long_one);
  journal->Record(plain);
  const auto lengths = [](const ListedLengths& l) {
    return std::vector<size_t>{l.id,         l.printed_at, l.kind,      l.operation,
                               l.parameters, l.rules,      l.class_name};
  };
  const std::vector<size_t> all = {1, 19, 8, 8, 18, 23, 17};
  EXPECT_EQ(lengths(journal->Longest({})), all);
  EXPECT_EQ(lengths(journal->Longest({.number = 7})),
            (std::vector<size_t>{1, 19, plain.spec.kind.size(), 3, plain.parameters.size(), 0, 2}));
  EXPECT_EQ(lengths(journal->Longest({.number = 999})), (std::vector<size_t>(7, 0)));
  // Once the long record is forgotten, the columns are as short as the rest.
  journal->Forget({.class_name = "Année 4 «Érables»"});
  EXPECT_EQ(lengths(journal->Longest({})), lengths(journal->Longest({.number = 7})));
}

}  // namespace
}  // namespace drillsmith
