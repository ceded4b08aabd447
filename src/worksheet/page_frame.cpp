#include "worksheet/page_frame.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/number_text.h"
#include "runtime/printer_lines.h"
#include "runtime/screen_routines.h"
#include "worksheet/job_screens.h"
#include "runtime/operation.h"

namespace drillsmith {
namespace {

// Singles, as the pause lengths depend on them: floor(12 / 2.4f) is 4, not
// 5, because the single nearest 2.4 is slightly above it.
constexpr float kPrintSecondsPerProblem = 0.8f;
constexpr float kProblemsPerKeySecond = 2.4f;

// What the frame keeps while it prints one sheet: its titles, its date
// line and the page it is on.
struct PageFrame {
  std::string sheet_title;
  std::string answer_key_title;
  std::string_view date_line;
  int16_t page_number = 1;
};

std::string SheetTitle(const WorksheetKind& kind, const Job& job) {
  return "ARITHMETIC" + std::string(kind.Labels(job.operation).operation_title);
}

void PrintFirstPageHeader(Context& ctx, const Job& job, const PageFrame& frame,
                          const SheetPlan& plan) {
  Printer& printer = ctx.printer;
  const std::string& banner = ctx.state.site_banner;
  PrinterPrint(printer, {""}, kEndLine);
  PrinterPrint(printer, {Tab{CentringColumn(banner.size())}, banner}, kEndLine);
  PrinterPrint(printer, {Tab{CentringColumn(frame.sheet_title.size())}, frame.sheet_title},
               kEndLine);
  PrinterPrint(printer, {""}, kEndLine);
  PrinterPrint(printer, {frame.date_line}, kEndLine);
  PrinterPrint(printer, {""}, kEndLine);
  PrinterPrint(printer, {"SHEET # ", job.sheet_text, " -", Number(frame.page_number)}, kEndLine);
  PrinterBlankLines(printer, plan.header_blank_lines);
  if (plan.dc2_before_rows) PrinterDC2Line(printer);
}

void PrintRows(Context& ctx, WorksheetKind& kind, const Job& job, PageFrame& frame,
               const SheetPlan& plan) {
  const int count = job.Count();
  bool page_ended = false;
  for (int i = 1; i <= count; i += 3) {
    kind.PrintRow(ctx.printer, job, i);
    PrinterBlankLines(ctx.printer, plan.blank_lines_after_row);
    if (!plan.paged) continue;
    page_ended = (i + 2) % plan.problems_per_page == 0;
    if (page_ended) {
      PageEject(ctx.printer);
      ++frame.page_number;
      if (i < count - plan.continuation_margin) {
        PrintContinuationHeading(ctx.printer, frame.sheet_title, frame.date_line, job.sheet_text,
                                 frame.page_number);
      }
    }
  }
  if (plan.paged && !page_ended) PageEject(ctx.printer);
}

// Shows the key and returns its lines as the screen showed them.
AnswerKeyText ShowAnswerKey(Context& ctx, WorksheetKind& kind, const Job& job, PageFrame& frame,
                            const SheetPlan& plan) {
  ScreenModel& screen = ctx.screen;
  StatusLine(screen, StatusMessage::kAnswerKey);
  std::vector<std::string> transcript;
  screen.KeepTranscript(&transcript);
  if (plan.key_in_black_on_white) ColorBlackOnWhite(screen);
  frame.page_number = 1;
  ScreenPrint(screen, {""}, kEndLine);
  ScreenPrint(screen, {Tab{CentringColumn(frame.answer_key_title.size())}, frame.answer_key_title},
              kEndLine);
  ScreenPrint(screen, {""}, kEndLine);
  ScreenPrint(screen, {plan.key_sheet_label, job.sheet_text, " -", Number(frame.page_number)},
              kEndLine);
  ScreenPrint(screen, {""}, kEndLine);
  AnswerKeyText key;
  key.sheet_number = RoundToWhole(job.sheet_number);
  key.heading = transcript;
  key.continued_sheet_line = std::string(plan.key_sheet_label) + job.sheet_text + " -" +
                             NumberText(frame.page_number + 1) + " (continued)";
  for (int i = 1; i <= job.Count(); i += 3) {
    const size_t row_start = transcript.size();
    kind.ShowAnswerRow(screen, job, i);
    if (plan.key_blank_line_after_row) ScreenPrint(screen, {""}, kEndLine);
    key.rows.emplace_back(transcript.begin() + static_cast<std::ptrdiff_t>(row_start),
                          transcript.end());
  }
  screen.KeepTranscript(nullptr);
  return key;
}

}  // namespace

std::string ProblemLabel(int number) { return NumberText(number).substr(1) + "."; }

PrintJob DescribePrintJob(const WorksheetKind& kind, const Job& job) {
  PrintJob print_job;
  print_job.sheet_number = RoundToWhole(job.sheet_number);
  print_job.kind = kind.Texts().slug;
  print_job.operation = OperationName(job.operation);
  print_job.sheet_title = SheetTitle(kind, job);
  print_job.description = std::string(kind.Texts().noun) + " " + print_job.operation;
  print_job.problem_count = job.Count();
  print_job.making = {job.first_digits,
                      job.second_digits,
                      job.decimal_places,
                      RoundToWhole(job.max_denominator),
                      RoundToWhole(job.max_numerator),
                      job.seed};
  return print_job;
}

AnswerKeyText PrintSheet(Context& ctx, WorksheetKind& kind, const Job& job, const SheetPlan& plan) {
  ScreenModel& screen = ctx.screen;
  StatusLine(screen, StatusMessage::kWorksheet, plan.worksheet_status_column);
  ColorWhiteOnBlue(screen);
  PageFrame frame;
  frame.sheet_title = SheetTitle(kind, job);
  frame.date_line = plan.date_line;
  frame.answer_key_title = "ANSWER KEY" + std::string(kind.Labels(job.operation).operation_title);

  ctx.printer.BeginJob(DescribePrintJob(kind, job));
  PrintFirstPageHeader(ctx, job, frame, plan);
  PrintRows(ctx, kind, job, frame, plan);
  ctx.printer.SheetComplete();
  if (plan.pause_before_printing_pause > 0) ctx.keyboard.PauseOrKey(plan.pause_before_printing_pause);
  ctx.keyboard.PauseOrKey(
      FloorOf(job.problem_count * static_cast<double>(kPrintSecondsPerProblem)));

  AnswerKeyText key = ShowAnswerKey(ctx, kind, job, frame, plan);
  ctx.keyboard.PauseOrKey(12);
  ColorWhiteOnBlue(screen);
  if (plan.key_count_pause) {
    ctx.keyboard.PauseOrKey(
        FloorOf(job.problem_count / static_cast<double>(kProblemsPerKeySecond)));
  }
  StatusLine(screen, StatusMessage::kReturning);
  ColorWhiteOnBlue(screen);

  switch (plan.after_key) {
    case AfterKey::kNothing:
      break;
    case AfterKey::kPageEject:
      PageEject(ctx.printer);
      break;
    case AfterKey::kEscColonAndEject:
      PrinterEscColonLine(ctx.printer);
      PageEject(ctx.printer);
      break;
  }
  ctx.printer.EndJob();
  return key;
}

bool EndsOnNewPage(const SheetPlan& plan) {
  return plan.paged || plan.after_key != AfterKey::kNothing;
}

PrintJob DescribeKeyJob(const WorksheetKind& kind, const Job& job, std::vector<int> numbers) {
  PrintJob print_job = DescribePrintJob(kind, job);
  print_job.answer_keys = true;
  print_job.sheet_title = "ANSWER KEY" + std::string(kind.Labels(job.operation).operation_title);
  std::sort(numbers.begin(), numbers.end());
  print_job.key_sheet_numbers = std::move(numbers);
  if (!print_job.key_sheet_numbers.empty()) {
    print_job.sheet_number = print_job.key_sheet_numbers.front();
  }
  return print_job;
}

void PrintKeyJob(Context& ctx, const WorksheetKind& kind, const Job& job, std::vector<int> numbers,
                 bool on_new_page, const std::function<AnswerKeyText(size_t)>& key_of) {
  if (numbers.empty()) return;
  const size_t count = numbers.size();
  ctx.printer.BeginJob(DescribeKeyJob(kind, job, std::move(numbers)));
  KeyPagePrinter pages(ctx.printer, on_new_page);
  for (size_t i = 0; i < count; ++i) pages.Add(key_of(i));
  pages.Finish();
  ctx.printer.SheetComplete();
  ctx.printer.EndJob();
}

void PrintKeyJob(Context& ctx, const WorksheetKind& kind, const Job& job,
                 std::vector<AnswerKeyText> keys, bool on_new_page) {
  std::stable_sort(keys.begin(), keys.end(), [](const AnswerKeyText& a, const AnswerKeyText& b) {
    return a.sheet_number < b.sheet_number;
  });
  std::vector<int> numbers;
  for (const AnswerKeyText& key : keys) numbers.push_back(key.sheet_number);
  PrintKeyJob(ctx, kind, job, std::move(numbers), on_new_page,
              [&keys](size_t i) { return std::move(keys[i]); });
}

}  // namespace drillsmith
