// SPDX-License-Identifier: MIT
// The sheet journal as the runs use it: what a printed sheet's record
// holds, that the record makes the same sheet and key again byte for byte
// (from the screens and from make, every kind and operation), and what a
// reprint refuses.
#include "app/sheet_journaling.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/journal_commands.h"
#include "app/make_command.h"
#include "kinds/kinds.h"
#include "kinds/whole/whole_job.h"
#include "runtime/fault.h"
#include "runtime/operation.h"
#include "support/all_kinds.h"
#include "support/fake_kind.h"
#include "support/fakes.h"
#include "support/memory_journal.h"
#include "worksheet/job.h"
#include "worksheet/sheet_maker.h"

namespace drillsmith {
namespace {

using testing::MemoryFileReader;
using testing::MemoryJournal;
using testing::MemoryPrinter;
using testing::TestRig;
using testing::Words;

constexpr char kSite[] = "SCHOOL01Maplewood School\r\nNorth District\r\n";

// The bytes themselves stand for their checksum: two streams have the same
// "checksum" exactly when they are the same.
std::string SameBytes(std::string_view bytes) { return std::string(bytes); }

// A destination that hands each job on when it ends, as the stream
// printers do (or as soon as its sheet is complete, as the document
// printers do), and tells the journaling so.
class HandingOnPrinter : public PrinterDevice {
 public:
  explicit HandingOnPrinter(SheetJournaling& journaling) : journaling_(journaling) {}

  bool at_sheet_complete = false;
  // Holds every job until HandOnHeld, as a set's one PDF file does.
  bool hold = false;
  void HandOnHeld() {
    for (const PrintJob& job : held_) journaling_.Delivered(job, "set.pdf", false, true);
    held_.clear();
  }

  void BeginJob(const PrintJob& job) override {
    job_ = job;
    memory.BeginJob(job);
  }
  void Write(std::string_view bytes) override { memory.Write(bytes); }
  void SheetComplete() override {
    memory.SheetComplete();
    if (at_sheet_complete) journaling_.Delivered(job_, "sheet.pdf", false, true);
  }
  PupilTypesetter* Typesetter() override { return memory.Typesetter(); }
  void EndJob() override {
    memory.EndJob();
    if (hold) {
      held_.push_back(job_);
    } else if (!at_sheet_complete) {
      journaling_.Delivered(job_, "DRILLSMITH.PRN", false, true);
    }
  }

  // The bytes of job `i` as printed.
  std::string JobBytes(size_t i) const {
    const MemoryPrinter::JobMark& mark = memory.jobs().at(i);
    return memory.bytes().substr(mark.begin, mark.end.value_or(memory.bytes().size()) - mark.begin);
  }

  MemoryPrinter memory;
  PrintJob job_;

 private:
  SheetJournaling& journaling_;
  std::vector<PrintJob> held_;
};

// A run's journal, journaling and printers, over `files` and `settings`.
struct JournalledRun {
  JournalledRun(const Settings& settings, FileReader& files, const std::string& origin,
                std::chrono::steady_clock::duration hold = {})
      : journaling({journal, SameBytes, [] { return std::string("2026-09-02 10:15:00"); }},
                   settings.printer, origin, hold),
        files_(files),
        device(journaling),
        tee(device, journaling) {}

  MemoryJournal journal;
  SheetJournaling journaling;
  FileReader& files_;
  HandingOnPrinter device;
  JournalingPrinter tee;
};

// Runs make with `args` (which give the seed) on `printer`.
void RunMakeOf(const std::string& args, const Settings& settings, FileReader& files,
               PrinterDevice& printer) {
  const MakeParse parse = ParseMakeArguments(Words(args), ShippedKinds());
  ASSERT_TRUE(parse.request) << parse.error;
  ASSERT_TRUE(parse.request->seed_given) << args;
  RunMake(*parse.request, ShippedKinds(), settings, files, printer);
}

// The bytes of job `i` of `printer`.
std::string BytesOfJob(const MemoryPrinter& printer, size_t i) {
  const MemoryPrinter::JobMark& mark = printer.jobs().at(i);
  return printer.bytes().substr(mark.begin, mark.end.value_or(printer.bytes().size()) - mark.begin);
}

class ScreenJobJournal : public ::testing::TestWithParam<bool> {};

// Whether the destination takes the sheet as soon as its pages are
// complete (a PDF) or at its last byte (a stream).
INSTANTIATE_TEST_SUITE_P(HandedOn, ScreenJobJournal, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "AtSheetComplete" : "AtItsEnd");
});

