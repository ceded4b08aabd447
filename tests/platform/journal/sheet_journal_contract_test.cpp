// SPDX-License-Identifier: MIT
// What every sheet journal does, run on the SQLite journal and on the
// in-memory one the other tests use, so that the stand-in behaves as the
// real one: every field comes back as recorded, ids are given in order,
// filters combine, newest first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/journal/journal_scratch.h"
#include "platform/journal/sqlite_journal.h"
#include "support/memory_journal.h"

namespace drillsmith {

void PrintTo(const SheetRecord& r, std::ostream* out) {
  *out << "{id " << r.id << ", " << r.printed_at << ", #" << r.sheet_number << " " << r.spec.kind << " "
       << r.spec.operation << " \"" << r.parameters << "\" " << r.spec.count << ", seed " << r.spec.seed
       << ", " << r.origin << ", reprint_of "
       << (r.reprint_of ? std::to_string(*r.reprint_of) : "none") << ", " << r.destination << " "
       << r.received_by << ", finished " << r.finished << ", " << r.version << "}";
}

namespace {

using namespace std::string_literals;
using testing::MemoryJournal;
using testing::SampleRecord;
using testing::ScratchDir;

struct MemoryMaker {
  std::unique_ptr<SheetJournal> Make() { return std::make_unique<MemoryJournal>(); }
};

struct SqliteMaker {
  ScratchDir dir;
  std::unique_ptr<SheetJournal> Make() {
    return std::make_unique<SqliteJournal>(dir.PathOf("journal.db"));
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

  journal->Record(plain);
  journal->Record(odd);
  EXPECT_EQ(journal->Problem(), "");

  SheetRecord want_plain = plain;
  want_plain.id = 1;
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
  };
  // Record 5 was printed before the others (a clock set back) but recorded
  // last: it is the newest.
  const Printed kPrinted[] = {
      {"2024-09-01 08:00:00", 417, "whole"},   {"2024-09-02 09:00:00", 12, "fraction"},
      {"2024-09-02 23:59:59", 417, "decimal"}, {"2024-09-03 00:00:00", 417, "whole"},
      {"2024-08-31 10:00:00", 5, "whole"},     {"2024-09-04 07:30:00", 0, "integer"},
  };
  for (const Printed& p : kPrinted) {
    SheetRecord r = SampleRecord(p.number);
    r.printed_at = p.at;
    r.sheet_number = p.number;
    r.spec.kind = p.kind;
    journal->Record(r);
  }
  ASSERT_EQ(journal->Problem(), "");

  const auto query = [](std::optional<int> number, std::optional<std::string> since,
                        std::optional<std::string> kind, std::optional<int64_t> id) {
    return SheetQuery{number, since, kind, id};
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
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IdsOf(journal->Find(c.query)), c.ids) << c.what;
  }
}

}  // namespace
}  // namespace drillsmith
