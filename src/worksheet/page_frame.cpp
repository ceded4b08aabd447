// SPDX-License-Identifier: MIT
#include "worksheet/page_frame.h"

#include <algorithm>
#include <cctype>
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
  // A view, not a copy: the text the plan refers to must outlive the frame.
  std::string_view date_line;
  int16_t page_number = 1;
};

std::string SheetTitle(const WorksheetKind& kind, const Job& job) {
  return "ARITHMETIC" + std::string(kind.Labels(job.operation).operation_title);
}

void PrintFirstPageHeader(Printer& printer, std::string_view banner, const Job& job,
                          const PageFrame& frame, const SheetPlan& plan) {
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

// Prints three problems per pass, where `i` is the number of the first one in the row. In a paged
// plan, problems_per_page must be a multiple of 3 and not zero, because `i + 2` only takes the
// values 3, 6, 9 and so on. With 12 to a page, the row starting at 10 ends the page.
void PrintRows(Printer& printer, WorksheetKind& kind, const Job& job, PageFrame& frame,
               const SheetPlan& plan) {
  const int count = job.Count();
  bool page_ended = false;
  for (int i = 1; i <= count; i += 3) {
    kind.PrintRow(printer, job, i);
    PrinterBlankLines(printer, plan.blank_lines_after_row);
    if (!plan.paged) continue;
    page_ended = (i + 2) % plan.problems_per_page == 0;
    if (page_ended) {
      PageEject(printer);
      ++frame.page_number;
      // Stops a heading from being printed on a page that gets no rows. With 24 problems and a
      // margin of 2, the row at 10 is followed by a heading, but the last row, at 22, is not (22 <
      // 22 fails).
      if (i < count - plan.continuation_margin) {
        PrintContinuationHeading(printer, frame.sheet_title, frame.date_line, job.sheet_text,
                                 frame.page_number);
      }
    }
  }
  // Ejects a partly filled last page. A last page that came out full has already been ejected in
  // the loop, and a second eject would add an empty sheet.
  if (plan.paged && !page_ended) PageEject(printer);
}

PageFrame FrameOf(const WorksheetKind& kind, const Job& job, const SheetPlan& plan) {
  PageFrame frame;
  frame.sheet_title = SheetTitle(kind, job);
  frame.date_line = plan.date_line;
  frame.answer_key_title = "ANSWER KEY" + std::string(kind.Labels(job.operation).operation_title);
  return frame;
}

// The rules in the titles of a sheet's document, in their capitals:
// ", CARRYING"; "" for none.
std::string RulesTitle(const SheetSpec& spec) {
  if (!spec.rules.Any()) return "";
  std::string brief = RulesBrief(spec.rules, spec.operation);
  // toupper is undefined for negative values, which a plain char can hold, hence the step through
  // unsigned char.
  for (char& c : brief) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ", " + brief;
}

// A printer device that keeps what it is sent.
class StreamCapture : public PrinterDevice {
 public:
  // Only a reference is kept, so the string must outlive the capture and any Printer built on it.
  explicit StreamCapture(std::string& bytes) : bytes_(bytes) {}
  void Write(std::string_view bytes) override { bytes_.append(bytes); }

 private:
  std::string& bytes_;
};

// Sends `bytes` to `printer` line by line, as the page frame first printed
// them, so that a destination that cuts a faulty stream back to whole
// lines finds them.
void SendLines(Printer& printer, std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    // The newline stays with its line, and a last piece without one is sent as it is: "ab\ncd"
    // goes out as "ab\n" and then "cd".
    const size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
    printer.Send(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
}

}  // namespace

// Draws the key on the screen and builds the paper version from the screen's transcript of the
// same lines, so the two can't drift apart. The transcript is cut up by position: what is there
// before the first row is the heading, and each row is what its own pass added.
AnswerKeyText ShowAnswerKey(ScreenModel& screen, WorksheetKind& kind, const Job& job,
                            const SheetPlan& plan) {
  PageFrame frame = FrameOf(kind, job, plan);
  StatusLine(screen, StatusMessage::kAnswerKey);
  std::vector<std::string> transcript;
  // Started after the status line is drawn, so that line stays out of the heading.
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
  // page_number is still 1 here, so the line ends in page 2 and "(continued)".
  key.continued_sheet_line = std::string(plan.key_sheet_label) + job.sheet_text + " -" +
                             NumberText(frame.page_number + 1) + " (continued)";
  for (int i = 1; i <= job.Count(); i += 3) {
    // Marks where this row begins in the transcript. The optional blank line is printed before the
    // slice is taken, so it belongs to the row and a page break can't separate them.
    const size_t row_start = transcript.size();
    kind.ShowAnswerRow(screen, job, i);
    if (plan.key_blank_line_after_row) ScreenPrint(screen, {""}, kEndLine);
    key.rows.emplace_back(transcript.begin() + static_cast<std::ptrdiff_t>(row_start),
                          transcript.end());
  }
  // The transcript is a local variable, so the screen must let go of it before the function
  // returns.
  screen.KeepTranscript(nullptr);
  return key;
}

// NumberText puts one character in front of the digits of a number that isn't negative, and substr
// drops it: 7 gives "7.".
std::string ProblemLabel(int number) { return NumberText(number).substr(1) + "."; }

PrintJob DescribePrintJob(const WorksheetKind& kind, const SheetSpec& spec, int sheet_number) {
  PrintJob print_job;
  print_job.sheet_number = sheet_number;
  print_job.spec = spec;
  print_job.sheet_title = "ARITHMETIC" + std::string(kind.Labels(spec.operation).operation_title) +
                          RulesTitle(spec);
  print_job.description =
      std::string(kind.Texts().noun) + " " + std::string(OperationName(spec.operation));
  if (spec.rules.Any()) print_job.description += ", " + RulesBrief(spec.rules, spec.operation);
  return print_job;
}

SheetSpec SpecOfJob(const WorksheetKind& kind, const Job& job) {
  return SheetSpec{std::string(kind.Texts().slug), job.operation, ParametersOf(job), job.Count(),
                   job.seed, job.rules};
}

// Produces the bytes without touching the real printer, by running the page code against a
// capture. The two parts get separate captures because RunSheetPrinting sends them at different
// times, with the answer key shown in between.
SheetStreams RenderSheet(WorksheetKind& kind, const Job& job, const SheetPlan& plan,
                         std::string_view banner) {
  SheetStreams streams;
  PageFrame frame = FrameOf(kind, job, plan);
  {
    StreamCapture capture(streams.pages);
    Printer printer(capture);
    PrintFirstPageHeader(printer, banner, job, frame, plan);
    PrintRows(printer, kind, job, frame, plan);
  }
  StreamCapture capture(streams.after_key);
  Printer printer(capture);
  switch (plan.after_key) {
    case AfterKey::kNothing:
      break;
    case AfterKey::kPageEject:
      PageEject(printer);
      break;
    case AfterKey::kEscColonAndEject:
      PrinterEscColonLine(printer);
      PageEject(printer);
      break;
  }
  return streams;
}

// The order of the printer calls matters: the job is begun, the pages are sent, SheetComplete is
// called, and only after the key has been shown do the after_key bytes and EndJob follow. The
// streams must already be rendered, as nothing is laid out here.
AnswerKeyText RunSheetPrinting(Context& ctx, WorksheetKind& kind, const Job& job,
                               const SheetPlan& plan, const PrintJob& print_job,
                               const SheetStreams& streams,
                               const std::shared_ptr<const MadeStreams>& made) {
  ScreenModel& screen = ctx.screen;
  StatusLine(screen, StatusMessage::kWorksheet, plan.worksheet_status_column);
  ColorWhiteOnBlue(screen);

  if (made) {
    ctx.printer.BeginSheet(print_job, made);
  } else {
    ctx.printer.BeginJob(print_job);
  }
  SendLines(ctx.printer, streams.pages);
  ctx.printer.SheetComplete();
  if (plan.pause_before_printing_pause > 0) ctx.keyboard.PauseOrKey(plan.pause_before_printing_pause);
  // The product is taken in double from the single constant and rounded down: 12 problems give
  // 9.6, so 9.
  ctx.keyboard.PauseOrKey(
      FloorOf(job.problem_count * static_cast<double>(kPrintSecondsPerProblem)));

  AnswerKeyText key = ShowAnswerKey(screen, kind, job, plan);
  ctx.keyboard.PauseOrKey(12);
  ColorWhiteOnBlue(screen);
  if (plan.key_count_pause) {
    ctx.keyboard.PauseOrKey(
        FloorOf(job.problem_count / static_cast<double>(kProblemsPerKeySecond)));
  }
  StatusLine(screen, StatusMessage::kReturning);
  ColorWhiteOnBlue(screen);

  // Sent before EndJob so that these bytes still belong to the sheet's job.
  SendLines(ctx.printer, streams.after_key);
  ctx.printer.EndJob();
  return key;
}

// PrintRows leaves a paged plan just after an eject, and both after_key choices other than
// kNothing finish with one, so either condition is enough. The result suits the `on_new_page`
// argument of the key job.
bool EndsOnNewPage(const SheetPlan& plan) {
  return plan.paged || plan.after_key != AfterKey::kNothing;
}

PrintJob DescribeKeyJob(const WorksheetKind& kind, const SheetSpec& spec, std::vector<int> numbers) {
  // Sorting first makes front() the lowest sheet number, which the job is filed under; an empty
  // list gives 0.
  std::sort(numbers.begin(), numbers.end());
  PrintJob print_job = DescribePrintJob(kind, spec, numbers.empty() ? 0 : numbers.front());
  print_job.answer_keys = true;
  print_job.sheet_title =
      "ANSWER KEY" + std::string(kind.Labels(spec.operation).operation_title) + RulesTitle(spec);
  print_job.key_sheet_numbers = std::move(numbers);
  return print_job;
}

// Uses the same KeyPagePrinter as PrintKeyJob, so the page breaks and ejects match those of a job
// with this one key.
std::string KeyJobStream(const AnswerKeyText& key, bool on_new_page) {
  std::string bytes;
  StreamCapture capture(bytes);
  Printer printer(capture);
  KeyPagePrinter pages(printer, on_new_page);
  pages.Add(key);
  pages.Finish();
  return bytes;
}

void PrintKeyJob(Context& ctx, const WorksheetKind& kind, const Job& job, std::vector<int> numbers,
                 bool on_new_page, const std::function<AnswerKeyText(size_t)>& key_of,
                 std::optional<int> set_first_sheet) {
  // Returns before BeginJob, so an empty list leaves no empty job behind.
  if (numbers.empty()) return;
  // Taken now because `numbers` is moved away on the next line.
  const size_t count = numbers.size();
  PrintJob print_job = DescribeKeyJob(kind, SpecOfJob(kind, job), std::move(numbers));
  print_job.set_first_sheet = set_first_sheet;
  print_job.class_name = ctx.settings.class_name;
  ctx.printer.BeginJob(print_job);
  KeyPagePrinter pages(ctx.printer, on_new_page);
  // Each key is a temporary that is gone once Add returns, so one key is held at a time. `key_of`
  // is called once per index, in rising order.
  for (size_t i = 0; i < count; ++i) pages.Add(key_of(i));
  pages.Finish();
  ctx.printer.SheetComplete();
  ctx.printer.EndJob();
}

void PrintKeyJob(Context& ctx, const WorksheetKind& kind, const Job& job,
                 std::vector<AnswerKeyText> keys, bool on_new_page,
                 std::optional<int> set_first_sheet) {
  // Must match the ascending order DescribeKeyJob gives the numbers, so that key i belongs to
  // number i. Keys with equal numbers keep the order they came in.
  std::stable_sort(keys.begin(), keys.end(), [](const AnswerKeyText& a, const AnswerKeyText& b) {
    return a.sheet_number < b.sheet_number;
  });
  std::vector<int> numbers;
  for (const AnswerKeyText& key : keys) numbers.push_back(key.sheet_number);
  PrintKeyJob(
      ctx, kind, job, std::move(numbers), on_new_page,
      [&keys](size_t i) { return std::move(keys[i]); }, set_first_sheet);
}

}  // namespace drillsmith