TEST_P(ScreenJobJournal, AScreenJobIsRecordedAndItsRecordMakesItAgain) {
  TestRig rig;
  rig.files.Put("CDE.DAT", kSite);
  rig.ctx.state.site_banner = "Maplewood School";
  rig.settings.answer_key_on_printer = true;
  // The clock moves on while the teacher answers, so the seed of the draws
  // is a reading of its own, not the one the job started at.
  rig.clock = testing::VirtualClock(13 * 3600 + 0.37);
  rig.keys.Type("3", 2.5).Type("4", 3.25).Type("2", 1.5).Type("15\r", 4.125).Type(" ", 6.5);
  JournalledRun run(rig.settings, rig.files, "screen");
  run.device.at_sheet_complete = GetParam();
  Printer printer(run.tee);
  Context ctx{rig.screen, rig.keyboard, printer,   rig.clock,
              rig.random, rig.settings, rig.files, rig.ctx.state};
  RunWorksheetJob(ctx, *MakeWholeNumberKind());

  ASSERT_EQ(run.device.memory.jobs().size(), 2u);  // the sheet, then its key
  ASSERT_EQ(run.journal.records().size(), 1u);     // the key is found through the sheet
  const SheetRecord& record = run.journal.records()[0];
  const PrintJob& printed = run.device.memory.jobs()[0].job;
  EXPECT_EQ(record.sheet_number, printed.sheet_number);
  EXPECT_EQ(record.spec.kind, "whole");
  EXPECT_EQ(record.spec.operation, Operation::kMultiply);
  EXPECT_EQ(record.parameters, "digits 4 2");
  EXPECT_EQ(record.spec.parameters, (SheetParameters{4, 2, 0, 0, 0}));
  EXPECT_EQ(record.spec.count, 15);
  EXPECT_EQ(record.fault, "");
  EXPECT_EQ(record.origin, "screen");
  EXPECT_FALSE(record.reprint_of);
  EXPECT_EQ(record.destination, "pdf");
  EXPECT_EQ(record.received_by, GetParam() ? "sheet.pdf" : "DRILLSMITH.PRN");
  EXPECT_TRUE(record.finished);
  EXPECT_EQ(record.printed_at, "2026-09-02 10:15:00");
  EXPECT_EQ(record.version, DRILLSMITH_VERSION);
  EXPECT_NE(record.spec.seed, std::bit_cast<uint32_t>(static_cast<float>(13 * 3600 + 0.37)));

  const RemadeSheet remade =
      RemakeChecked(record, ShippedKinds(), rig.settings, rig.files, SameBytes);
  EXPECT_EQ(remade.SheetBytes(), run.device.JobBytes(0));
  EXPECT_EQ(remade.KeyBytes(), run.device.JobBytes(1));
  EXPECT_EQ(record.sheet_sha256, run.device.JobBytes(0));
  EXPECT_EQ(record.key_sha256, run.device.JobBytes(1));
}

// Every kind and operation, from make: each sheet of a set is recorded and
// its record makes the sheet's very bytes again, and its key as a job of
// its own.
TEST(SheetJournal, EverySheetOfASetIsMadeAgainFromItsRecord) {
  for (const KindEntry& kind : testing::AllKinds()) {
    for (const Operation operation : kOperations) {
      const std::string args = std::string(kind.slug) + " " +
                               std::string(OperationWord(operation)) +
                               " --count 9 --copies 4 --key --seed 8128";
      SCOPED_TRACE(args);
      MemoryFileReader files;
      files.Put("CDE.DAT", kSite);
      const Settings settings;
      JournalledRun run(settings, files, "make");
      // Half of them as one file handed on after the last copy.
      run.device.hold = operation == Operation::kAdd || operation == Operation::kDivide;
      RunMakeOf(args, settings, files, run.tee);
      run.device.HandOnHeld();

      ASSERT_EQ(run.device.memory.jobs().size(), 5u);
      ASSERT_EQ(run.journal.records().size(), 4u);
      for (size_t i = 0; i < 4; ++i) {
        const SheetRecord& record = run.journal.records()[i];
        EXPECT_EQ(record.sheet_number, run.device.memory.jobs()[i].job.sheet_number);
        EXPECT_EQ(record.origin, "make");
        EXPECT_EQ(record.received_by, run.device.hold ? "set.pdf" : "DRILLSMITH.PRN");
        const RemadeSheet remade =
            RemakeChecked(record, ShippedKinds(), settings, files, SameBytes);
        EXPECT_EQ(remade.SheetBytes(), run.device.JobBytes(i));
        EXPECT_EQ(remade.made.sheet_number, record.sheet_number);
        // The set's keys job holds this key among the others.
        EXPECT_NE(run.device.JobBytes(4).find(remade.KeyBytes().substr(0, 40)), std::string::npos);
      }
    }
  }
}

// A run that ends in the middle of a sheet: the record says so, and the
// reprint makes the whole sheet, the bytes printed being its beginning.
TEST(SheetJournal, ASheetCutShortIsRecordedSoAndCanBeMadeWhole) {
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  const Settings settings;
  JournalledRun run(settings, files, "make");
  run.device.memory.FailAfterWrites(20, "Device fault");
  const MakeParse parse =
      ParseMakeArguments(Words("fraction add --count 30 --seed 5"), ShippedKinds());
  ASSERT_TRUE(parse.request);
  EXPECT_THROW(RunMake(*parse.request, ShippedKinds(), settings, files, run.tee), RunFault);
  // The destination hands on what it has when the run ends.
  run.journaling.Delivered(run.device.job_, "DRILLSMITH.PRN", true, true);

  ASSERT_EQ(run.journal.records().size(), 1u);
  const SheetRecord& record = run.journal.records()[0];
  EXPECT_FALSE(record.finished);
  const RemadeSheet remade = RemakeChecked(record, ShippedKinds(), settings, files, SameBytes);
  EXPECT_GT(remade.SheetBytes().size(), run.device.memory.bytes().size());
  EXPECT_EQ(remade.SheetBytes().substr(0, run.device.memory.bytes().size()),
            run.device.memory.bytes());
}

// A run that ends while a sheet's key shows (Ctrl+C, a crash) never
// printed what follows the key (a decimal addition's page eject): the
// record names the bytes printed, the sheet's pages, and still reprints.
TEST(SheetJournal, ASheetRecordedAtItsLastPageNamesTheBytesPrinted) {
  TestRig rig;
  rig.files.Put("CDE.DAT", kSite);
  rig.ctx.state.site_banner = "Maplewood School";
  // Decimal addition, 2 places, digits 3 and 2, 12 problems; Space prints;
  // Ctrl+C comes during the key's 12 seconds.
  rig.keys.Type("1").Type("2\r").Type("3").Type("2").Type("12\r").Type(" ").PressAfter(14, "\x03");
  JournalledRun run(rig.settings, rig.files, "screen");
  run.device.at_sheet_complete = true;
  Printer printer(run.tee);
  Context ctx{rig.screen, rig.keyboard, printer,   rig.clock,
              rig.random, rig.settings, rig.files, rig.ctx.state};
  EXPECT_THROW(RunWorksheetJob(ctx, *ShippedKinds().Find("decimal")->make()), BreakRequested);

  ASSERT_EQ(run.journal.records().size(), 1u);
  const SheetRecord& record = run.journal.records()[0];
  EXPECT_TRUE(record.finished);
  const std::string printed = run.device.JobBytes(0);
  EXPECT_EQ(record.sheet_sha256, printed) << "exactly the bytes printed";
  const RemadeSheet remade =
      RemakeChecked(record, ShippedKinds(), rig.settings, rig.files, SameBytes);
  ASSERT_GT(remade.SheetBytes().size(), printed.size()) << "a page eject follows the key";
  EXPECT_EQ(remade.SheetBytes().substr(0, printed.size()), printed);

  // A record written before sheets were recorded by their pages names the
  // whole job, what follows the key included: it reprints too.
  SheetRecord earlier = record;
  earlier.sheet_sha256 = remade.SheetBytes();
  EXPECT_NO_THROW(RemakeChecked(earlier, ShippedKinds(), rig.settings, rig.files, SameBytes));
}

