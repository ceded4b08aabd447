// SPDX-License-Identifier: MIT
#include "worksheet/job.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "pupil/page_plan.h"
#include "runtime/random_draws.h"
#include "runtime/screen_routines.h"
#include "worksheet/job_screens.h"
#include "worksheet/page_frame.h"
#include "worksheet/sheet_maker.h"

namespace drillsmith {

int Job::Count() const { return RoundToWhole(problem_count); }

Job JobOf(const SheetSpec& spec) {
  Job job;
  job.operation = spec.operation;
  job.decimal_places = static_cast<int16_t>(spec.parameters.places);
  job.first_digits = static_cast<int16_t>(spec.parameters.first_digits);
  job.second_digits = static_cast<int16_t>(spec.parameters.second_digits);
  job.max_denominator = static_cast<float>(spec.parameters.max_denominator);
  job.max_numerator = static_cast<float>(spec.parameters.max_numerator);
  job.problem_count = static_cast<float>(spec.count);
  job.seed = spec.seed;
  job.rules = spec.rules;
  return job;
}

SheetParameters ParametersOf(const Job& job) {
  return {job.first_digits, job.second_digits, job.decimal_places,
          RoundToWhole(job.max_denominator), RoundToWhole(job.max_numerator)};
}

void FillOperandPools(Context& ctx, Job& job, int first_digits, int second_digits) {
  const double first_limit = std::pow(10.0, first_digits);
  const double second_limit = std::pow(10.0, second_digits);
  // The two pools are drawn in turn, entry by entry. Filling one pool and then the other would use
  // the same draws for other operands and so change the sheet a seed gives. With 2 digits the
  // limit is 100.
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = static_cast<float>(RandomBelow(ctx, first_limit));
    job.second_pool[k] = static_cast<float>(RandomBelow(ctx, second_limit));
  }
}

void DrawSheetNumber(Context& ctx, Job& job) {
  job.sheet_number = static_cast<float>(RandomBelow(ctx, kSheetNumbers));
  job.sheet_text = NumberText(job.sheet_number);
}

void ShowProgress(Context& ctx, int row, int i) {
  ctx.screen.MoveCursor(row, 45);
  ColorYellowOnRed(ctx.screen);
  ScreenPrint(ctx.screen, {FormatField("##", i)}, kEndLine);
}

float DrawFromPool(Context& ctx, const OperandPool& pool) { return pool[RandomWhole(ctx, 100)]; }

std::string OperationTitleLine(std::string_view words) {
  std::string line = "      " + std::string(words);
  // Pads or cuts to the full row, so nothing of the operation bar shows beside the title. "1. Add
  // Whole Numbers" has 20 characters: 6 + 20 = 26, and 54 spaces follow.
  line.resize(80, ' ');
  return line;
}

namespace {

// Polls for the operation and prints its title line over the bar (unless
// the operation draws it on a cleared screen). Returns the operation, or
// nothing for Menu.
std::optional<Operation> ChooseOperation(Context& ctx, const WorksheetKind& kind) {
  ScreenModel& screen = ctx.screen;
  for (;;) {
    // Sleep until a key is there: a poll of an empty queue would give 0,
    // which is refused without any visible effect.
    ctx.keyboard.WaitUntilQueued();
    const int32_t key = RoundToWhole(TextValue(ctx.keyboard.PollKey()));
    const std::optional<Operation> operation = OperationOfKey(key);
    screen.MoveCursor(1, 1);
    ColorYellowOnRed(screen);
    if (operation && !kind.Labels(*operation).clears_screen) {
      ScreenPrint(screen, {OperationTitleLine(kind.Labels(*operation).title_line)}, kEndLine);
    }
    ColorWhiteOnBlue(screen);
    // Menu and a refused key both leave `operation` empty. Only Menu ends the loop, so the caller
    // can take an empty result to mean Menu.
    if (operation || key == kMenuKey) return operation;
  }
}

// The settings' rules that the job's kind and operation take. The screens
// have no room to say why rules cannot be met together with the ranges
// chosen on them: such a sheet is drawn without rules (its description,
// the journal and the line after the run then name none).
SheetRules ScreenRules(const WorksheetKind& kind, const Job& job, const SheetRules& settings) {
  Job ruled = job;
  ruled.rules = RulesTakenOnly(kind, job.operation, settings);
  if (!RulesProblem(kind, SpecOfJob(kind, ruled)).empty()) return {};
  return ruled.rules;
}

// The printer prompt and the wait for Space (true) or Esc (false).
bool AwaitPrinterGo(Context& ctx, int32_t start_seconds) {
  PrinterPrompt(ctx, start_seconds);
  ColorYellowOnBlue(ctx.screen);
  ctx.screen.MoveCursor(21, 13);
  LowerHalfBar(ctx.screen, 52);
  ColorWhiteOnBlue(ctx.screen);
  for (;;) {
    ctx.keyboard.WaitUntilQueued();
    const std::string key = ctx.keyboard.PollKey();
    if (key == " ") return true;
    if (key == ctx.state.esc_key) return false;
  }
}

}  // namespace

