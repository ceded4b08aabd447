// SPDX-License-Identifier: MIT
// Number rules from make's options and the settings: what is taken, what
// is refused before anything is drawn and with which words, how the
// settings' rules join make's and a screen job's, and how a sheet with
// rules names them.
#include <gtest/gtest.h>

#include <bit>

#include "app/make_command.h"
#include "kinds/kinds.h"
#include "support/fake_kind.h"
#include "support/fakes.h"
#include "worksheet/page_frame.h"
#include "worksheet/sheet_maker.h"

namespace drillsmith {
namespace {

using testing::MemoryFileReader;
using testing::MemoryPrinter;
using testing::TestRig;
using testing::Words;

// Refusals fall into three groups: a rule that the kind or operation does not take, rules or
// tables that contradict each other or the digits, and `--no-repeats` with too few different
// problems. For the last group the message carries the computed number, so a change in how a kind
// counts its problems shows here.
TEST(MakeRules, RefusesRulesThatCannotBeDrawnAndSaysWhy) {
  const struct {
    const char* args;
    const char* error;
  } kCases[] = {
      // Rules the kind or the operation does not take.
      {"fraction divide --whole-quotients", "--whole-quotients does not apply to fraction sheets"},
      {"whole add --whole-quotients",
       "--whole-quotients does not apply to whole-number addition, only to division"},
      {"whole multiply --carry",
       "--carry does not apply to whole-number multiplication, only to addition and subtraction"},
      {"integer add --no-carry", "--no-carry does not apply to integer sheets"},
      {"decimal multiply --table 7", "--table does not apply to decimal sheets"},
      {"whole add --table 7",
       "--table does not apply to whole-number addition, only to multiplication and division"},
      {"whole subtract --no-negative", "--no-negative does not apply to whole-number sheets"},
      {"fraction add --exact-digits", "--exact-digits does not apply to fraction sheets"},
      {"integer multiply --proper", "--proper does not apply to integer sheets"},
      {"decimal add --like-denominators", "--like-denominators does not apply to decimal sheets"},
      // Rules that exclude each other, and tables the digits cannot hold.
      {"whole add --carry --no-carry", "--carry and --no-carry exclude each other"},
      {"whole multiply --digits 3 1 --table 12",
       "--table 12 has 2 digits, more than the second number's 1"},
      {"integer divide --digits 3 2 --exact-digits --table 7",
       "--table 7 has 1 digit, but --exact-digits asks for second numbers of 2"},
      {"whole multiply --table 13", "--table takes times tables 2 to 12 (got 13)"},
      {"whole multiply --table 7,x",
       "--table takes times tables 2 to 12 separated by commas, such as 7,8 (got \"7,x\")"},
      {"whole multiply --table", "--table needs its times tables, such as --table 7,8"},
      // Too few different problems for the count.
      {"whole multiply --digits 2 1 --table 7 --no-repeats --count 99",
       "--no-repeats: with digits 2 1 the rules leave only 92 different problems, fewer than the "
       "99 "
       "asked for"},
      {"integer divide --digits 1 1 --whole-quotients --no-negative --table 7 --no-repeats --count "
       "3",
       "--no-repeats: with digits 1 1 the rules leave only 2 different problems, fewer than the 3 "
       "asked for"},
      {"fraction subtract --max-denominator 10 --max-numerator 10 --like-denominators --proper "
       "--no-repeats --count 99",
       "--no-repeats: with max 10/10 the rules leave only 88 different problems, fewer than the 99 "
       "asked for"},
  };
  for (const auto& c : kCases) {
    // The refusal already comes from parsing, so no sheet has to be drawn to learn that the rules
    // cannot be met.
    const MakeParse parse = ParseMakeArguments(Words(c.args), ShippedKinds());
    EXPECT_FALSE(parse.request) << c.args;
    EXPECT_EQ(parse.error, c.error) << c.args;
  }
}

// A kind whose ranges hold `problems` different problems under any rules.
class CountedKind : public testing::FakeKind {
 public:
  // The number is fixed by the test, so the limits can be tried at exactly 0, 1, 11 and 12
  // problems.
  explicit CountedKind(int problems) : problems_(problems) {}
  // The operation is ignored: these two rules are taken for each of them, and no others are.
  RuleSet RulesTaken(Operation) const override { return {Rule::kNoRepeats, Rule::kNoTrivial}; }
  // `enough` caps the answer, so a caller learns whether there are that many problems, not how
  // many exist beyond that. With 11 problems and 12 wanted the result is 11; with 500 it would be
  // 12.
  int ProblemsUnderRules(const Job&, int enough) const override {
    return std::min(problems_, enough);
  }