// The journal is made ready before the first sheet is handed on (once its
// pages are sent, before its destination takes it), once a run, so that a
// run killed after a sheet is handed on has its record but for one commit;
// and not before anything is printed, so a run whose destination cannot be
// opened makes no journal.
TEST(SheetJournal, TheJournalIsReadyBeforeTheFirstSheetIsHandedOn) {
  for (const bool at_sheet_complete : {true, false}) {
    MemoryFileReader files;
    files.Put("CDE.DAT", kSite);
    const Settings settings;
    JournalledRun run(settings, files, "make");
    run.device.at_sheet_complete = at_sheet_complete;
    RunMakeOf("whole add --copies 3 --key --seed 12", settings, files, run.tee);
    EXPECT_EQ(run.journal.prepares, 1) << "once a run";
    EXPECT_EQ(run.journal.prepares_at_record, (std::vector<int>{1, 1, 1}));
  }
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  const Settings settings;
  JournalledRun failing(settings, files, "make");
  failing.device.memory.FailAfterWrites(0, "Device timeout");
  EXPECT_THROW(RunMakeOf("whole add --seed 12", settings, files, failing.tee), RunFault);
  EXPECT_EQ(failing.journal.prepares, 0) << "nothing was printed";
}

// A run's records may be kept back and recorded together: however they
// are grouped, the journal ends up with the same records, one set, each
// naming where the set's keys went.
TEST(SheetJournal, RecordsKeptBackAreRecordedTogetherAsTheSameSet) {
  using std::chrono::hours;
  using std::chrono::nanoseconds;
  struct Case {
    const char* name;
    std::chrono::steady_clock::duration hold;
    std::vector<size_t> groups;  // as RecordAll is given them (empty: not asked)
    int key_notes;
  };
  const std::vector<Case> cases = {
      {"each at once", nanoseconds(0), {}, 1},
      // Held until the keys come: one group, which carries the keys too.
      {"all kept back", hours(1), {5}, 0},
  };
  std::vector<SheetRecord> first_records;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileReader files;
    files.Put("CDE.DAT", kSite);
    const Settings settings;
    JournalledRun run(settings, files, "make", c.hold);
    RunMakeOf("whole add --copies 5 --key --seed 12", settings, files, run.tee);
    EXPECT_EQ(run.journal.groups, c.groups);
    EXPECT_EQ(run.journal.key_notes, c.key_notes);
    // Records kept back open the journal as they are written, not before.
    EXPECT_EQ(run.journal.prepares, c.hold.count() == 0 ? 1 : 0);
    EXPECT_EQ(run.journaling.Recorded(), 5);
    const std::vector<SheetRecord>& records = run.journal.records();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(run.journaling.SetId(), records.front().id);
    for (const SheetRecord& record : records) {
      EXPECT_EQ(record.set_id, records.front().id);
      EXPECT_EQ(record.keys_received_by, "DRILLSMITH.PRN");
    }
    if (first_records.empty()) {
      first_records = records;
    } else {
      EXPECT_EQ(records, first_records);
    }
  }

  // Kept back no longer than the hold: a hold shorter than the time between
  // two sheets records them two at a time at most.
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  const Settings settings;
  JournalledRun run(settings, files, "make", nanoseconds(1));
  RunMakeOf("whole add --copies 5 --key --seed 12", settings, files, run.tee);
  size_t grouped = 0;
  for (const size_t group : run.journal.groups) {
    EXPECT_LE(group, 2u);
    grouped += group;
  }
  EXPECT_EQ(grouped, 5u);
  EXPECT_EQ(run.journal.records().size(), 5u);
}

TEST(SheetJournal, RecordsKeptBackAreRecordedByFlushOrAsTheJournalingEnds) {
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  const Settings settings;
  MemoryJournal journal;
  {
    JournalledRun run(settings, files, "make", std::chrono::hours(1));
    RunMakeOf("whole add --copies 3 --seed 12", settings, files, run.tee);
    EXPECT_TRUE(run.journal.records().empty()) << "kept back";
    EXPECT_EQ(run.journaling.SetId(), 0);
    run.journaling.Flush();
    EXPECT_EQ(run.journal.records().size(), 3u);
    EXPECT_EQ(run.journaling.SetId(), run.journal.records().front().id);
    EXPECT_EQ(run.journaling.Recorded(), 3);
  }
  auto journaling = std::make_unique<SheetJournaling>(
      JournalingServices{journal, SameBytes, [] { return std::string("now"); }}, settings.printer,
      "make", std::chrono::hours(1));
  {
    HandingOnPrinter device(*journaling);
    JournalingPrinter tee(device, *journaling);
    RunMakeOf("whole add --copies 2 --seed 13", settings, files, tee);
  }
  EXPECT_TRUE(journal.records().empty());
  journaling.reset();
  EXPECT_EQ(journal.records().size(), 2u) << "recorded as the journaling went";
}

