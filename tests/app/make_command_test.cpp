// SPDX-License-Identifier: MIT
// The make command: its arguments and ranges, and sheets equal to those the
// screen's jobs make from the same seed.
#include "app/make_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <set>

#include "kinds/decimal/decimal_job.h"
#include "kinds/fraction/fraction_job.h"
#include "kinds/integer/integer_job.h"
#include "kinds/kinds.h"
#include "kinds/whole/whole_job.h"
#include "runtime/fault.h"
#include "support/sheet_runs.h"
#include "support/fake_kind.h"
#include "support/fakes.h"
#include "worksheet/key_pages.h"
#include "worksheet/page_frame.h"

namespace drillsmith {
namespace {

using testing::MemoryFileReader;
using testing::MemoryPrinter;
using testing::PrintedLines;
using testing::TestRig;
using testing::Words;

// Each row pairs a command line with the exact message it must give. Several ranges depend on
// another option in the same row: a first number of 2 digits limits the second to 1 to 2, 3
// decimal places narrow the first number's digits to 2 to 3, and a maximum denominator of 20 makes
// 20 the top for the numerator. When a bound changes, its message changes with it.
TEST(MakeArguments, RefusesWhatTheScreensWouldRefuse) {
  const struct {
    const char* args;
    const char* error;
  } kCases[] = {
      {"whole", "give the kind and the operation, e.g. drillsmith make whole add"},
      {"wholes add", "unknown kind \"wholes\": choose whole, integer, decimal or fraction"},
      {"whole plus", "unknown operation \"plus\": choose add, subtract, multiply or divide"},
      {"whole add --count 13", "--count must be a multiple of 3 from 3 to 99 (got 13)"},
      {"whole add --count 102", "--count must be a multiple of 3 from 3 to 99 (got 102)"},
      {"whole add --count 0", "--count must be a multiple of 3 from 3 to 99 (got 0)"},
      {"whole add --digits 5 1", "--digits: the first number's digits must be 2 to 4 (got 5)"},
      {"whole add --digits 1 1", "--digits: the first number's digits must be 2 to 4 (got 1)"},
      {"integer add --digits 5 1", "--digits: the first number's digits must be 1 to 4 (got 5)"},
      {"whole add --digits 2 3",
       "--digits: the second number's digits (at most the first's) must be 1 to 2 (got 3)"},
      {"whole add --count twelve", "--count needs a whole number (got \"twelve\")"},
      {"whole add --count 4.5", "--count needs a whole number (got \"4.5\")"},
      {"whole add --count", "--count needs a value"},
      {"whole add --digits 3", "--digits (the second number's digits) needs a value"},
      {"whole add --copies 0", "--copies must be 1 to 1000 (got 0)"},
      {"whole add --copies 1001", "--copies must be 1 to 1000 (got 1001)"},
      // Values out of range are quoted as typed, however large.
      {"decimal add --places 99999999999", "--places must be 1 to 3 (got 99999999999)"},
      {"whole add --digits 4294967298 1",
       "--digits: the first number's digits must be 2 to 4 (got 4294967298)"},
      {"whole add --count 99999999999999999999999",
       "--count must be a multiple of 3 from 3 to 99 (got 99999999999999999999999)"},
      {"whole add --copies 0999999999999999999999",
       "--copies must be 1 to 1000 (got 0999999999999999999999)"},
      // Seeds stop at the last one a clock reading gives; none wraps.
      {"whole add --seed 1202241536", "--seed must be 0 to 1202241535 (got 1202241536)"},
      {"whole add --seed 4294967295", "--seed must be 0 to 1202241535 (got 4294967295)"},
      // A bound set by another option.
      {"fraction add --max-denominator 20 --max-numerator 30",
       "--max-numerator (at most the maximum denominator) must be 10 to 20 (got 30)"},
      {"fraction add --max-denominator 20 --max-numerator 21",
       "--max-numerator (at most the maximum denominator) must be 10 to 20 (got 21)"},
      // One file per sheet is a PDF matter.
      {"whole add --printer text --one-file-per-sheet",
       "--one-file-per-sheet is for the pdf printer only (the text and device printers take one "
       "stream)"},
      {"whole add --one-file-per-sheet --printer device",
       "--one-file-per-sheet is for the pdf printer only (the text and device printers take one "
       "stream)"},
      {"whole add --seed -1", "--seed must be 0 to 1202241535 (got -1)"},
      {"whole add --printer fax", "--printer must be pdf, text, queue or device (got \"fax\")"},
      {"whole add --places 2", "--places is for decimal sheets only"},
      {"decimal add --places 4", "--places must be 1 to 3 (got 4)"},
      {"decimal add --places 0", "--places must be 1 to 3 (got 0)"},
      {"decimal add --digits 4 1 --places 3",
       "--digits: the first number's digits (with 3 decimal places) must be 2 to 3 (got 4)"},
      {"whole add --max-denominator 20",
       "--max-denominator and --max-numerator are for fraction sheets only"},
      {"whole add --colour", "unknown option \"--colour\""},
      {"whole add --co 3", "option \"--co\" is ambiguous: --count or --copies"},
      {"whole add --count=", "--count needs a whole number (got \"\")"},
      {"whole add extra", "unexpected argument \"extra\""},
      {"whole add -- --count", "unexpected argument \"--count\""},
      {"whole add -x", "unknown option \"-x\""},
      {"fraction add --max-numerator 60 --max-denominator 50",
       "--max-numerator (at most the maximum denominator) must be 10 to 50 (got 60)"},
      {"fraction add --max-denominator 9", "--max-denominator must be 10 to 50 (got 9)"},
      {"fraction add --max-denominator 51", "--max-denominator must be 10 to 50 (got 51)"},
      {"fraction add --max-denominator 12.5",
       "--max-denominator needs a whole number (got \"12.5\")"},
      {"fraction add --digits 2 1",
       "--digits is not for fraction sheets (they take --max-denominator and --max-numerator)"},
  };
  for (const auto& c : kCases) {
    // The rows are parsed against the shipped registry, so the list of kinds in the "unknown kind"
    // message is the registry's own list.
    const MakeParse parse = ParseMakeArguments(Words(c.args), ShippedKinds());
    // These checks do not end the test, so a wrong row still lets the later rows run, and the
    // streamed arguments tell which one failed.
    EXPECT_FALSE(parse.request) << c.args;
    EXPECT_EQ(parse.error, c.error) << c.args;
  }
}

// Covers the accepting side of the parser: explicit values, the top ends of ranges, alternative
// spellings, help, and the defaults when only the kind and operation are given.
TEST(MakeArguments, TakesTheKindsParametersAndDefaults) {
  MakeParse parse = ParseMakeArguments(
      Words("whole divide --digits 4 3 --count 99 --copies 30 --seed 7 --key --printer text"),
      ShippedKinds());
  // A fatal check, because the next line dereferences the request and there is none after a
  // refusal.
  ASSERT_TRUE(parse.request) << parse.error;
  // This reference looks into `parse`, which is assigned again further down for the defaults. Use
  // it only before that point, or it no longer shows the values of this command line.
  const MakeRequest& r = *parse.request;
  EXPECT_EQ(r.spec.kind, "whole");
  EXPECT_EQ(r.spec.operation, Operation::kDivide);
  EXPECT_EQ(r.spec.parameters.first_digits, 4);
  EXPECT_EQ(r.spec.parameters.second_digits, 3);
  EXPECT_EQ(r.spec.count, 99);
  EXPECT_EQ(r.copies, 30);
  EXPECT_EQ(r.spec.seed, 7u);
  EXPECT_TRUE(r.seed_given);
  EXPECT_TRUE(r.key);
  EXPECT_EQ(r.printer, PrinterKind::kText);

  // The top seed is included in the range. Taken as the bits of a float, which is how the screen's
  // clock is set below, 1202241535 is the largest value under 86400.0, while 1202241536 is 86400.0
  // itself and is refused above.
  EXPECT_EQ(ParseMakeArguments(Words("whole add --seed 1202241535"), ShippedKinds()).request->spec.seed,
            1202241535u);
  // The numerator may equal the denominator's maximum: 20 with 20 passes here, while 21 with 20 is
  // refused in the test above.
  EXPECT_TRUE(ParseMakeArguments(Words("fraction add --max-denominator 20 --max-numerator 20"),
                                 ShippedKinds())
                  .request);
  EXPECT_TRUE(
      ParseMakeArguments(Words("whole add --one-file-per-sheet --printer queue"), ShippedKinds())
          .request);

  // The GNU forms: --opt=value, a shortening that names one option, the
  // command's words after its options.
  for (const char* same : {"whole divide --digits 4 3 --count 99 --copies 30 --seed 7 --key --printer text",
                           "--count=99 --cop=30 whole --digits 4 3 divide --seed=7 --k --pri text"}) {
    // In the second spelling `--cop` is as short as that option can get, since `--co` also begins
    // `--count`. `--digits` takes exactly the two words 4 and 3, which leaves `divide` to be read
    // as the operation.
    const MakeParse again = ParseMakeArguments(Words(same), ShippedKinds());
    ASSERT_TRUE(again.request) << same << ": " << again.error;
    // The spec is compared as one value. Copies, key and printer belong to the request and not to
    // the spec, so each needs a check of its own.
    EXPECT_EQ(again.request->spec, parse.request->spec) << same;
    EXPECT_EQ(again.request->copies, 30) << same;
    EXPECT_TRUE(again.request->key) << same;
    EXPECT_EQ(again.request->printer, PrinterKind::kText) << same;
  }
  // Help is recognised without a kind or an operation, so asking for it must not run into the
  // error for missing words.
  EXPECT_TRUE(ParseMakeArguments(Words("--help"), ShippedKinds()).help);
  EXPECT_TRUE(ParseMakeArguments(Words("whole add --help"), ShippedKinds()).help);

  // With no options the sheet has 2 and 1 digits, 12 problems, one copy and no key. `seed_given`
  // stays false, which tells the caller that it has to supply a seed before running the request.
  parse = ParseMakeArguments(Words("whole add"), ShippedKinds());
  ASSERT_TRUE(parse.request) << parse.error;
  EXPECT_EQ(parse.request->spec.parameters.first_digits, 2);
  EXPECT_EQ(parse.request->spec.parameters.second_digits, 1);
  EXPECT_EQ(parse.request->spec.count, 12);
  EXPECT_EQ(parse.request->copies, 1);
  EXPECT_FALSE(parse.request->seed_given);
  EXPECT_FALSE(parse.request->key);
}

// The banner is what follows the first eight characters of the first line. The screen side of
// these tests sets "Maplewood School" directly, and the printed bytes must match, so the name here
// and the name there have to change together.
constexpr char kSite[] = "SCHOOL01Maplewood School\r\nNorth District\r\n";

// Keeps the printer and the files alive after the run, so that a test can look at the bytes and
// the job marks. The output of one run is read from one `Made`; use a new one for each run that is
// compared.
struct Made {
  MemoryPrinter printer;
  MemoryFileReader files;
};

// Runs make on a memory printer.
void Make(Made& made, const std::string& args, uint32_t seed) {
  made.files.Put("CDE.DAT", kSite);
  const MakeParse parse = ParseMakeArguments(Words(args), ShippedKinds());
  ASSERT_TRUE(parse.request) << parse.error;
  // The parse result is const, so the seed is put into a copy of the request.
  MakeRequest request = *parse.request;
  if (!request.seed_given) request.spec.seed = seed;
  // Default settings are passed, so what these runs print depends on the arguments, the seed and
  // the site file alone.
  RunMake(request, ShippedKinds(), Settings{}, made.files, made.printer);
}

// The job on the screen, its clock set to give `seed`: op, digits, count,
// then Space at the printer prompt.
std::string OnTheScreen(const KindFactory& make_kind, std::vector<std::string> keys,
                        uint32_t seed) {
  TestRig rig;
  // The seed travels as the bit pattern of the clock's float, not as a converted number:
  // 0x46000000 becomes a clock of 8192.0. A numeric cast would give the job another seed and other
  // problems.
  rig.clock = testing::VirtualClock(std::bit_cast<float>(seed));
  rig.ctx.state.site_banner = "Maplewood School";
  // All keys are queued before the job starts, so they must stand in the order of its prompts.
  // Entries that end in a carriage return are typed numbers; the operation and the digits are
  // single keys.
  for (const std::string& k : keys) rig.keys.Type(k);
  rig.keys.Type(" ");
  RunWorksheetJob(rig.ctx, *make_kind());
  return rig.printer_device.bytes();
}

// Ties the two ways of making a sheet together byte for byte, for each shipped kind and each of
// its four operations. A change in the order of random draws on one side only shows up here.
TEST(Make, SameSheetsAsTheJobsOnTheScreen) {
  // `keys` must say the same as `args`, in the order the screen asks. For decimals the places come
  // between the operation and the digits, so places 2, digits 3 2 and count 12 are typed as 1, 2,
  // 3, 2, 12. The fraction multiplication row leaves out both maximums while its keys type 10 and
  // 10, so it also holds make's defaults to those values.
  const struct {
    const char* args;
    KindFactory job;
    std::vector<std::string> keys;
  } kCases[] = {
      {"whole add --digits 3 2 --count 12", MakeWholeNumberKind, {"1", "3", "2", "12\r"}},
      {"whole subtract --digits 2 2 --count 99", MakeWholeNumberKind, {"2", "2", "2", "99\r"}},
      {"whole multiply --digits 4 4 --count 6", MakeWholeNumberKind, {"3", "4", "4", "6\r"}},
      {"whole divide --digits 4 1 --count 24", MakeWholeNumberKind, {"4", "4", "1", "24\r"}},
      {"integer add --digits 1 1 --count 12", MakeIntegerKind, {"1", "1", "1", "12\r"}},
      {"integer subtract --digits 4 4 --count 99", MakeIntegerKind, {"2", "4", "4", "99\r"}},
      {"integer multiply --digits 4 2 --count 15", MakeIntegerKind, {"3", "4", "2", "15\r"}},
      {"integer divide --digits 3 1 --count 24", MakeIntegerKind, {"4", "3", "1", "24\r"}},
      {"decimal add --places 2 --digits 3 2 --count 12",
       MakeDecimalKind,
       {"1", "2\r", "3", "2", "12\r"}},
      {"decimal subtract --places 3 --digits 3 3 --count 99",
       MakeDecimalKind,
       {"2", "3\r", "3", "3", "99\r"}},
      {"decimal multiply --places 1 --digits 4 4 --count 24",
       MakeDecimalKind,
       {"3", "1\r", "4", "4", "24\r"}},
      {"decimal divide --places 2 --digits 2 1 --count 99",
       MakeDecimalKind,
       {"4", "2\r", "2", "1", "99\r"}},
      {"fraction add --max-denominator 20 --max-numerator 15 --count 18",
       MakeFractionKind,
       {"1", "20\r", "15\r", "18\r"}},
      {"fraction subtract --max-denominator 50 --max-numerator 50 --count 99",
       MakeFractionKind,
       {"2", "50\r", "50\r", "99\r"}},
      {"fraction multiply --count 3", MakeFractionKind, {"3", "10\r", "10\r", "3\r"}},
      {"fraction divide --max-denominator 12 --max-numerator 11 --count 30",
       MakeFractionKind,
       {"4", "12\r", "11\r", "30\r"}},
  };
  for (const auto& c : kCases) {
    // Two clock readings are tried for each row, 8192.0 and one with a fraction, about 32769.137,
    // so the match does not rest on a whole-number clock.
    for (uint32_t seed : {0x46000000u, 0x47000123u}) {
      Made made;
      Make(made, c.args, seed);
      EXPECT_EQ(made.printer.bytes(), OnTheScreen(c.job, c.keys, seed)) << c.args << " " << seed;
      // One copy without a separate key set must be recorded as exactly one print job.
      ASSERT_EQ(made.printer.jobs().size(), 1u);
    }
  }
}

// Runs the same command twice and once with the next seed. Equal seeds must give equal bytes for
// the whole set, and seeds that differ by one must not.
TEST(Make, CopiesHaveTheirOwnNumbersAndTheSameSeedGivesTheSameSheets) {
  Made first, again, other;
  Make(first, "whole add --count 99 --copies 30 --seed 417", 0);
  Make(again, "whole add --count 99 --copies 30 --seed 417", 0);
  Make(other, "whole add --count 99 --copies 30 --seed 418", 0);
  EXPECT_EQ(first.printer.bytes(), again.printer.bytes());
  EXPECT_NE(first.printer.bytes(), other.printer.bytes());
  ASSERT_EQ(first.printer.jobs().size(), 30u);
  std::set<std::string> sheets;
  for (const auto& job : first.printer.jobs()) {
    // The start works out to the job's `begin`: with begin 300 and end 500 it is 500 - 200 = 300,
    // for a length of 200. Reading `end` needs a finished job, which each copy of a completed run
    // is.
    const std::string sheet = first.printer.bytes().substr(*job.end - (*job.end - job.begin),
                                                           *job.end - job.begin);
    sheets.insert(sheet);
    EXPECT_EQ(job.job.spec.count, 99);
  }
  // A set drops duplicates, so its size is 30 only when no two copies have the same bytes.
  EXPECT_EQ(sheets.size(), 30u) << "30 different sheets";
}

// No two sheets of a run share a number, whatever the size of the set and
// the seed; a copy whose number repeats is made from the next seed, so the
// first copies of a set keep their sheets and the same seed the same set.
TEST(Make, EverySheetOfASetHasANumberOfItsOwn) {
  // `copies` repeats the number in `args`, because the checks below need it as a value. `seeds` is
  // how many starting seeds the row is run with.
  const struct {
    const char* args;
    int copies;
    int seeds;
  } kCases[] = {
      {"whole add --copies 30", 30, 60},
      {"integer divide --copies 300", 300, 6},
      {"decimal add --count 3 --copies 1000", 1000, 2},
      {"fraction add --count 3 --copies 1000", 1000, 1},
  };
  for (const auto& c : kCases) {
    for (uint32_t seed = 1; seed <= static_cast<uint32_t>(c.seeds); ++seed) {
      Made made;
      // The multiplier spreads the starting seeds: the first row runs from 7919 to 60 * 7919 =
      // 475140, all within the range that `--seed` accepts.
      Make(made, c.args, seed * 7919);
      ASSERT_EQ(made.printer.jobs().size(), static_cast<size_t>(c.copies)) << c.args;
      std::set<int> numbers;
      for (const auto& job : made.printer.jobs()) numbers.insert(job.job.sheet_number);
      // Any repeated sheet number shrinks the set, so a size equal to the copies means that each
      // number is used once.
      EXPECT_EQ(numbers.size(), static_cast<size_t>(c.copies)) << c.args << ", seed " << seed;
    }
  }
  // The set must repeat exactly for the same seed, and a run of a single copy must equal the
  // beginning of the 300-copy run. Changing how repeated numbers are avoided must therefore leave
  // the first copy untouched.
  Made thirty, again, one;
  Make(thirty, "integer divide --copies 300", 5);
  Make(again, "integer divide --copies 300", 5);
  Make(one, "integer divide --copies 1", 5);
  EXPECT_EQ(thirty.printer.bytes(), again.printer.bytes());
  EXPECT_EQ(thirty.printer.bytes().substr(0, one.printer.bytes().size()), one.printer.bytes());
}

// Cuts the key out of the printed lines, then runs the same sheet as a screen job and checks both
// the printer's bytes and the rows left on the screen.
TEST(Make, TheKeyOnPaperIsTheKeyOnTheScreen) {
  Made made;
  Make(made, "whole divide --digits 3 1 --count 15 --key --seed 99", 0);
  const auto lines = PrintedLines(made.printer.bytes());
  // The key follows the ESC ":" page and runs to the last eject.
  size_t start = 0;
  // The loop does not stop at a match, so the last marker line wins. The key starts two lines
  // after it: a marker at index 40 gives a start of 42. The bound leaves out the final line.
  for (size_t k = 0; k + 1 < lines.size(); ++k) {
    if (lines[k] == "\x1b:") start = k + 2;
  }
  // A start of 0 means that no marker was found, and everything below would then examine the sheet
  // instead of the key.
  ASSERT_GT(start, 0u);
  // The final line is left out because it is the eject, which is checked separately on the next
  // line.
  std::vector<std::string> key(lines.begin() + start, lines.end() - 1);
  EXPECT_EQ(lines.back(), "\x0c");
  ASSERT_GE(key.size(), 6u);
  EXPECT_EQ(key[1], std::string(22, ' ') + "ANSWER KEY - WHOLE NUMBER DIVISION");
  EXPECT_EQ(key[3].substr(0, 8), "SHEET # ");
  // The screen of the same sheet, seed for seed, shows those lines.
  TestRig rig;
  // The screen job gets the seed that make uses for copy 0 of seed 99, the only copy in this run.
  rig.clock = testing::VirtualClock(std::bit_cast<float>(CopySeed(99, 0)));
  // This setting is the screen's counterpart of `--key`; the byte comparison below covers the
  // sheet and its key together.
  rig.settings.answer_key_on_printer = true;
  rig.ctx.state.site_banner = "Maplewood School";
  rig.keys.Type("4").Type("3").Type("1").Type("15\r").Type(" ");
  RunWorksheetJob(rig.ctx, *MakeWholeNumberKind());
  EXPECT_EQ(rig.printer_device.bytes(), made.printer.bytes());
  // The last rows of the key stand on the final screen above row 23.
  std::string last_row;
  // Blank lines at the end of the key are passed over, so that the search on the screen is for a
  // row with content.
  for (const std::string& line : key) {
    if (!line.empty()) last_row = line;
  }
  // Finding a remainder proves that the row really holds division answers, so the search below
  // cannot succeed on some other line.
  ASSERT_NE(last_row.find("; R ="), std::string::npos);
  // Screen rows are compared at their full width of 80, so the printed line is padded with spaces
  // first.
  last_row.resize(80, ' ');
  bool shown = false;
  for (int r = 1; r <= 22; ++r) shown = shown || rig.screen.RowText(r) == last_row;
  EXPECT_TRUE(shown) << rig.screen.ToString();
}

// A stop noted from outside ends the run with a break between copies or
// at a pause of the copy being made; the copies before it are complete.
// A set's keys are the keys the sheets' own jobs showed, each sheet made
// again from the SheetSpec its job carries.
TEST(Make, TheKeysOfASetAreTheKeysItsSheetsShowed) {
  // The three command lines differ in kind, count and number of copies, so the keys are rebuilt
  // for a single-page set as well as for longer ones.
  for (const char* args : {"whole divide --count 12 --copies 7 --key --seed 5",
                           "fraction subtract --count 99 --copies 3 --key --seed 6",
                           "decimal add --places 2 --digits 3 2 --count 30 --copies 4 --key --seed 7"}) {
    Made made;
    Make(made, args, 0);
    const MakeParse parse = ParseMakeArguments(Words(args), ShippedKinds());
    const std::vector<MemoryPrinter::JobMark>& jobs = made.printer.jobs();
    // A set with `--key` records one job for each copy and then one job for all the keys: 7 copies
    // give 8 jobs, the keys last.
    ASSERT_EQ(jobs.size(), static_cast<size_t>(parse.request->copies) + 1) << args;
    // Each sheet again, on a context of its own, keeping the key it shows.
    const KindEntry* entry = ShippedKinds().Find(parse.request->spec.kind);
    std::vector<AnswerKeyText> keys;
    TestRig rig;
    rig.ctx.state.site_banner = "Maplewood School";
    // Stops one short of the end, because the last job is the keys' and is not a sheet to be made
    // again.
    for (size_t i = 0; i + 1 < jobs.size(); ++i) {
      const auto kind = entry->make();
      // Only the spec recorded with the printed job goes in. If anything that shapes a sheet were
      // missing from the spec, the key rebuilt here would differ.
      Job job = JobOf(jobs[i].job.spec);
      // The problems have to be drawn before `PrintSheet` is called, since it prints the job that
      // this call fills, including the sheet number checked next.
      MakeProblems(rig.ctx, *kind, job);
      ASSERT_EQ(RoundToWhole(job.sheet_number), jobs[i].job.sheet_number) << args;
      // Printing returns the key's text, which is collected in copy order for the comparison.
      keys.push_back(PrintSheet(rig.ctx, *kind, job, kind->Plan(job.operation)));
    }
    MemoryPrinter expected;
    Printer printer(expected);
    PrintAnswerKeys(printer, keys, true);
    const std::string& bytes = made.printer.bytes();
    // Taking everything from the job's start to the end of the bytes is right only because the key
    // job is the last one.
    const std::string key_job = bytes.substr(jobs.back().begin);
    // The set's key job starts with an eject when its last sheet does not
    // end on a new page; the keys' pages follow.
    ASSERT_GE(key_job.size(), expected.bytes().size()) << args;
    // Compares the tails, so a leading eject does not matter: if the key job is 3 bytes longer
    // than expected, the comparison starts at offset 3. The size check before it keeps this
    // subtraction from wrapping below zero.
    EXPECT_EQ(key_job.substr(key_job.size() - expected.bytes().size()), expected.bytes()) << args;
  }
}

// The keys of a set on the text stream: every page of the key job holds at
// most the line printer's 66 lines, its form feed's line included, and its
// job is named after its lowest sheet number, its numbers in order.
TEST(Make, ASetsKeysKeepToThePageAndTheLowestNumber) {
  // Uses the largest fractions and count that make accepts, over six copies, so the key job has to
  // break into pages.
  Made made;
  Make(made, "fraction add --max-denominator 50 --max-numerator 50 --count 99 --copies 6 --key "
             "--seed 21",
       0);
  const auto& jobs = made.printer.jobs();
  ASSERT_EQ(jobs.size(), 7u);
  const PrintJob& keys = jobs.back().job;
  ASSERT_TRUE(keys.answer_keys);
  std::vector<int> numbers;
  // Collects the copies' numbers in printing order and leaves out the key job. They are sorted
  // afterwards because copies do not come out in the order of their numbers, while the key job
  // must list them that way.
  for (size_t i = 0; i + 1 < jobs.size(); ++i) numbers.push_back(jobs[i].job.sheet_number);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(keys.key_sheet_numbers, numbers);
  EXPECT_EQ(keys.sheet_number, numbers.front()) << "named after the lowest key";
  const std::string key_bytes = made.printer.bytes().substr(jobs.back().begin);
  int lines = 0, pages = 0;
  // `at` is the offset where each line begins; adding 2 steps over the carriage return and line
  // feed.
  for (size_t at = 0; at < key_bytes.size(); at = key_bytes.find("\r\n", at) + 2) {
    ++lines;
    // A line that begins with a form feed closes its page and has already been counted, so the
    // limit of 66 includes it. The count starts again from zero on the next page.
    if (key_bytes[at] == '\f') {
      EXPECT_LE(lines, 66) << "page " << pages;
      ++pages;
      lines = 0;
    }
    // Without this exit, a last line with no line end would make the search return `npos`, and
    // adding 2 to that wraps round to 1, so the loop would start over near the beginning.
    if (key_bytes.find("\r\n", at) == std::string::npos) break;
  }
  // Six sheets' keys must fill at least six pages, which also proves that the page check above was
  // reached.
  EXPECT_GE(pages, 6);
}

// A sheet that does not end on a new page (decimal division runs its rows
// on without page ejects): its key job starts one.
TEST(Make, AKeyAfterASheetWithoutPagesStartsOnANewPage) {
  // Both halves are checked: the key job opens with an eject, and the bytes before it hold no form
  // feed, so that eject is what separates the key from the sheet.
  Made made;
  Make(made, "decimal divide --places 2 --digits 3 2 --count 9 --key --seed 8", 0);
  const auto& jobs = made.printer.jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(made.printer.bytes().substr(jobs[1].begin, 3), "\f\r\n");
  const std::string sheet = made.printer.bytes().substr(0, jobs[1].begin);
  EXPECT_EQ(sheet.find('\f'), std::string::npos) << "the sheet itself ejects no page";
}

// A stop that comes just after a copy's last page ends the run there: no
// further copy is printed.
TEST(Make, AStopAfterACopysLastPagePrintsNoFurtherCopy) {
  class StopAtFirstSheet : public MemoryPrinter {
   public:
    // The base class is called first, so the sheet is recorded as complete before the stop is
    // raised. The stop therefore becomes visible only after the copy's last page.
    void SheetComplete() override {
      MemoryPrinter::SheetComplete();
      stop = true;
    }
    bool stop = false;
  };
  StopAtFirstSheet printer;
  MemoryFileReader files;
  files.Put("CDE.DAT", kSite);
  const MakeParse parse = ParseMakeArguments(Words("whole add --copies 5 --seed 3"), ShippedKinds());
  ASSERT_TRUE(parse.request);
  // The lambda captures the printer by reference, so each time the run asks it sees the flag as it
  // stands then. A copy would stay false, and all five sheets would print.
  EXPECT_THROW(RunMake(*parse.request, ShippedKinds(), Settings{}, files, printer,
                       [&printer] { return printer.stop; }),
               BreakRequested);
  ASSERT_EQ(printer.jobs().size(), 1u);
}

TEST(Make, AStopEndsTheRunWithABreak) {
  // Each value puts the stop at a different point of the run, since the number of checks decides
  // how far it gets.
  for (int checks_before_stop : {1, 2, 5, 9}) {
    Made made;
    made.files.Put("CDE.DAT", kSite);
    const MakeParse parse =
        ParseMakeArguments(Words("whole add --copies 5 --seed 3"), ShippedKinds());
    ASSERT_TRUE(parse.request);
    int checks = 0;
    // The first `checks_before_stop` calls answer false and each later one true: with 2, the third
    // call is the first to stop the run.
    const std::function<bool()> stopped = [&] { return ++checks > checks_before_stop; };
    EXPECT_THROW(
        RunMake(*parse.request, ShippedKinds(), Settings{}, made.files, made.printer, stopped),
        BreakRequested)
        << checks_before_stop;
    const auto& jobs = made.printer.jobs();
    ASSERT_LT(jobs.size(), 5u) << checks_before_stop;
    // The last recorded job may have been cut off and is not checked, but each job before it must
    // have an end.
    for (size_t k = 0; k + 1 < jobs.size(); ++k) EXPECT_TRUE(jobs[k].end) << k;
  }
}

// A kind added to the registry is a kind of make: its slug is taken, its
// form's ranges and defaults are checked and shown, and its rows print
// through the same page frame.
TEST(Make, AKindAddedToTheRegistryIsMadeLikeTheOthers) {
  // The fifth kind goes into a copy of the registry. The shipped one stays as it was, which is
  // checked below where it still refuses "fake".
  KindRegistry kinds = ShippedKinds();
  // The factory builds a new object on each call, so no state passes from one use of the kind to
  // the next.
  kinds.Add(" 5.        Fakes         ", [] { return std::make_unique<testing::FakeKind>(); });

  EXPECT_NE(MakeUsage(kinds).find("  KIND       whole, integer, decimal, fraction or fake\n"),
            std::string::npos);
  // The usage text takes the range and defaults from the kind's form. The same 2 to 4 appears in
  // the error below, and the same 2 and 1 in the parsed defaults.
  EXPECT_NE(MakeUsage(kinds).find("fake 2-4 [2 1]"), std::string::npos) << MakeUsage(kinds);
  EXPECT_EQ(ParseMakeArguments(Words("fake add --digits 5 1"), kinds).error,
            "--digits: the first number's digits must be 2 to 4 (got 5)");
  EXPECT_EQ(ParseMakeArguments(Words("fake add"), ShippedKinds()).error,
            "unknown kind \"fake\": choose whole, integer, decimal or fraction");

  const MakeParse parse = ParseMakeArguments(Words("fake add --count 6 --seed 5"), kinds);
  ASSERT_TRUE(parse.request) << parse.error;
  EXPECT_EQ(parse.request->spec.parameters.first_digits, 2);
  EXPECT_EQ(parse.request->spec.parameters.second_digits, 1);
  Made made;
  made.files.Put("CDE.DAT", kSite);
  // The request names its kind only by slug, so the run needs the same registry that the arguments
  // were parsed with.
  RunMake(*parse.request, kinds, Settings{}, made.files, made.printer);
  const std::vector<std::string> lines = PrintedLines(made.printer.bytes());
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[2], std::string(26, ' ') + "ARITHMETIC - FAKE ADDITION");  // from column 27
  // Counting whole lines shows that each row is printed exactly once. Six problems at three to a
  // row give rows that begin with 1 and 4.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "row 1"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "row 4"), 1);
  ASSERT_EQ(made.printer.jobs().size(), 1u);
  EXPECT_EQ(made.printer.jobs()[0].job.spec.kind, "fake");
  EXPECT_EQ(made.printer.jobs()[0].job.description, "fake-number addition");
}

}  // namespace
}  // namespace drillsmith