 private:
  int problems_;
};

TEST(MakeRules, RulesNoProblemMeetsOrTooFewProblemsAreRefused) {
  // One spec is changed step by step through the test. Its digits 2 1 and count of 12 are the
  // figures that the expected messages quote.
  SheetSpec spec{"fake", Operation::kAdd, {2, 1, 0, 0, 0}, 12, 0, {}};
  spec.rules.Set(Rule::kNoTrivial);
  EXPECT_EQ(RulesProblem(CountedKind(0), spec),
            "no problem with digits 2 1 meets all of the rules no-trivial");
  // An empty text means no objection. Without `--no-repeats` a single problem may fill all 12
  // places, so only a count of zero is refused.
  EXPECT_EQ(RulesProblem(CountedKind(1), spec), "") << "one problem, again and again";
  // Added to the rule already set. From here the number of different problems has to reach the
  // count: 11 fails and 12 just passes.
  spec.rules.Set(Rule::kNoRepeats);
  EXPECT_EQ(RulesProblem(CountedKind(11), spec),
            "--no-repeats: with digits 2 1 the rules leave only 11 different problems, fewer "
            "than the 12 asked for");
  EXPECT_EQ(RulesProblem(CountedKind(12), spec), "");
  // With no rules set, even a kind that reports zero problems raises no objection.
  spec.rules = {};
  EXPECT_EQ(RulesProblem(CountedKind(0), spec), "") << "no rules, nothing to meet";
}

// Also checks the edge of the count: digits 2 1 with table 7 leave 92 different problems, as the
// refusal of 99 above reports. Counts go in steps of 3, so 90 is the largest that fits and 93
// would already be too many.
TEST(MakeRules, TakesTheRulesIntoTheSheetsValue) {
  const MakeParse parse = ParseMakeArguments(
      Words(
          "whole multiply --digits 3 1 --exact-digits --table 8 --no-repeats --table=7 --no-triv"),
      ShippedKinds());
  ASSERT_TRUE(parse.request) << parse.error;
  // The text has an order of its own, whatever order the options were typed in. Here 8 was given
  // before 7 and `--no-trivial` came last, shortened; the two `--table` options add up instead of
  // the second replacing the first.
  EXPECT_EQ(RulesText(parse.request->spec.rules), "exact-digits no-trivial no-repeats table 7,8");
  EXPECT_FALSE(ParseMakeArguments(Words("whole add"), ShippedKinds()).request->spec.rules.Any());
  // A count the ranges just hold is drawn.
  EXPECT_TRUE(
      ParseMakeArguments(Words("whole multiply --digits 2 1 --table 7 --no-repeats --count 90"),
                         ShippedKinds())
          .request);
}

TEST(MakeRules, TheSettingsRulesJoinMakesWhereTheSheetTakesThem) {
  // The settings hold rules that no single sheet takes all of: carrying is for whole numbers,
  // proper fractions for fractions, and tables for multiplication and division. Each row shows
  // which of them are left after the rest are dropped without an error.
  Settings settings;
  settings.rules.Set(Rule::kCarry);
  settings.rules.Set(Rule::kNoRepeats);
  settings.rules.Set(Rule::kProper);
  settings.rules.SetTables({9});
  const struct {
    const char* args;
    const char* rules;  // after the settings' are added
    const char* error;
  } kCases[] = {
      {"whole add --exact-digits", "exact-digits no-repeats carry", ""},
      {"whole multiply", "no-repeats table 9", ""},
      {"whole multiply --table 3", "no-repeats table 3,9", ""},
      {"fraction add", "no-repeats proper", ""},
      {"decimal divide", "no-repeats", ""},
      {"whole add --no-carry", "", "--no-carry and the settings' carry exclude each other"},
      {"whole multiply --digits 2 1 --count 99", "",
       "--no-repeats: with digits 2 1 the rules leave only 90 different problems, fewer than the "
       "99 "
       "asked for"},
  };
  for (const auto& c : kCases) {
    // Parsing does not see the settings, so each row parses, including those that fail later. The
    // objections come only from joining the rules.
    const MakeParse parse = ParseMakeArguments(Words(c.args), ShippedKinds());
    ASSERT_TRUE(parse.request) << c.args << ": " << parse.error;
    // Joining the settings' rules changes the request, so a copy is used.
    MakeRequest request = *parse.request;
    EXPECT_EQ(AddSettingsRules(request, settings, ShippedKinds()), c.error) << c.args;
    // Rows that expect an error leave `rules` empty, and the request's rules are not compared for
    // them.
    if (*c.error == '\0') {
      EXPECT_EQ(RulesText(request.spec.rules), c.rules) << c.args;
    }
  }
}

TEST(MakeRules, ASheetWithRulesNamesThemWhereItIsDescribed) {
  const KindEntry* whole = ShippedKinds().Find("whole");
  SheetSpec spec{"whole", Operation::kAdd, {2, 1, 0, 0, 0}, 12, 5, {}};
  // A single rule must show up in three places: in lower case in the description, and in capitals
  // in the titles of the sheet and of its key.
  spec.rules.Set(Rule::kCarry);
  const PrintJob job = DescribePrintJob(*whole->make(), spec, 417);
  EXPECT_EQ(job.description, "whole-number addition, carrying");
  EXPECT_EQ(job.sheet_title, "ARITHMETIC - WHOLE NUMBER ADDITION, CARRYING");
  const PrintJob keys = DescribeKeyJob(*whole->make(), spec, {417});
  EXPECT_EQ(keys.sheet_title, "ANSWER KEY - WHOLE NUMBER ADDITION, CARRYING");
  // The same spec without its rule gives the plain names again, so the addition depends on the
  // rules alone.
  spec.rules = {};
  EXPECT_EQ(DescribePrintJob(*whole->make(), spec, 417).description, "whole-number addition");
  EXPECT_EQ(DescribePrintJob(*whole->make(), spec, 417).sheet_title,
            "ARITHMETIC - WHOLE NUMBER ADDITION");
}

// A whole-number job on the screen with `settings`, its clock set to give
// `seed`: the operation's key, 2 and 1 digits, 99 problems.
std::pair<std::string, SheetSpec> ScreenJob(const Settings& settings, const char* operation,
                                            uint32_t seed) {
  TestRig rig;
  // The settings have to be in place before the job runs, since that is where its rules come from.
  rig.settings = settings;
  rig.clock = testing::VirtualClock(std::bit_cast<float>(seed));
  // The operation's key comes first and the space for the printer prompt last, in the order the
  // job asks.
  for (const char* k : {operation, "2", "1", "99\r", " "}) rig.keys.Type(k);
  RunWorksheetJob(rig.ctx, *ShippedKinds().Find("whole")->make());
  // The spec is read back from the printed job and shows which rules the job really applied, not
  // those the settings asked for. `at` throws if nothing was printed.
  return {rig.printer_device.bytes(), rig.printer_device.jobs().at(0).job.spec};
}

TEST(ScreenRules, TheSettingsRulesApplyToScreenJobsThatCanMeetThem) {
  // The seed holds the bits of 36000.5, and the helper turns them back into that same clock
  // reading, so all jobs in this test start from one seed.
  const uint32_t seed = std::bit_cast<uint32_t>(36000.5f);
  Settings plain;
  Settings ruled;
  ruled.rules.Set(Rule::kNoRepeats);
  ruled.rules.Set(Rule::kCarry);       // borrowing, in subtraction
  ruled.rules.Set(Rule::kNoNegative);  // integers only: left out here
  const auto [plain_bytes, plain_spec] = ScreenJob(plain, "2", seed);
  // Operation 2 is subtraction. Of the three rules set, carry and no-repeats stay and no-negative
  // is dropped, because whole-number sheets do not take it.
  const auto [ruled_bytes, ruled_spec] = ScreenJob(ruled, "2", seed);
  EXPECT_FALSE(plain_spec.rules.Any());
  EXPECT_EQ(RulesText(ruled_spec.rules), "no-repeats carry");
  EXPECT_NE(plain_bytes, ruled_bytes);
  // The ruled sheet is the one make draws from the same value.
  TestRig rig;
  const auto kind = ShippedKinds().Find("whole")->make();
  // The rig keeps its default settings, so the rules and the seed can reach this sheet only
  // through the recorded spec.
  const MadeSheet made = MakeSheetFrom(rig.ctx, *kind, ruled_spec);
  // Only the first `pages` bytes of the two outputs are compared; whatever the screen job sends
  // after them is not part of this check.
  EXPECT_EQ(ruled_bytes.substr(0, made.made_streams->pages),
            made.made_streams->sheet.substr(0, made.made_streams->pages));

  // Rules the ranges cannot meet (not 99 different products of 2 and 1
  // digits in the 9 times table) leave the screen's sheet as it always was.
  ruled.rules.SetTables({9});
  // The job wants 99 problems where only 90 different ones exist. Make refuses the same case with
  // an error, but a screen job drops the settings' rules and prints anyway.
  const auto [unmet_bytes, unmet_spec] = ScreenJob(ruled, "3", seed);
  const auto [plain_product_bytes, plain_product_spec] = ScreenJob(plain, "3", seed);
  // All of the rules are given up together, not just the one that cannot be met, and so the bytes
  // equal those of the job with plain settings.
  EXPECT_FALSE(unmet_spec.rules.Any());
  EXPECT_EQ(unmet_bytes, plain_product_bytes);
}

}  // namespace
}  // namespace drillsmith
