// The printed page frame and the answer-key frame around a kind's rows.
//
// The worksheet goes to the printer: a first-page header under the site
// banner, rows of three problems, a page eject after every full page with a
// continuation heading when more rows follow, and exactly one eject at the
// end. The answer key never goes to the printer: it scrolls onto the screen
// in black on white under its own heading.
#ifndef DRILLSMITH_WORKSHEET_PAGE_FRAME_H_
#define DRILLSMITH_WORKSHEET_PAGE_FRAME_H_

#include <functional>
#include <string_view>

#include "shell/context.h"
#include "worksheet/job.h"

namespace drillsmith {

// The date line of whole-number and integer worksheets (80 characters).
inline constexpr std::string_view kWorksheetDateLine =
    "DATE ___/___/___  PERIOD ____  UNIT_____________  NAME _________________________";

// The problem number as printed before a problem: its digits and ".".
std::string ProblemLabel(int number);

// The worksheet status line, the page titles, page number 1 and the
// first-page header up to its sheet line (banner, title, date line, sheet
// number); the caller prints the blank lines that follow it.
void BeginWorksheet(Context& ctx, Job& job, std::string_view date_line);

// How rows fill the pages.
struct PageLayout {
  int problems_per_page = 12;
  int blank_lines_after_row = 8;
  // A continuation heading follows a page eject when i < count - margin,
  // i being the first problem of the row that ended the page.
  int continuation_margin = 3;
};

// Prints rows i = 1, 4, 7, ... up to the count with `print_row(i)`, the
// blank lines after each, the page ejects and continuation headings, and
// one final eject unless the last row ended a page.
void PrintPagedRows(Context& ctx, Job& job, const PageLayout& layout,
                    const std::function<void(int)>& print_row);

// The pause while the printer works: floor(count x 0.8) seconds, 0.8 being
// the single-precision constant.
void WorksheetPause(Context& ctx, const Job& job);

// The answer-key status line, black on white, and the heading with the
// sheet number and page 1, scrolling up from row 24.
void BeginAnswerKey(Context& ctx, Job& job);

// After the answer key: 12 seconds, then (when asked) floor(count / 2.4)
// seconds, 2.4 being the single-precision constant, then the returning
// status line.
void EndAnswerKey(Context& ctx, const Job& job, bool count_pause);

// The usual frame: worksheet with five blank lines under the header, paged
// rows, the pause, the answer key with an empty line after each answer row,
// and the closing pauses.
void PrintWorksheetAndKey(Context& ctx, Job& job, std::string_view date_line,
                          const PageLayout& layout, const std::function<void(int)>& print_row,
                          const std::function<void(int)>& show_answer_row);

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_PAGE_FRAME_H_
