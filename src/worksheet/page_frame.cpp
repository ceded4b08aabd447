#include "worksheet/page_frame.h"

#include "shell/number_text.h"
#include "shell/routines.h"
#include "worksheet/job_screens.h"

namespace drillsmith {
namespace {

constexpr float kPrintSecondsPerProblem = 0.8f;
constexpr float kProblemsPerKeySecond = 2.4f;

}  // namespace

std::string ProblemLabel(int number) { return NumberText(number).substr(1) + "."; }

void BeginWorksheet(Context& ctx, Job& job, std::string_view date_line) {
  StatusLine(ctx.screen, StatusMessage::kWorksheet);
  ColorWhiteOnBlue(ctx.screen);
  job.sheet_title = "ARITHMETIC" + job.operation_title;
  job.page_number = 1;
  job.date_line = date_line;
  job.answer_key_title = "ANSWER KEY" + job.operation_title;

  Printer& printer = ctx.printer;
  const std::string& banner = ctx.state.site_banner;
  PrinterPrint(printer, {""}, kEndLine);
  PrinterPrint(printer, {Tab{CentringColumn(banner.size())}, banner}, kEndLine);
  PrinterPrint(printer, {Tab{CentringColumn(job.sheet_title.size())}, job.sheet_title}, kEndLine);
  PrinterPrint(printer, {""}, kEndLine);
  PrinterPrint(printer, {job.date_line}, kEndLine);
  PrinterPrint(printer, {""}, kEndLine);
  PrinterPrint(printer, {"SHEET # ", job.sheet_text, " -", Number(job.page_number)}, kEndLine);
}

void PrintPagedRows(Context& ctx, Job& job, const PageLayout& layout,
                    const std::function<void(int)>& print_row) {
  const int count = job.Count();
  bool page_ended = false;
  for (int i = 1; i <= count; i += 3) {
    print_row(i);
    PrinterBlankLines(ctx.printer, layout.blank_lines_after_row);
    page_ended = (i + 2) % layout.problems_per_page == 0;
    if (page_ended) {
      PageEject(ctx.printer);
      ++job.page_number;
      if (i < count - layout.continuation_margin) {
        PrintContinuationHeading(ctx.printer, job.sheet_title, job.date_line, job.sheet_text,
                                 job.page_number);
      }
    }
  }
  if (!page_ended) PageEject(ctx.printer);
}

void WorksheetPause(Context& ctx, const Job& job) {
  ctx.keyboard.PauseOrKey(FloorOf(job.problem_count * static_cast<double>(kPrintSecondsPerProblem)));
}

void BeginAnswerKey(Context& ctx, Job& job) {
  ScreenModel& screen = ctx.screen;
  StatusLine(screen, StatusMessage::kAnswerKey);
  ColorBlackOnWhite(screen);
  job.page_number = 1;
  ScreenPrint(screen, {""}, kEndLine);
  ScreenPrint(screen, {Tab{CentringColumn(job.answer_key_title.size())}, job.answer_key_title}, kEndLine);
  ScreenPrint(screen, {""}, kEndLine);
  ScreenPrint(screen, {"SHEET # ", job.sheet_text, " -", Number(job.page_number)}, kEndLine);
  ScreenPrint(screen, {""}, kEndLine);
}

void EndAnswerKey(Context& ctx, const Job& job, bool count_pause) {
  ctx.keyboard.PauseOrKey(12);
  ColorWhiteOnBlue(ctx.screen);
  if (count_pause) {
    ctx.keyboard.PauseOrKey(
        FloorOf(job.problem_count / static_cast<double>(kProblemsPerKeySecond)));
  }
  StatusLine(ctx.screen, StatusMessage::kReturning);
  ColorWhiteOnBlue(ctx.screen);
}

void PrintWorksheetAndKey(Context& ctx, Job& job, std::string_view date_line,
                          const PageLayout& layout, const std::function<void(int)>& print_row,
                          const std::function<void(int)>& show_answer_row) {
  BeginWorksheet(ctx, job, date_line);
  PrinterBlankLines(ctx.printer, 5);
  PrintPagedRows(ctx, job, layout, print_row);
  WorksheetPause(ctx, job);

  BeginAnswerKey(ctx, job);
  for (int i = 1; i <= job.Count(); i += 3) {
    show_answer_row(i);
    ScreenPrint(ctx.screen, {""}, kEndLine);
  }
  EndAnswerKey(ctx, job, true);
}

}  // namespace drillsmith