// Records kept back that the journal cannot take are lost together, and
// the set they would have begun is not named.
TEST(SheetJournal, RecordsKeptBackThatAreRefusedAreLostTogether) {
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  const Settings settings;
  JournalledRun run(settings, files, "make", std::chrono::hours(1));
  run.journal.RefuseRecords("is locked by another program");
  RunMakeOf("whole add --copies 4 --key --seed 12", settings, files, run.tee);
  EXPECT_EQ(run.journaling.Recorded(), 0);
  EXPECT_EQ(run.journaling.SetId(), 0);
  EXPECT_EQ(run.journal.key_notes, 0);
  EXPECT_EQ(run.journal.Problem(),
            "sheet journal in memory is locked by another program; 4 sheets were not recorded");
  // Taken again: the next records begin the set.
  run.journal.TakeRecords();
  RunMakeOf("whole add --copies 2 --seed 14", settings, files, run.tee);
  run.journaling.Flush();
  ASSERT_EQ(run.journal.records().size(), 2u);
  EXPECT_EQ(run.journaling.SetId(), run.journal.records().front().id);
  EXPECT_EQ(run.journal.records().back().set_id, run.journal.records().front().id);
}

TEST(SheetJournal, OnlySheetsSavedSomewhereAreRecorded) {
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  const Settings settings;
  MemoryJournal journal;
  SheetJournaling journaling({journal, SameBytes, [] { return std::string("now"); }},
                             settings.printer, "make");
  MemoryPrinter capture;
  RunMakeOf("whole add --key --seed 77", settings, files, capture);
  ASSERT_EQ(capture.jobs().size(), 2u);
  PrintJob sheet = capture.jobs()[0].job;
  sheet.serial = journaling.Begin(sheet, capture.jobs()[0].made);
  journaling.Bytes(sheet.serial, BytesOfJob(capture, 0));
  PrintJob key = capture.jobs()[1].job;
  key.serial = journaling.Begin(key);
  journaling.Delivered(key, "keys.pdf", false, true);        // keys: found through their sheets
  journaling.Delivered(sheet, "no/such/dir", false, false);  // saved nowhere
  EXPECT_TRUE(journal.records().empty());
  journaling.Delivered(sheet, "sheet.pdf", false, true);  // reported once only
  EXPECT_TRUE(journal.records().empty());
}

// Bytes that are not the sheet its record makes (a sheet whose draws
// differ) are recorded with their own checksum, so no reprint claims them.
TEST(SheetJournal, PrintedBytesThatDifferFromTheRemadeSheetAreNeverReprinted) {
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  const Settings settings;
  MemoryJournal journal;
  SheetJournaling journaling({journal, SameBytes, [] { return std::string("now"); }},
                             settings.printer, "screen");
  MemoryPrinter capture;
  RunMakeOf("integer divide --seed 4242", settings, files, capture);
  std::string bytes = BytesOfJob(capture, 0);
  bytes[bytes.size() / 2] ^= 0x20;
  PrintJob sheet = capture.jobs()[0].job;
  sheet.serial = journaling.Begin(sheet, capture.jobs()[0].made);
  journaling.Bytes(sheet.serial, bytes);
  journaling.Delivered(sheet, "DRILLSMITH.PRN", false, true);
  ASSERT_EQ(journal.records().size(), 1u);
  EXPECT_EQ(journal.records()[0].sheet_sha256, bytes);
  EXPECT_EQ(journal.records()[0].key_sha256, "");
  try {
    RemakeChecked(journal.records()[0], ShippedKinds(), settings, files, SameBytes);
    ADD_FAILURE() << "reprinted";
  } catch (const ReprintRefused& refused) {
    EXPECT_NE(refused.message.find("cannot be made again as it was printed"), std::string::npos)
        << refused.message;
    EXPECT_EQ(refused.status, 1);
  }
}

TEST(SheetJournal, AReprintIsRecordedAsOneAndPrintsWhatIsAskedFor) {
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  const Settings settings;
  JournalledRun first(settings, files, "make");
  RunMakeOf("decimal subtract --count 6 --key --seed 31337", settings, files, first.tee);
  const SheetRecord original = first.journal.records().at(0);

  const struct {
    const char* args;
    size_t jobs;  // sheet and key, or one of them
    bool recorded;
  } kCases[] = {
      {"", 2, true},
      {" --sheet-only", 1, true},
      {" --key-only", 1, false},
  };
  for (const auto& c : kCases) {
    const ReprintArgs args = ParseReprintArguments(
        Words(std::to_string(original.sheet_number) + c.args), ShippedKinds());
    ASSERT_EQ(args.error, "") << c.args;
    JournalledRun again(settings, files, "reprint");
    again.journaling.SetReprintOf(original.id);
    const RemadeSheet remade = RemakeChecked(original, ShippedKinds(), settings, files, SameBytes);
    PrintReprint(remade, args, settings, files, again.tee);
    ASSERT_EQ(again.device.memory.jobs().size(), c.jobs) << c.args;
    EXPECT_EQ(again.device.memory.jobs()[0].job.answer_keys, args.key_only) << c.args;
    if (!args.key_only) {
      EXPECT_EQ(again.device.JobBytes(0), first.device.JobBytes(0)) << c.args;
    }
    ASSERT_EQ(again.journal.records().size(), c.recorded ? 1u : 0u) << c.args;
    if (c.recorded) {
      const SheetRecord& record = again.journal.records()[0];
      EXPECT_EQ(record.origin, "reprint");
      EXPECT_EQ(record.reprint_of, original.id);
      EXPECT_EQ(record.sheet_sha256, original.sheet_sha256);
      EXPECT_EQ(record.key_sha256, original.key_sha256);
    }
  }
}

