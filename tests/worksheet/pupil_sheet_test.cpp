// SPDX-License-Identifier: MIT
// A sheet made in the pupil layout: the same problems, number and answers
// as the classic sheet of its SheetSpec, the problems as data agreeing with
// an independent working of their operands over many seeds, the bytes its
// job sends being its typesetter's PDF, and the screens' job taking its
// layout from the settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <stdexcept>
#include <string>

#include "pupil/page_plan.h"
#include "support/all_kinds.h"
#include "support/fakes.h"
#include "worksheet/job.h"
#include "worksheet/sheet_maker.h"

namespace drillsmith {
namespace {

using testing::FakeTypesetter;
using testing::TestRig;

// Makes sheets from fixed specs and checks them from three sides: against arithmetic redone here,
// against the classic sheet of the same spec, and through the job that the screens run. The specs
// made here have 24 problems, with the parameters that suit the kind's slug. ExpectWorked uses
// only a problem's operands, so it does not depend on how the kind reached its answer. A pupil
// sheet needs a typesetter on the rig's printer device before it is made, and the fake one returns
// a short text with the sheet number, which makes the bytes easy to predict.
SheetSpec SpecFor(const std::string& kind, Operation operation, uint32_t seed) {
  SheetSpec spec{kind, operation, {}, 24, seed, {}};
  if (kind == "fraction") {
    spec.parameters = {.max_denominator = 20, .max_numerator = 15};
  } else if (kind == "decimal") {
    spec.parameters = {.first_digits = 3, .second_digits = 2, .places = 2};
  } else {
    spec.parameters = {.first_digits = 3, .second_digits = 2};
  }
  return spec;
}

// The empty options leave the type size and the number of problems per page at their defaults.
constexpr LayoutChoice kPupil{SheetLayout::kPupil, {}};

// Gives ten to the power of places, so 4 gives 10000, and zero gives 1.
int64_t Scale(int places) {
  int64_t scale = 1;
  while (places-- > 0) scale *= 10;
  return scale;
}

// The answer of a problem worked from its operands alone.
void ExpectWorked(const ProblemData& p, Operation operation, const std::string& what) {
  if (p.first.is_fraction) {
    // For a fraction, units holds the numerator.
    const int64_t a = p.first.units, b = p.first.denominator;
    const int64_t c = p.second.units, d = p.second.denominator;
    int64_t n = 0, m = 1;
    switch (operation) {
      case Operation::kAdd:
        // Cross-multiplying needs no common denominator first: 1/2 + 1/3 gives 1*3 + 1*2 = 5 over
        // 6.
        n = a * d + c * b, m = b * d;
        break;
      case Operation::kSubtract:
        n = a * d - c * b, m = b * d;
        break;
      case Operation::kMultiply:
        n = a * c, m = b * d;
        break;
      case Operation::kDivide:
        // Dividing multiplies by the inverted second fraction, so the second numerator must not be
        // zero.
        n = a * d, m = b * c;
        break;
    }
    // The answer must be in lowest terms. std::gcd is never negative, so a minus sign stays on the
    // numerator: 1/4 - 3/4 gives -8/16, the divisor is 8 and the result -1/2. A zero difference
    // reduces to 0/1, because gcd(0, m) is m.
    const int64_t g = std::gcd(n, m);
    EXPECT_EQ(p.answer.units, n / g) << what;
    EXPECT_EQ(p.answer.denominator, m / g) << what;
    return;
  }
  // The first operand's places stand for both. Units are whole numbers counted in the last place,
  // so 1.25 has 125 units at two places, and sums and differences need no scaling.
  const int places = p.first.places;
  const int64_t a = p.first.units, b = p.second.units;
  switch (operation) {
    case Operation::kAdd:
      EXPECT_EQ(p.answer, ExactNumber::Decimal(a + b, places)) << what;
      break;
    case Operation::kSubtract:
      EXPECT_EQ(p.answer, ExactNumber::Decimal(a - b, places)) << what;
      break;
    case Operation::kMultiply:
      // Multiplying the units adds up the places: 125 * 50 = 6250 at four places is 0.6250.
      EXPECT_EQ(p.answer, ExactNumber::Decimal(a * b, 2 * places)) << what;
      break;
    case Operation::kDivide:
      if (places == 0) {
        EXPECT_EQ(p.answer.units, a / b) << what;  // toward zero
        // Stops this helper before the remainder is read, since reading an empty optional is
        // undefined.
        ASSERT_TRUE(p.remainder.has_value()) << what;
        EXPECT_EQ(*p.remainder, a % b) << what;  // of the dividend's sign
      } else {
        // Half up on the exact quotient, to twice the places.
        const int64_t scaled = a * Scale(2 * places);
        // Both operands have the same places, so these cancel in the quotient. Adding b before
        // dividing by 2b adds one half, and the integer division then drops the fraction. For 2.00
        // / 0.03 the scaled value is 2000000, and 4000003 / 6 gives 666667, which is 66.6667. The
        // rounding holds for operands that are not negative.
        EXPECT_EQ(p.answer, ExactNumber::Decimal((2 * scaled + b) / (2 * b), 2 * places)) << what;
        EXPECT_FALSE(p.remainder.has_value()) << what;
      }
      break;
  }
}

TEST(PupilSheet, ProblemsAsDataAgreeWithTheirOperandsOverManySeeds) {
  for (const KindEntry& entry : testing::AllKinds()) {
    for (Operation operation : kOperations) {
      for (uint32_t seed = 1; seed <= 40; ++seed) {
        // A new rig and kind for each seed keep one sheet's state out of the next, so a failure
        // can be repeated from its seed alone.
        TestRig rig;
        const auto kind = entry.make();
        const MadeSheet made = MakeSheetFrom(rig.ctx, *kind, SpecFor(entry.slug, operation, seed));
        const SheetProblems problems = kind->Problems(made.job);
        // The spec's count must be met exactly before the problems are checked one by one.
        ASSERT_EQ(problems.size(), 24u);
        for (size_t i = 0; i < problems.size(); ++i) {
          // The text names the kind, operation, seed and problem, counted from 1, because
          // thousands of problems pass through the same checks.
          ExpectWorked(problems[i], operation,
                       entry.slug + " " + std::string(OperationWord(operation)) + " seed " +
                           std::to_string(seed) + " problem " + std::to_string(i + 1));
        }
      }
    }
  }
}

TEST(PupilSheet, IsTheClassicSheetsProblemsNumberAndAnswersSetAnew) {
  for (const KindEntry& entry : testing::AllKinds()) {
    for (Operation operation : kOperations) {
      const SheetSpec spec = SpecFor(entry.slug, operation, 4242);
      // Two rigs and two kind objects keep the sheets apart, so equal problems can come only from
      // the shared spec and its seed.
      TestRig classic_rig, pupil_rig;
      FakeTypesetter typesetter(PaperSize::kA4);
      pupil_rig.printer_device.typesetter = &typesetter;
      pupil_rig.ctx.state.site_banner = "Maplewood School";
      const auto classic_kind = entry.make();
      const auto pupil_kind = entry.make();
      const MadeSheet classic = MakeSheetFrom(classic_rig.ctx, *classic_kind, spec);
      const MadeSheet pupil = MakeSheetFrom(pupil_rig.ctx, *pupil_kind, spec, kPupil);
      // The checks below read through this pointer, so the test has to stop if it is null.
      ASSERT_NE(pupil.pupil, nullptr);
      EXPECT_EQ(classic.pupil, nullptr);
      EXPECT_EQ(pupil.sheet_number, classic.sheet_number);
      EXPECT_EQ(pupil.pupil->problems, classic_kind->Problems(classic.job));
      EXPECT_EQ(pupil.pupil->sheet_number, classic.sheet_number);
      EXPECT_EQ(pupil.pupil->banner, "Maplewood School");
      EXPECT_EQ(pupil.pupil->title, classic.print_job.sheet_title);
      EXPECT_EQ(pupil.pupil->paper, PaperSize::kA4);
      // Only the beginning of the recipe is compared, which must name the kind. The options after
      // it are left open.
      EXPECT_EQ(pupil.pupil->recipe.rfind("drillsmith make " + entry.slug + " ", 0), 0u);
      // The key on the screen stays the classic one; the job's bytes are
      // the typesetter's PDF of the sheet, the key's of its key alone.
      EXPECT_EQ(pupil.key.rows, classic.key.rows);
      const std::string number = std::to_string(classic.sheet_number);
      EXPECT_EQ(pupil.streams.pages, "%PDF pupil sheet " + number + "\n");
      // A pupil sheet sends nothing after the key. The page offset below is therefore the full
      // length of the sheet's bytes.
      EXPECT_EQ(pupil.streams.after_key, "");
      EXPECT_EQ(pupil.made_streams->sheet, pupil.streams.pages);
      EXPECT_EQ(pupil.made_streams->pages, pupil.streams.pages.size());
      EXPECT_EQ(pupil.made_streams->key, "%PDF pupil keys " + number + "\n");
      // This compares pointers: the print job must refer to the same sheet object, not to an equal
      // copy.
      EXPECT_EQ(pupil.print_job.pupil, pupil.pupil);
    }
  }
}

TEST(PupilSheet, IsRefusedWithoutATypesetterAndWithTooManyToAPage) {
  const SheetSpec spec = SpecFor("whole", Operation::kDivide, 1);
  TestRig rig;
  rig.settings.printer = PrinterKind::kText;
  const auto kind = testing::AllKinds()[0].make();
  // The exception is caught by hand because its message is compared too. If nothing is thrown,
  // ADD_FAILURE reports it.
  try {
    MakeSheetFrom(rig.ctx, *kind, spec, kPupil);
    ADD_FAILURE() << "made without a typesetter";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), PupilDestinationProblem(PrinterKind::kText));
  }
  // The refusal has to come before any byte goes to the printer.
  EXPECT_TRUE(rig.printer_device.bytes().empty());
  FakeTypesetter typesetter;
  // With a typesetter in place the first refusal no longer applies, so the next call fails for its
  // 99 problems per page. That error is an invalid_argument, which is not a runtime_error, so the
  // two cannot be confused.
  rig.printer_device.typesetter = &typesetter;
  EXPECT_THROW(MakeSheetFrom(rig.ctx, *kind, spec, {SheetLayout::kPupil, {.per_page = 99}}),
               std::invalid_argument);
  EXPECT_EQ(PupilDestinationProblem(PrinterKind::kPdf), "");
  EXPECT_EQ(PupilDestinationProblem(PrinterKind::kQueue), "");
  EXPECT_NE(PupilDestinationProblem(PrinterKind::kDevice), "");
}