void WorksheetKind::FillPools(Context& ctx, Job& job) {
  FillOperandPools(ctx, job, job.first_digits, job.second_digits);
}

namespace {

// Seeds the draws and draws the sheet number and the pools in the kind's
// order: the first draws of every sheet.
void DrawNumberAndPools(Context& ctx, WorksheetKind& kind, Job& job) {
  kind.StartSheet(job);
  ctx.random.Seed(job.seed);
  if (kind.Order(job.operation) == DrawOrder::kSheetNumberThenPools) {
    DrawSheetNumber(ctx, job);
    kind.FillPools(ctx, job);
  } else {
    kind.FillPools(ctx, job);
    DrawSheetNumber(ctx, job);
  }
}

}  // namespace

void MakeProblems(Context& ctx, WorksheetKind& kind, Job& job, const ProblemProgress& progress) {
  DrawNumberAndPools(ctx, kind, job);
  for (int i = 1; i <= job.Count(); ++i) {
    kind.MakeProblem(ctx, job, i);
    if (progress) progress(i);
  }
  kind.FinishSheet(job);
}

int DrawnSheetNumber(Context& ctx, WorksheetKind& kind, Job& job) {
  if (kind.Order(job.operation) == DrawOrder::kSheetNumberThenPools) {
    // Only the number: the pools come after it.
    ctx.random.Seed(job.seed);
    DrawSheetNumber(ctx, job);
  } else {
    DrawNumberAndPools(ctx, kind, job);
  }
  return RoundToWhole(job.sheet_number);
}

void RunWorksheetJob(Context& ctx, WorksheetKind& kind) {
  Job job;
  ScreenModel& screen = ctx.screen;
  ColorWhiteOnBlue(screen);
  screen.ClearScreen();
  OperationBar(screen, kind.Texts().bar_name);
  ColorWhiteOnBlue(screen);

  const std::optional<Operation> operation = ChooseOperation(ctx, kind);
  if (!operation) return;
  job.operation = *operation;
  const OperationLabels labels = kind.Labels(job.operation);
  if (labels.clears_screen) {
    ColorWhiteOnBlue(screen);
    screen.ClearScreen();
    screen.MoveCursor(1, 1);
    ColorYellowOnRed(screen);
    ScreenPrint(screen, {OperationTitleLine(labels.title_line)}, kEndLine);
    ColorWhiteOnBlue(screen);
  }

  if (!ReadParameters(ctx, kind, job)) return;

  const SheetPlan plan = kind.Plan(job.operation);
  if (plan.working_box_before_clock) {
    WorkingBox(screen);
    job.start_seconds = RoundToWhole(ClockSeconds(ctx));
  } else {
    job.start_seconds = RoundToWhole(ClockSeconds(ctx));
    WorkingBox(screen);
  }
  // The one place a sheet's seed comes from the clock.
  job.seed = SeedFromClock(ctx);
  job.rules = ScreenRules(kind, job, ctx.settings.rules);
  const int progress_row = job.progress_row;
  const SheetSpec spec = SpecOfJob(kind, job);
  LayoutChoice layout = ctx.settings.layout;
  if (layout.IsPupil() && ctx.printer.Typesetter() != nullptr) {
    // The settings' per_page holds for every sheet the screens make; a
    // sheet whose problems need more room gets as many as fit.
    layout.pupil.per_page = std::min(
        layout.pupil.per_page,
        MostPerPage(spec, layout.pupil.large, ctx.printer.Typesetter()->Paper()));
  }
  const MadeSheet made =
      MakeSheetFrom(ctx, kind, spec, layout, [&](int i) { ShowProgress(ctx, progress_row, i); });

  if (!AwaitPrinterGo(ctx, job.start_seconds)) return;
  const AnswerKeyText key = PrintMadeSheet(ctx, kind, made);
  if (ctx.settings.answer_key_on_printer) {
    if (made.pupil) {
      PrintPupilKeyJob(ctx, kind, {made.pupil}, made.sheet_number);
    } else {
      PrintKeyJob(ctx, kind, made.job, {key}, EndsOnNewPage(plan), made.sheet_number);
    }
  }
}

}  // namespace drillsmith