// One seed, followed from make --seed to the record and the reprint: the
// record holds the SheetSpec make drew the copy from, and that value alone, made
// again, gives the sheet's bytes and its key's.
TEST(SheetJournal, OneSeedFromMakeToTheRecordAndTheReprint) {
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  const Settings settings;
  JournalledRun run(settings, files, "make");
  RunMakeOf(
      "decimal multiply --places 2 --digits 3 2 --count 24 --copies 3 --key --seed 1202241535",
      settings, files, run.tee);
  ASSERT_EQ(run.journal.records().size(), 3u);
  const SheetRecord& first = run.journal.records()[0];
  EXPECT_EQ(first.spec, (SheetSpec{"decimal", Operation::kMultiply, {3, 2, 2, 0, 0}, 24,
                                   1202241535u, {}}));
  // The second copy's seed wraps to 0 (or a later one when its number is taken).
  EXPECT_LT(run.journal.records()[1].spec.seed, 1000u);

  TestRig rig;
  rig.ctx.state.site_banner = "Maplewood School";
  const auto kind = ShippedKinds().Find("decimal")->make();
  const MadeSheet made = MakeSheetFrom(rig.ctx, *kind, first.spec);
  EXPECT_EQ(made.sheet_number, first.sheet_number);
  EXPECT_EQ(made.made_streams->sheet, run.device.JobBytes(0));
  EXPECT_EQ(first.sheet_sha256, made.made_streams->sheet);
  EXPECT_EQ(first.key_sha256, made.made_streams->key);

  const RemadeSheet remade = RemakeChecked(first, ShippedKinds(), settings, files, SameBytes);
  EXPECT_EQ(remade.SheetBytes(), run.device.JobBytes(0));
}

// A kind that counts the problems made by every object of it.
class CountingKind : public testing::FakeKind {
 public:
  static inline int problems_made = 0;
  void MakeProblem(Context& ctx, Job& job, int i) override {
    ++problems_made;
    FakeKind::MakeProblem(ctx, job, i);
  }
};

// With the journal and the keys on paper, each sheet of a set is made
// once: its record's checksums and its key come from that one making.
TEST(SheetJournal, EachSheetOfASetIsMadeOnce) {
  KindRegistry kinds;
  kinds.Add(" 1.        Fakes         ", [] { return std::make_unique<CountingKind>(); });
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  const Settings settings;
  JournalledRun run(settings, files, "make");
  const MakeParse parse =
      ParseMakeArguments(Words("fake add --count 9 --copies 10 --key --seed 44"), kinds);
  ASSERT_TRUE(parse.request) << parse.error;
  CountingKind::problems_made = 0;
  RunMake(*parse.request, kinds, settings, files, run.tee);
  EXPECT_EQ(CountingKind::problems_made, 10 * 9);
  EXPECT_EQ(run.journal.records().size(), 10u);
  EXPECT_EQ(run.device.memory.jobs().size(), 11u);  // ten sheets and the keys
}

// A pupil sheet's record names its layout, with the paper, and checksums
// the PDF its job sent; reprint makes it again on that paper, and in the
// other layout when asked, after proving it as it was printed.
TEST(SheetJournal, APupilSheetIsRecordedWithItsLayoutAndMadeAgain) {
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  Settings settings;
  settings.layout = {SheetLayout::kPupil, {.per_page = 6, .mixed_numbers = true}};
  testing::FakeTypesetter a4(PaperSize::kA4);
  JournalledRun first(settings, files, "make");
  first.device.memory.typesetter = &a4;
  RunMakeOf("fraction add --count 12 --key --seed 808", settings, files, first.tee);
  ASSERT_EQ(first.journal.records().size(), 1u);
  const SheetRecord original = first.journal.records()[0];
  EXPECT_EQ(original.layout, "pupil a4 per-page 6 mixed-numbers");
  const std::string number = std::to_string(original.sheet_number);
  EXPECT_EQ(original.sheet_sha256, "%PDF pupil sheet " + number + "\n");
  EXPECT_EQ(original.key_sha256, "%PDF pupil keys " + number + "\n");
  EXPECT_EQ(first.device.JobBytes(0), original.sheet_sha256);

  // Made again on the record's paper, whatever the settings say now.
  const Settings now;  // classic, letter
  const RemadeSheet same =
      RemakeChecked(original, ShippedKinds(), now, files, SameBytes, &a4);
  EXPECT_EQ(same.SheetBytes(), original.sheet_sha256);
  ASSERT_NE(same.made.pupil, nullptr);
  EXPECT_EQ(same.made.pupil->options, settings.layout.pupil);
  // On other paper its bytes would differ: the remaking is told so.
  testing::FakeTypesetter letter(PaperSize::kLetter);
  EXPECT_THROW(RemakeChecked(original, ShippedKinds(), now, files, SameBytes, &letter),
               std::logic_error);
  // In the classic layout: proved first, then made as the line printer's.
  const RemadeSheet classic = RemakeChecked(original, ShippedKinds(), now, files, SameBytes, &a4,
                                            SheetLayout::kClassic);
  EXPECT_EQ(classic.made.pupil, nullptr);
  EXPECT_NE(classic.SheetBytes().find("ADDITION OF FRACTIONS"), std::string::npos);

  // A layout this version never wrote is refused, naming it.
  SheetRecord edited = original;
  edited.layout = "pupil a3";
  try {
    RemakeChecked(edited, ShippedKinds(), now, files, SameBytes, &a4);
    ADD_FAILURE() << "remade";
  } catch (const ReprintRefused& refused) {
    EXPECT_NE(refused.message.find("names a layout this version does not make (\"pupil a3\")"),
              std::string::npos)
        << refused.message;
  }
  EXPECT_TRUE(RecordIsPupil(original));
  EXPECT_EQ(RecordedPaper(original, PaperSize::kLetter), PaperSize::kA4);
  SheetRecord old = original;
  old.layout = "";  // a record from before layouts: classic
  EXPECT_FALSE(RecordIsPupil(old));
  EXPECT_EQ(RecordedPaper(old, PaperSize::kLetter), PaperSize::kLetter);
}

