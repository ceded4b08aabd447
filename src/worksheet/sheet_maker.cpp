// SPDX-License-Identifier: MIT
#include "worksheet/sheet_maker.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

#include "pupil/layout_text.h"
#include "pupil/page_plan.h"
#include "runtime/screen_model.h"
#include "worksheet/parameter_screen.h"

namespace drillsmith {
namespace {

// Checks a sheet specification against a worksheet kind, makes the sheet from it, and prints that
// sheet or a set of pupil answer keys. The checks return text that is empty when nothing is wrong
// and stop at the first problem; SpecProblem goes through kind, operation, count, seed and
// parameters before it asks RulesProblem. Making throws on such text before anything is drawn,
// then fills the kind object and the job, and renders the streams and the key from both. The kind
// object passed to PrintMadeSheet must therefore be the one the sheet was made with.
std::string Range(int low, int high) { return std::to_string(low) + " to " + std::to_string(high); }

// What is wrong with `value` as `what` of range [low, high], if anything.
std::string OutOf(const std::string& what, int value, int low, int high) {
  if (value >= low && value <= high) return "";
  return what + " must be " + Range(low, high) + " (got " + std::to_string(value) + ")";
}

// Each check runs only while `problem` is empty, so the first fault is the one reported and later
// limits rest on values already accepted. The second number may have no more digits than the
// first: with first_digits 3, a second_digits of 4 gives "the second number's digits must be 1 to
// 3 (got 4)".
std::string DigitsProblem(const DigitsForm& form, const SheetParameters& p) {
  // Zero marks a field as unused, so a nonzero value in a field of the other form is refused
  // instead of being ignored.
  if (p.max_denominator != 0 || p.max_numerator != 0) return "maxima are for fraction sheets only";
  std::string problem;
  if (form.asks_places) {
    problem = OutOf("the decimal places", p.places, form.min_places, form.max_places);
  } else if (p.places != 0) {
    problem = "decimal places are for decimal sheets only";
  }
  if (problem.empty()) {
    // The upper limit depends on the decimal places, which is why the places are checked first.
    problem = OutOf("the first number's digits", p.first_digits, form.min_first_digits,
                    form.MaxFirstDigits(p.places));
  }
  if (problem.empty()) {
    problem = OutOf("the second number's digits", p.second_digits, 1, p.first_digits);
  }
  return problem;
}

// The numerator's upper limit is the sheet's own maximum denominator, not a limit of the form.
// With an accepted max_denominator of 12, a max_numerator of 13 is refused.
std::string MaximaProblem(const MaximaForm& form, const SheetParameters& p) {
  if (p.first_digits != 0 || p.second_digits != 0 || p.places != 0) {
    return "digits and places are not for fraction sheets";
  }
  std::string problem = OutOf("the maximum denominator", p.max_denominator, form.min_denominator,
                              form.max_denominator);
  if (problem.empty()) {
    problem = OutOf("the maximum numerator", p.max_numerator, form.min_numerator,
                    p.max_denominator);
  }
  return problem;
}

// "addition and subtraction", "division".
std::string OperationNames(const std::vector<Operation>& operations) {
  std::string names;
  for (size_t k = 0; k < operations.size(); ++k) {
    // The last name is joined with "and", the ones between with a comma. Of three names, k = 1
    // adds ", " and k = 2 adds " and ", giving "a, b and c".
    if (k > 0) names += k + 1 == operations.size() ? " and " : ", ";
    names += OperationName(operations[k]);
  }
  return names;
}

std::string Option(Rule rule) { return "--" + std::string(RuleWord(rule)); }

// A rule the kind does not take for the operation, named with where it
// does apply.
std::string UntakenRule(const WorksheetKind& kind, Operation operation, Rule rule) {
  std::vector<Operation> taking;
  for (Operation other : kOperations) {
    if (kind.RulesTaken(other).Has(rule)) taking.push_back(other);
  }
  const std::string noun(kind.Texts().noun);
  // With no operation to point to, the message speaks of the whole kind; otherwise OperationNames
  // would leave "only to" with nothing after it.
  if (taking.empty()) return Option(rule) + " does not apply to " + noun + " sheets";
  return Option(rule) + " does not apply to " + noun + " " + std::string(OperationName(operation)) +
         ", only to " + OperationNames(taking);
}

// Counts the characters of the decimal text, so 7 gives 1, 12 gives 2 and 0 gives 1.
int DigitCount(int value) { return static_cast<int>(std::to_string(value).size()); }

// A table the second number's digits cannot hold.
std::string TableProblem(const SheetRules& rules, const SheetParameters& p) {
  for (int table : rules.tables) {
    const int digits = DigitCount(table);
    const std::string named = "--table " + std::to_string(table) + " has " +
                              std::to_string(digits) + (digits == 1 ? " digit" : " digits");
    // A table that is too long is refused with or without exact digits; one that is too short is
    // refused only with them. For second_digits 2, table 7 passes here unless exact_digits is set,
    // and table 125 fails either way.
    if (digits > p.second_digits) {
      return named + ", more than the second number's " + std::to_string(p.second_digits);
    }
    if (rules.exact_digits && digits != p.second_digits) {
      return named + ", but --exact-digits asks for second numbers of " +
             std::to_string(p.second_digits);
    }
  }
  return "";
}

}  // namespace

std::string RulesProblem(const WorksheetKind& kind, const SheetSpec& spec) {
  const SheetRules& rules = spec.rules;
  if (!rules.Any()) return "";
  const RuleSet taken = kind.RulesTaken(spec.operation);
  // Rules the operation does not take are reported first, so the count below is asked only for
  // rules that apply.
  for (Rule rule : RulesIn(rules)) {
    if (!taken.Has(rule)) return UntakenRule(kind, spec.operation, rule);
  }
  if (const std::string problem = TableProblem(rules, spec.parameters); !problem.empty()) {
    return problem;
  }
  // Without no-repeats one fitting problem is enough, since it may be printed again. With it, a
  // count of 24 needs 24 different ones, and an answer of 15 gives the "leave only 15" message. As
  // zero has its own message, the second branch concerns no-repeats alone.
  const int enough = rules.no_repeats ? spec.count : 1;
  const int problems = kind.ProblemsUnderRules(JobOf(spec), enough);
  const std::string ranges = ParametersText(spec.parameters);
  if (problems == 0) {
    return "no problem with " + ranges + " meets all of the rules " + RulesText(rules);
  }
  if (problems < enough) {
    return "--no-repeats: with " + ranges + " the rules leave only " + std::to_string(problems) +
           " different problems, fewer than the " + std::to_string(spec.count) + " asked for";
  }
  return "";
}

SheetRules RulesTakenOnly(const WorksheetKind& kind, Operation operation, const SheetRules& rules) {
  // Clears rules in a copy while the loop reads the original, so the caller's rules stay as they
  // were.
  SheetRules kept = rules;
  const RuleSet taken = kind.RulesTaken(operation);
  for (Rule rule : RulesIn(rules)) {
    if (!taken.Has(rule)) kept.Clear(rule);
  }
  return kept;
}

std::string SpecProblem(const WorksheetKind& kind, const SheetSpec& spec) {
  if (spec.kind != kind.Texts().slug) {
    return "the kind \"" + spec.kind + "\" is not " + std::string(kind.Texts().slug);
  }
  // An enum can hold a number that none of its names has, so the range is checked as an int,
  // before kind.Form and the rules are asked about the operation.
  const int operation = static_cast<int>(spec.operation);
  if (operation < 1 || operation > static_cast<int>(kOperations.size())) {
    return "the operation " + std::to_string(operation) + " is none of add, subtract, multiply or divide";
  }
  // Rows hold three problems, so the count must fill them: 24 passes, 25 and 102 do not.
  if (spec.count < 3 || spec.count > 99 || spec.count % 3 != 0) {
    return "the count must be a multiple of 3 from 3 to 99 (got " + std::to_string(spec.count) + ")";
  }
  if (spec.seed >= kSeedCount) {
    return "the seed must be 0 to " + std::to_string(kSeedCount - 1) + " (got " +
           std::to_string(spec.seed) + ")";
  }
  const ParameterForm form = kind.Form(spec.operation);
  const auto* maxima = std::get_if<MaximaForm>(&form);
  // A form that is not MaximaForm is read as DigitsForm; std::get would throw
  // std::bad_variant_access if the variant held something else.
  const std::string problem = maxima != nullptr
                                  ? MaximaProblem(*maxima, spec.parameters)
                                  : DigitsProblem(std::get<DigitsForm>(form), spec.parameters);
  if (!problem.empty()) return problem;
  return RulesProblem(kind, spec);
}

MadeSheet MakeSheetFrom(Context& ctx, WorksheetKind& kind, const SheetSpec& spec,
                        const ProblemProgress& progress) {
  return MakeSheetFrom(ctx, kind, spec, LayoutChoice{}, progress);
}

std::string PupilDestinationProblem(PrinterKind printer) {
  if (printer == PrinterKind::kPdf || printer == PrinterKind::kQueue) return "";
  return "the pupil layout prints to the pdf or queue printer, not to the " +
         std::string(PrinterWordOf(printer)) +
         " printer, which takes the line printer's byte stream";
}

// Takes the title and class from made.print_job and the problems from `kind`, so both must be
// filled in first, as MakeSheetFrom does before calling it.
PupilSheet PupilSheetOf(const WorksheetKind& kind, const MadeSheet& made,
                        const PupilOptions& options, PaperSize paper, const std::string& banner) {
  PupilSheet sheet;
  sheet.spec = made.spec;
  sheet.sheet_number = made.sheet_number;
  sheet.banner = banner;
  sheet.title = made.print_job.sheet_title;
  sheet.key_title = "ANSWER KEY" + std::string(kind.Labels(made.spec.operation).operation_title);
  sheet.problems = kind.Problems(made.job);
  sheet.options = options;
  sheet.paper = paper;
  // The recipe is built from the `options` passed in, not from made.layout.
  sheet.recipe = RecipeCommand(made.spec, LayoutChoice{SheetLayout::kPupil, options});
  sheet.class_name = made.print_job.class_name;
  return sheet;
}

void PrintPupilKeyJob(Context& ctx, const WorksheetKind& kind,
                      std::vector<std::shared_ptr<const PupilSheet>> sheets,
                      std::optional<int> set_first_sheet) {
  // Must come before sheets.front() below, which is undefined on an empty vector.
  if (sheets.empty()) return;
  PupilTypesetter* typesetter = ctx.printer.Typesetter();
  if (typesetter == nullptr) throw std::runtime_error("pupil keys on a printer without a typesetter");
  // Sheets with equal numbers keep the order they were given in. The vector is this function's own
  // copy, so the caller's order does not change.
  std::stable_sort(sheets.begin(), sheets.end(), [](const auto& a, const auto& b) {
    return a->sheet_number < b->sheet_number;
  });
  std::vector<int> numbers;
  for (const auto& sheet : sheets) numbers.push_back(sheet->sheet_number);
  PrintJob job = DescribeKeyJob(kind, sheets.front()->spec, std::move(numbers));
  job.set_first_sheet = set_first_sheet;
  job.class_name = ctx.settings.class_name;
  // Typeset before `sheets` is moved into the job, and before BeginJob, so an exception from the
  // typesetter leaves no job begun.
  const std::string pdf = typesetter->KeysPdf(sheets);
  job.pupil_keys = std::move(sheets);
  ctx.printer.BeginJob(job);
  ctx.printer.Send(pdf);
  ctx.printer.SheetComplete();
  ctx.printer.EndJob();
}

MadeSheet MakeSheetFrom(Context& ctx, WorksheetKind& kind, const SheetSpec& spec,
                        const LayoutChoice& layout, const ProblemProgress& progress) {
  // A refused spec or layout throws before MakeProblems, so `kind` has been given no problems by
  // then.
  if (const std::string problem = SpecProblem(kind, spec); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
  PupilTypesetter* typesetter = nullptr;
  if (layout.IsPupil()) {
    typesetter = ctx.printer.Typesetter();
    if (typesetter == nullptr) {
      throw std::runtime_error(PupilDestinationProblem(ctx.settings.printer));
    }
    if (const std::string problem =
            PerPageProblem(spec, layout.pupil, typesetter->Paper(), "--per-page");
        !problem.empty()) {
      throw std::invalid_argument(problem);
    }
  }
  MadeSheet made;
  made.spec = spec;
  made.job = JobOf(spec);
  made.plan = kind.Plan(spec.operation);
  // The steps below read the problems and draws this leaves in `kind` and made.job, so nothing
  // that depends on them can move above it.
  MakeProblems(ctx, kind, made.job, progress);
  made.sheet_number = RoundToWhole(made.job.sheet_number);
  made.streams = RenderSheet(kind, made.job, made.plan, ctx.state.site_banner);
  {
    // The key's lines as the screen shows them; nobody looks at this screen.
    const auto scratch = std::make_unique<ScreenModel>();
    made.key = ShowAnswerKey(*scratch, kind, made.job, made.plan);
  }
  made.print_job = DescribePrintJob(kind, spec, made.sheet_number);
  made.print_job.class_name = ctx.settings.class_name;
  // The last value is the length of the pages within the joined stream, which tells where
  // after_key begins: 5000 bytes of pages and 40 after them make a stream of 5040 with the mark at
  // 5000.
  made.made_streams = std::make_shared<const MadeStreams>(
      MadeStreams{made.streams.pages + made.streams.after_key,
                  KeyJobStream(made.key, EndsOnNewPage(made.plan)), made.streams.pages.size()});
  made.layout = layout;
  if (typesetter != nullptr) {
    // The same sheet, set for a pupil: the bytes its job sends are its PDF.
    auto pupil = std::make_shared<const PupilSheet>(
        PupilSheetOf(kind, made, layout.pupil, typesetter->Paper(), ctx.state.site_banner));
    // Replaces the line printer streams rendered above. A PDF has nothing to follow it, so
    // after_key is empty and the length stored below covers the whole stream.
    made.streams = SheetStreams{typesetter->SheetPdf(*pupil), ""};
    made.made_streams = std::make_shared<const MadeStreams>(
        MadeStreams{made.streams.pages, typesetter->KeysPdf({pupil}), made.streams.pages.size()});
    // Copied here before the move below, which leaves the local pointer empty; the print job and
    // the made sheet share one pupil sheet.
    made.print_job.pupil = pupil;
    made.pupil = std::move(pupil);
  }
  return made;
}

// Does not run SpecProblem, so the caller must pass a spec that has already been checked.
int SheetNumberOf(Context& ctx, WorksheetKind& kind, const SheetSpec& spec) {
  Job job = JobOf(spec);
  return DrawnSheetNumber(ctx, kind, job);
}

// Hands over the streams already held in `made`, which for a pupil sheet are its PDF, instead of
// rendering them again.
AnswerKeyText PrintMadeSheet(Context& ctx, WorksheetKind& kind, const MadeSheet& made) {
  return RunSheetPrinting(ctx, kind, made.job, made.plan, made.print_job, made.streams,
                          made.made_streams);
}

}  // namespace drillsmith