TEST(PupilSheet, TheScreensJobPrintsInTheSettingsLayout) {
  TestRig rig;
  FakeTypesetter typesetter;
  rig.printer_device.typesetter = &typesetter;
  // Asks for more problems per page than large type allows, so that the reduced number can be seen
  // below.
  rig.settings.layout = {SheetLayout::kPupil, {.large = true, .per_page = 90}};
  // This setting is what adds the second job, the one with the keys.
  rig.settings.answer_key_on_printer = true;
  // A whole-number addition of 12 problems of two- and one-digit numbers.
  rig.keys.Type("1").Type("2").Type("1").Type("12\r").Type(" ");
  const auto kind = testing::AllKinds()[0].make();
  RunWorksheetJob(rig.ctx, *kind);
  const auto& jobs = rig.printer_device.jobs();
  ASSERT_EQ(jobs.size(), 2u);
  ASSERT_NE(jobs[0].job.pupil, nullptr);
  // per_page holds for every sheet; this one's large type fits fewer.
  EXPECT_TRUE(jobs[0].job.pupil->options.large);
  // The 90 from the settings is cut to the most that fit this spec in large type on letter paper.
  EXPECT_EQ(jobs[0].job.pupil->options.per_page,
            MostPerPage(jobs[0].job.spec, true, PaperSize::kLetter));
  EXPECT_EQ(jobs[1].job.pupil_keys.size(), 1u);
  const std::string number = std::to_string(jobs[0].job.sheet_number);
  // The device receives the sheet's document first and the key's right after it, with nothing
  // between them.
  EXPECT_EQ(rig.printer_device.bytes(),
            "%PDF pupil sheet " + number + "\n%PDF pupil keys " + number + "\n");
}

}  // namespace
}  // namespace drillsmith