TEST(ReprintArguments, TakeTheNumberAndTheChoices) {
  const struct {
    const char* args;
    const char* error;
  } kCases[] = {
      {"417", ""},
      {"0 --id 12 --key-only --printer text", ""},
      {"999 --sheet-only", ""},
      {"", "the sheet number must be 0 to 999 (got \"\")"},
      {"1000", "the sheet number must be 0 to 999 (got \"1000\")"},
      {"-1", "the sheet number must be 0 to 999 (got \"-1\")"},
      {"-0", "the sheet number must be 0 to 999 (got \"-0\")"},
      {"+5", "the sheet number must be 0 to 999 (got \"+5\")"},
      {"417 --id -0", "--id needs a record's id, a whole number from 1 (got \"-0\")"},
      {"4x", "the sheet number must be 0 to 999 (got \"4x\")"},
      {"--key-only", "give the sheet number, e.g. drillsmith reprint 417, or --set ID"},
      {"#417", ""},
      {"#", "the sheet number must be 0 to 999 (got \"#\")"},
      {"417 --kind whole --operation divide --class 5A", ""},
      {"417 --kind wholes", "--kind must be whole, integer, decimal or fraction (got \"wholes\")"},
      {"417 --operation times",
       "--operation must be add, subtract, multiply or divide (got \"times\")"},
      {"--set 41", ""},
      {"--set 41 --key-only --printer pdf", ""},
      {"--set 0", "--set needs a record id, a whole number from 1 (got \"0\")"},
      {"417 --set 41", "give a sheet number or --set, not both"},
      {"--set 41 --class 5A",
       "--set takes the whole set: --id, --kind, --operation and --class do not apply"},
      // Options the GNU way: --opt=value, shortened, before the number, "--".
      {"--id=12 417 --print=text", ""},
      {"417 --sh", ""},
      {"-- 417", ""},
      {"-- --key-only", "the sheet number must be 0 to 999 (got \"--key-only\")"},
      {"417 12", "unexpected argument \"12\""},
      {"417 --id=", "--id needs a record's id, a whole number from 1 (got \"\")"},
      {"417 --id", "--id needs a value"},
      {"417 --id 0", "--id needs a record's id, a whole number from 1 (got \"0\")"},
      {"417 --id 99999999999999999999",
       "--id needs a record's id, a whole number from 1 (got \"99999999999999999999\")"},
      {"417 --printer laser", "--printer must be pdf, text, queue or device (got \"laser\")"},
      {"417 --key-only --sheet-only",
       "--key-only and --sheet-only exclude each other (give neither for both)"},
      {"417 --copies 2", "unknown option \"--copies\""},
      {"417 --layout pupil", ""},
      {"417 --layout=classic", ""},
      {"417 --layout wide", "--layout must be classic or pupil (got \"wide\")"},
      {"417 --layout", "--layout needs a value"},
  };
  for (const auto& c : kCases) {
    const ReprintArgs args = ParseReprintArguments(Words(c.args), ShippedKinds());
    EXPECT_EQ(args.error, c.error) << c.args;
  }
  for (const char* same : {"0 --id 12 --key-only --printer text", "--id=12 --key 0 --pr=text"}) {
    const ReprintArgs args = ParseReprintArguments(Words(same), ShippedKinds());
    EXPECT_EQ(args.error, "") << same;
    EXPECT_EQ(args.number, 0) << same;
    EXPECT_EQ(args.id, 12) << same;
    EXPECT_TRUE(args.key_only) << same;
    EXPECT_EQ(args.printer, PrinterKind::kText) << same;
  }
  EXPECT_TRUE(ParseReprintArguments(Words("--help"), ShippedKinds()).help);
}

TEST(ReprintChoice, TheNewestRecordOfTheNumberUnlessAnIdChooses) {
  MemoryJournal journal;
  for (const int number : {417, 12, 417, 417}) {
    SheetRecord record;
    record.sheet_number = number;
    journal.Record(record);
  }
  ReprintArgs args;
  args.number = 417;
  const ReprintChoice newest = ChooseRecord(args, journal);
  EXPECT_EQ(newest.record.id, 4);
  ASSERT_EQ(newest.others.size(), 2u);
  EXPECT_EQ(newest.others[0].id, 3);
  EXPECT_EQ(newest.others[1].id, 1);

  args.id = 1;
  const ReprintChoice chosen = ChooseRecord(args, journal);
  EXPECT_EQ(chosen.record.id, 1);
  EXPECT_TRUE(chosen.others.empty());

  const struct {
    int number;
    std::optional<int64_t> id;
    const char* message;
  } kRefused[] = {
      {418, std::nullopt, "the journal holds no sheet # 418"},
      {417, 2,
       "the journal holds no record 2 of sheet # 417 (drillsmith sheets --number 417 "
       "lists them)"},
  };
  for (const auto& c : kRefused) {
    args.number = c.number;
    args.id = c.id;
    try {
      ChooseRecord(args, journal);
      ADD_FAILURE() << c.message;
    } catch (const ReprintRefused& refused) {
      EXPECT_EQ(refused.message, c.message);
      EXPECT_EQ(refused.status, 2);
    }
  }
}

