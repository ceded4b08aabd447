// SPDX-License-Identifier: MIT
// The printed page frame and the answer-key frame around a kind's rows.
//
// The worksheet goes to the printer as one print job: a first-page header
// under the site banner, rows of three problems, a page eject after every
// full page with a continuation heading when more rows follow, and one
// eject at the end. The answer key scrolls onto the screen under its own
// heading; on paper it is a print job of its own after the sheets (see
// key_pages.h). What differs between kinds is read from the SheetPlan.
#ifndef DRILLSMITH_WORKSHEET_PAGE_FRAME_H_
#define DRILLSMITH_WORKSHEET_PAGE_FRAME_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/context.h"
#include "worksheet/job.h"
#include "worksheet/key_pages.h"
#include "worksheet/sheet_plan.h"

namespace drillsmith {

// The problem number as printed before a problem: its digits and ".".
std::string ProblemLabel(int number);

// The printer's bytes of a sheet: its pages, under `banner`, and what the
// printer gets once the answer key has been shown (an ESC ":" line, a page
// eject, or nothing).
struct SheetStreams {
  std::string pages;
  std::string after_key;
};

// The SheetSpec of the sheet `job` of `kind` makes.
SheetSpec SpecOfJob(const WorksheetKind& kind, const Job& job);

// What the printer is told about the sheet of `spec` before its first byte.
// Its rules, if any, follow in a few words: "whole-number addition,
// carrying", and in the title "ARITHMETIC - WHOLE NUMBER ADDITION, CARRYING".
PrintJob DescribePrintJob(const WorksheetKind& kind, const SheetSpec& spec, int sheet_number);

// Lays out the printed sheet of `job` (its problems made) as `plan` says.
SheetStreams RenderSheet(WorksheetKind& kind, const Job& job, const SheetPlan& plan,
                         std::string_view banner);

// Shows the answer key of `job` on `screen` under its status line and
// returns its lines as the screen showed them.
AnswerKeyText ShowAnswerKey(ScreenModel& screen, WorksheetKind& kind, const Job& job,
                            const SheetPlan& plan);

// Prints `streams` as the job `print_job` (a sheet made with `made`, when
// given), shows the answer key and runs
// the pauses and status lines back to the menu, as `plan` says. The
// printer is told when the sheet's last page is out (before the key
// scrolls on), and the job ends after what follows the key. Returns the
// key as the screen showed it.
AnswerKeyText RunSheetPrinting(Context& ctx, WorksheetKind& kind, const Job& job,
                               const SheetPlan& plan, const PrintJob& print_job,
                               const SheetStreams& streams,
                               const std::shared_ptr<const MadeStreams>& made = nullptr);

// Whether the printer stands at the top of a page after a sheet of `plan`.
bool EndsOnNewPage(const SheetPlan& plan);

// What the printer is told about a job of the keys of `numbers` (sheets
// like `spec`), in sheet-number order.
PrintJob DescribeKeyJob(const WorksheetKind& kind, const SheetSpec& spec, std::vector<int> numbers);

// The bytes of a job of `key` alone, as PrintKeyJob prints it.
std::string KeyJobStream(const AnswerKeyText& key, bool on_new_page);

// Prints `keys` (of sheets of `kind` like `job`) as one print job of
// answer keys, from the top of a page, for the class of ctx.settings. A
// set's keys are told the number of its first sheet (`set_first_sheet`),
// after whose file theirs is named.
void PrintKeyJob(Context& ctx, const WorksheetKind& kind, const Job& job,
                 std::vector<AnswerKeyText> keys, bool on_new_page,
                 std::optional<int> set_first_sheet = std::nullopt);

// The same for the keys of the sheets `numbers`, made one at a time so that
// they are never all held: `key_of(i)` gives the i-th key in sheet-number
// order (of `numbers` sorted) when its turn comes.
void PrintKeyJob(Context& ctx, const WorksheetKind& kind, const Job& job, std::vector<int> numbers,
                 bool on_new_page, const std::function<AnswerKeyText(size_t)>& key_of,
                 std::optional<int> set_first_sheet = std::nullopt);

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_PAGE_FRAME_H_
