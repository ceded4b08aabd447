#include "worksheet/job.h"

#include <cmath>

#include "shell/routines.h"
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

std::string_view OperationName(int16_t operation) {
  switch (operation) {
    case kAdd:
      return "addition";
    case kSubtract:
      return "subtraction";
    case kMultiply:
      return "multiplication";
    default:
      return "division";
  }
}

namespace {

// Polls for the operation and prints its title line over the bar (unless
// the operation draws it on a cleared screen). Returns the operation, 1 to 5.
int16_t ChooseOperation(Context& ctx, const WorksheetKind& kind, Job& job) {
  ScreenModel& screen = ctx.screen;
  for (;;) {
    // Sleep until a key is there: a poll of an empty queue would give 0,
    // which is refused without any visible effect.
    ctx.keyboard.WaitUntilQueued();
    const int32_t value = RoundToWhole(TextValue(ctx.keyboard.PollKey()));
    const auto operation = static_cast<int16_t>(value);
    ctx.state.operation = operation;
    screen.MoveCursor(1, 1);
    ColorYellowOnRed(screen);
    const bool chosen = operation >= kAdd && operation <= kDivide;
    if (chosen && !kind.Labels(operation).clears_screen) {
      ScreenPrint(screen, {OperationTitleLine(kind.Labels(operation).title_line)}, kEndLine);
    }
    ColorWhiteOnBlue(screen);
    if (chosen) job.operation_title = kind.Labels(operation).operation_title;
    if (operation >= kAdd && operation <= kMenu) return operation;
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

// The operation's texts into the job, and the shared values it writes.
void TakeOperation(Context& ctx, const WorksheetKind& kind, Job& job) {
  const OperationLabels labels = kind.Labels(job.operation);
  ctx.state.operation = job.operation;
  job.operation_title = labels.operation_title;
  job.worksheet_symbol = labels.worksheet_symbol;
  job.sample_symbol = labels.sample_symbol;
  ctx.state.sample_rule = kind.Texts().sample_rule;
}

}  // namespace

void MakeSheet(Context& ctx, WorksheetKind& kind, Job& job) {
  TakeOperation(ctx, kind, job);
  const SheetPlan plan = kind.Plan(job.operation);
  job.start_seconds = RoundToWhole(ClockSeconds(ctx));
  kind.MakeProblems(ctx, job);
  PrintSheet(ctx, kind, job, plan);
}

void RunWorksheetJob(Context& ctx, WorksheetKind& kind) {
  Job job;
  ScreenModel& screen = ctx.screen;
  ColorWhiteOnBlue(screen);
  screen.ClearScreen();
  OperationBar(screen, kind.Texts().bar_name);
  ColorWhiteOnBlue(screen);

  job.operation = ChooseOperation(ctx, kind, job);
  if (job.operation == kMenu) return;
  const OperationLabels labels = kind.Labels(job.operation);
  if (labels.clears_screen) {
    ColorWhiteOnBlue(screen);
    screen.ClearScreen();
    screen.MoveCursor(1, 1);
    ColorYellowOnRed(screen);
    ScreenPrint(screen, {OperationTitleLine(labels.title_line)}, kEndLine);
    ColorWhiteOnBlue(screen);
  }
  TakeOperation(ctx, kind, job);

  if (!ReadParameters(ctx, job, kind.Form(job.operation))) return;

  const SheetPlan plan = kind.Plan(job.operation);
  if (plan.working_box_before_clock) {
    WorkingBox(screen);
    job.start_seconds = RoundToWhole(ClockSeconds(ctx));
  } else {
    job.start_seconds = RoundToWhole(ClockSeconds(ctx));
    WorkingBox(screen);
  }
  kind.MakeProblems(ctx, job);

  if (!AwaitPrinterGo(ctx, job)) return;
  PrintSheet(ctx, kind, job, plan);
}

}  // namespace drillsmith