// A number printed for several kinds or classes over a term: the filters
// choose among its records, the newest of those left first.
TEST(ReprintChoice, TheFiltersChooseAmongTheRecordsOfTheNumber) {
  MemoryJournal journal;
  const struct {
    const char* kind;
    Operation operation;
    const char* class_name;
  } kRecords[] = {
      {"whole", Operation::kDivide, "5A"},  // 1
      {"integer", Operation::kAdd, "5A"},   // 2
      {"whole", Operation::kDivide, "4B"},  // 3
      {"integer", Operation::kAdd, ""},     // 4
  };
  for (const auto& r : kRecords) {
    SheetRecord record;
    record.sheet_number = 222;
    record.spec.kind = r.kind;
    record.spec.operation = r.operation;
    record.class_name = r.class_name;
    journal.Record(record);
  }
  const struct {
    const char* args;
    int64_t chosen;
    size_t others;
  } kCases[] = {
      {"222", 4, 3},
      {"222 --kind whole", 3, 1},
      {"222 --operation divide --class 5A", 1, 0},
      {"#222 --class 5A", 2, 1},
      {"222 --kind integer --class 4B", 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args);
    const ReprintArgs args = ParseReprintArguments(Words(c.args), ShippedKinds());
    ASSERT_EQ(args.error, "");
    try {
      const ReprintChoice choice = ChooseRecord(args, journal);
      EXPECT_EQ(choice.record.id, c.chosen);
      EXPECT_EQ(choice.others.size(), c.others);
    } catch (const ReprintRefused& refused) {
      EXPECT_EQ(c.chosen, 0);
      EXPECT_EQ(refused.message, "the journal holds no sheet # 222 of kind integer, class 4B");
    }
  }
}

// A make run is one set: its records share the first one's id, its keys'
// file is named after its sheets' file and noted in every record, and
// --set prints it all again, in its order, each sheet recorded as a
// reprint of its own record.
TEST(SetReprint, ASetIsRecordedAsOneAndPrintedAgainWhole) {
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  Settings settings;
  settings.class_name = "5A";
  JournalledRun run(settings, files, "make");
  RunMakeOf("whole add --count 6 --copies 4 --key --seed 557", settings, files, run.tee);
  run.device.HandOnHeld();
  const std::vector<SheetRecord> made = run.journal.records();
  ASSERT_EQ(made.size(), 4u);
  for (const SheetRecord& r : made) {
    EXPECT_EQ(r.set_id, 1);
    EXPECT_EQ(r.class_name, "5A");
    EXPECT_NE(r.keys_received_by, "");
  }
  EXPECT_EQ(run.journaling.SetId(), 1);
  EXPECT_EQ(run.journaling.Recorded(), 4);
  const std::vector<MemoryPrinter::JobMark>& jobs = run.device.memory.jobs();
  ASSERT_EQ(jobs.size(), 5u);
  EXPECT_TRUE(jobs[4].job.answer_keys);
  EXPECT_EQ(jobs[4].job.set_first_sheet, made[0].sheet_number);
  EXPECT_EQ(jobs[4].job.class_name, "5A");

  JournalledRun again(Settings{}, files, "reprint");
  const ReprintArgs args = ParseReprintArguments(Words("--set 1"), ShippedKinds());
  ASSERT_EQ(args.error, "");
  const std::vector<SheetRecord> set = ChooseSet(args, run.journal);
  ASSERT_EQ(set.size(), 4u);
  EXPECT_EQ(set.front().id, 1);  // in the set's own order
  PrintSetReprint(set, args, ShippedKinds(), Settings{}, files, again.tee, SameBytes,
                  [&again](int64_t id) { again.journaling.SetReprintOf(id); });
  again.device.HandOnHeld();
  const std::vector<MemoryPrinter::JobMark>& reprinted = again.device.memory.jobs();
  ASSERT_EQ(reprinted.size(), 5u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(BytesOfJob(again.device.memory, i), BytesOfJob(run.device.memory, i)) << i;
    EXPECT_EQ(again.journal.records()[i].reprint_of, made[i].id);
    EXPECT_EQ(again.journal.records()[i].class_name, "5A");  // the set's class
  }
  EXPECT_EQ(BytesOfJob(again.device.memory, 4), BytesOfJob(run.device.memory, 4));

  try {
    ChooseSet(ParseReprintArguments(Words("--set 2"), ShippedKinds()), run.journal);
    ADD_FAILURE() << "a record inside a set was taken for a set";
  } catch (const ReprintRefused& refused) {
    EXPECT_EQ(refused.status, 2);
  }
}

// Without --seed, a set passes over the numbers printed in the last days;
// when too few are free, it takes those printed longest ago, and says so.
TEST(FreshNumbers, ASetPassesOverRecentNumbersAndTakesTheOldestWhenShort) {
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  const Settings settings;
  const MakeParse parse =
      ParseMakeArguments(Words("whole add --count 3 --copies 5"), ShippedKinds());
  ASSERT_TRUE(parse.request) << parse.error;
  MakeRequest request = *parse.request;
  request.spec.seed = 1234;

  // 990 numbers printed lately: 10 free, and a set of 5 takes 5 of them.
  NumberUses recent;
  for (int n = 0; n < 990; ++n) recent[n] = {"2026-09-01 08:00:00", n + 1};
  {
    MemoryPrinter printer;
    const FreshNumbers fresh =
        RunMake(request, ShippedKinds(), settings, files, printer, {}, &recent, 120);
    EXPECT_EQ(fresh.free, 10);
    EXPECT_EQ(fresh.reused, 0);
    EXPECT_EQ(FreshNumbersNotice(fresh, 5), "");
    ASSERT_EQ(printer.jobs().size(), 5u);
    for (const auto& job : printer.jobs()) EXPECT_GE(job.job.sheet_number, 990);
  }
  // 997 printed lately: the set takes the 3 free ones and the 2 printed
  // longest ago (numbers 10 and 20).
  // Numbers 10 and 20 were printed longest ago; of those printed in the
  // same second, the ones recorded first (30 and 40 before 50) count as
  // older.
  for (int n = 990; n < 997; ++n) recent[n] = {"2026-09-02 08:00:00", n + 1};
  recent[10] = {"2026-08-01 09:00:00", 2000};
  recent[20] = {"2026-08-02 09:00:00", 2001};
  MemoryPrinter printer;
  const FreshNumbers fresh =
      RunMake(request, ShippedKinds(), settings, files, printer, {}, &recent, 120);
  EXPECT_EQ(fresh.free, 3);
  EXPECT_EQ(fresh.reused, 2);
  std::set<int> numbers;
  for (const auto& job : printer.jobs()) numbers.insert(job.job.sheet_number);
  EXPECT_EQ(numbers, (std::set<int>{10, 20, 997, 998, 999}));
  EXPECT_EQ(FreshNumbersNotice(fresh, 5),
            "drillsmith: only 3 sheet numbers were free of the sheets printed in the last 120 "
            "days, so 2 of the 5 copies took the numbers printed longest ago (the latest on "
            "2026-08-02)");
}

