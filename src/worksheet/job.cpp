#include "worksheet/job.h"

#include <cmath>

#include "shell/routines.h"
#include "worksheet/job_screens.h"

namespace drillsmith {

int Job::Count() const { return RoundToWhole(problem_count); }

void ResetOperandPools(Context& ctx) {
  ctx.state.first_pool = OperandPool{};
  ctx.state.second_pool = OperandPool{};
}

void FillOperandPools(Context& ctx, int first_digits, int second_digits) {
  const double first_limit = std::pow(10.0, first_digits);
  const double second_limit = std::pow(10.0, second_digits);
  for (int k = 1; k < kPoolSize; ++k) {
    ctx.state.first_pool[k] = static_cast<float>(RandomBelow(ctx, first_limit));
    ctx.state.second_pool[k] = static_cast<float>(RandomBelow(ctx, second_limit));
  }
}

std::string OperationTitleLine(std::string_view words) {
  std::string line = "      " + std::string(words);
  line.resize(80, ' ');
  return line;
}

int16_t ChooseOperation(Context& ctx, const WorksheetKind& kind, Job& job) {
  ScreenModel& screen = ctx.screen;
  for (;;) {
    // Sleep until a key is there: a poll of an empty queue would give 0,
    // which is refused without any visible effect.
    ctx.keyboard.WaitUntilQueued();
    const auto operation = static_cast<int16_t>(RoundToWhole(TextValue(ctx.keyboard.PollKey())));
    ctx.state.operation = operation;
    screen.MoveCursor(1, 1);
    ColorYellowOnRed(screen);
    const bool chosen = operation >= kAdd && operation <= kDivide;
    if (chosen) ScreenPrint(screen, {OperationTitleLine(kind.Labels(operation).title_line)}, kEndLine);
    ColorWhiteOnBlue(screen);
    if (chosen) job.operation_title = kind.Labels(operation).operation_title;
    if (operation >= kAdd && operation <= kMenu) return operation;
  }
}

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

void RunWorksheetJob(Context& ctx, WorksheetKind& kind) {
  Job job;
  kind.ResetProblems(20);
  ResetOperandPools(ctx);
  ColorWhiteOnBlue(ctx.screen);
  ctx.screen.ClearScreen();
  OperationBar(ctx.screen, kind.KindName());
  ColorWhiteOnBlue(ctx.screen);

  const int16_t operation = ChooseOperation(ctx, kind, job);
  if (operation == kMenu) return;
  const OperationLabels labels = kind.Labels(operation);
  job.worksheet_symbol = labels.worksheet_symbol;
  job.sample_symbol = labels.sample_symbol;
  ctx.state.sample_rule = kind.SampleRule();

  if (!kind.ReadParameters(ctx, job)) return;

  // Generation.
  job.start_seconds = RoundToWhole(ClockSeconds(ctx));
  WorkingBox(ctx.screen);
  kind.ResetProblems(job.Count());
  SeedFromClock(ctx);
  job.sheet_number = static_cast<float>(RandomBelow(ctx, 1000));
  job.sheet_text = NumberText(job.sheet_number);
  FillOperandPools(ctx, job.first_digits, job.second_digits);
  for (int i = 1; i <= job.Count(); ++i) {
    kind.MakeProblem(ctx, job, i);
    ctx.screen.MoveCursor(job.progress_row, 45);
    ColorYellowOnRed(ctx.screen);
    ScreenPrint(ctx.screen, {FormatField("##", i)}, kEndLine);
  }
  kind.BuildFormats(job);

  if (!AwaitPrinterGo(ctx, job)) return;
  kind.PrintAndShow(ctx, job);
}

}  // namespace drillsmith
