#include "worksheet/job.h"

#include <cmath>
#include <optional>

#include "runtime/random_draws.h"
#include "runtime/screen_routines.h"
#include "worksheet/job_screens.h"
#include "worksheet/page_frame.h"

namespace drillsmith {

int Job::Count() const { return RoundToWhole(problem_count); }

void FillOperandPools(Context& ctx, Job& job, int first_digits, int second_digits) {
  const double first_limit = std::pow(10.0, first_digits);
  const double second_limit = std::pow(10.0, second_digits);
  for (int k = 1; k < kPoolSize; ++k) {
    job.first_pool[k] = static_cast<float>(RandomBelow(ctx, first_limit));
    job.second_pool[k] = static_cast<float>(RandomBelow(ctx, second_limit));
  }
}

void DrawSheetNumber(Context& ctx, Job& job) {
  job.sheet_number = static_cast<float>(RandomBelow(ctx, 1000));
  job.sheet_text = NumberText(job.sheet_number);
}

void ShowProgress(Context& ctx, const Job& job, int i) {
  ctx.screen.MoveCursor(job.progress_row, 45);
  ColorYellowOnRed(ctx.screen);
  ScreenPrint(ctx.screen, {FormatField("##", i)}, kEndLine);
}

float DrawFromPool(Context& ctx, const OperandPool& pool) { return pool[RandomWhole(ctx, 100)]; }

std::string OperationTitleLine(std::string_view words) {
  std::string line = "      " + std::string(words);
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
    if (operation || key == kMenuKey) return operation;
  }
}

// The printer prompt and the wait for Space (true) or Esc (false).
bool AwaitPrinterGo(Context& ctx, const Job& job) {
  PrinterPrompt(ctx, job.start_seconds);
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

void MakeProblems(Context& ctx, WorksheetKind& kind, Job& job) {
  kind.StartSheet(job);
  job.seed = SeedFromClock(ctx);
  if (kind.Order(job.operation) == DrawOrder::kSheetNumberThenPools) {
    DrawSheetNumber(ctx, job);
    kind.FillPools(ctx, job);
  } else {
    kind.FillPools(ctx, job);
    DrawSheetNumber(ctx, job);
  }
  for (int i = 1; i <= job.Count(); ++i) {
    kind.MakeProblem(ctx, job, i);
    ShowProgress(ctx, job, i);
  }
  kind.FinishSheet(job);
}

void DrawSheet(Context& ctx, WorksheetKind& kind, Job& job) {
  job.start_seconds = RoundToWhole(ClockSeconds(ctx));
  MakeProblems(ctx, kind, job);
}

void MakeSheet(Context& ctx, WorksheetKind& kind, Job& job) {
  DrawSheet(ctx, kind, job);
  const SheetPlan plan = kind.Plan(job.operation);
  AnswerKeyText key = PrintSheet(ctx, kind, job, plan);
  if (ctx.settings.answer_key_on_printer) PrintKeyJob(ctx, kind, job, {key}, EndsOnNewPage(plan));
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
  MakeProblems(ctx, kind, job);

  if (!AwaitPrinterGo(ctx, job)) return;
  AnswerKeyText key = PrintSheet(ctx, kind, job, plan);
  if (ctx.settings.answer_key_on_printer) {
    PrintKeyJob(ctx, kind, job, {std::move(key)}, EndsOnNewPage(plan));
  }
}

}  // namespace drillsmith