// A record changed by hand is never reprinted, least of all as another
// sheet: a number its seed does not draw, a value read back wrong, an
// empty checksum.
TEST(ReprintChoice, AnEditedRecordIsRefused) {
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  const Settings settings;
  JournalledRun run(settings, files, "make");
  RunMakeOf("whole add --count 6 --key --seed 557", settings, files, run.tee);
  const SheetRecord original = run.journal.records().at(0);
  ASSERT_NO_THROW(RemakeChecked(original, ShippedKinds(), settings, files, SameBytes));
  const struct {
    const char* name;
    void (*edit)(SheetRecord&);
    const char* says;
  } kCases[] = {
      {"another number", [](SheetRecord& r) { r.sheet_number = (r.sheet_number + 1) % 1000; },
       "but its seed draws sheet #"},
      {"a value read back wrong", [](SheetRecord& r) { r.fault = "seed is not a whole number"; },
       "its record was changed: seed is not a whole number"},
      {"no sheet checksum", [](SheetRecord& r) { r.sheet_sha256.clear(); },
       "the sheet this version"},
      {"no key checksum", [](SheetRecord& r) { r.key_sha256.clear(); }, "the key this version"},
  };
  for (const auto& c : kCases) {
    SheetRecord record = original;
    c.edit(record);
    try {
      RemakeChecked(record, ShippedKinds(), settings, files, SameBytes);
      ADD_FAILURE() << c.name << ": remade";
    } catch (const ReprintRefused& refused) {
      EXPECT_NE(refused.message.find(c.says), std::string::npos)
          << c.name << ": " << refused.message;
      EXPECT_EQ(refused.status, 1) << c.name;
    }
  }
}

TEST(ReprintChoice, ARecordNamingNoSheetThisVersionMakesIsRefused) {
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  SheetRecord record;
  record.spec.kind = "whole";
  record.spec.operation = Operation::kAdd;
  record.spec.count = 12;
  record.spec.parameters.first_digits = 9;  // out of the kind's range
  record.spec.parameters.second_digits = 1;
  try {
    RemakeChecked(record, ShippedKinds(), Settings{}, files, SameBytes);
    ADD_FAILURE() << "remade";
  } catch (const ReprintRefused& refused) {
    EXPECT_NE(refused.message.find(
                  "cannot be made again: the first number's digits must be 2 to 4 (got 9)"),
              std::string::npos)
        << refused.message;
  }
  record.spec.kind = "roman";
  EXPECT_THROW(RemakeChecked(record, ShippedKinds(), Settings{}, files, SameBytes), ReprintRefused);
  // An edited kind reaches the message cut short, its controls shown.
  record.spec.kind = "\x1b]0;x\x07" + std::string(2'000'000, 'k');
  try {
    RemakeChecked(record, ShippedKinds(), Settings{}, files, SameBytes);
    ADD_FAILURE() << "remade";
  } catch (const ReprintRefused& refused) {
    EXPECT_LT(refused.message.size(), 300u);
    EXPECT_NE(refused.message.find("no sheets of kind \"?]0;x?kkk"), std::string::npos)
        << refused.message;
  }
}

}  // namespace
}  // namespace drillsmith

namespace drillsmith {
namespace {

// The journal keeps a sheet's rules as their text alone: a record read
// back holds the text, and the reprint reads the rules from it.
TEST(SheetJournal, ASheetsRulesAreRecordedAndItsReprintKeepsThem) {
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  const Settings settings;
  JournalledRun run(settings, files, "make");
  RunMakeOf("whole subtract --digits 3 2 --exact-digits --carry --no-repeats --count 24 --key "
            "--seed 557",
            settings, files, run.tee);
  ASSERT_EQ(run.journal.records().size(), 1u);
  SheetRecord record = run.journal.records()[0];
  EXPECT_EQ(record.rules, "exact-digits no-repeats carry");
  record.spec.rules = {};  // as the journal reads a record back

  const RemadeSheet remade = RemakeChecked(record, ShippedKinds(), settings, files, SameBytes);
  EXPECT_EQ(remade.made.spec.rules, WithRulesRead(record).spec.rules);
  EXPECT_EQ(remade.SheetBytes(), run.device.JobBytes(0));

  const struct {
    const char* rules;
    const char* says;
  } kEdits[] = {
      {"exact-digits sometimes",
       "its record was changed: its rules \"exact-digits sometimes\" cannot be read: unknown rule "
       "\"sometimes\""},
      {"carry no-carry", "carry and no-carry exclude each other"},
      // Without its rules the record names another sheet: never printed.
      {"", "the sheet this version"},
      {"exact-digits no-repeats no-carry", "the sheet this version"},
  };
  for (const auto& c : kEdits) {
    SheetRecord edited = record;
    edited.rules = c.rules;
    try {
      RemakeChecked(edited, ShippedKinds(), settings, files, SameBytes);
      ADD_FAILURE() << c.rules << ": remade";
    } catch (const ReprintRefused& refused) {
      EXPECT_NE(refused.message.find(c.says), std::string::npos) << c.rules << ": " << refused.message;
    }
  }
}

TEST(SheetJournal, ARecordFromBeforeRulesHasNone) {
  SheetRecord record;
  record.rules = "";
  EXPECT_FALSE(WithRulesRead(record).spec.rules.Any());
  EXPECT_EQ(WithRulesRead(record).fault, "");
}

}  // namespace
}  // namespace drillsmith
