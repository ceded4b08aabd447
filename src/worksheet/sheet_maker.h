// SPDX-License-Identifier: MIT
// One maker for every sheet: a SheetSpec in, the made sheet out.
//
// A made sheet holds everything printing and checking need: the problems
// as data (in the kind object it was made with, and the job's draws), the
// printer stream of its pages, its answer key as the screen shows it, and
// the stream of that key as a job of its own. The screen job, make, the
// sheet journal's checks and reprint all make their sheets here, from the
// SheetSpec alone, so the same value gives the same bytes wherever it is made.
#ifndef DRILLSMITH_WORKSHEET_SHEET_MAKER_H_
#define DRILLSMITH_WORKSHEET_SHEET_MAKER_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/context.h"
#include "runtime/layout_choice.h"
#include "runtime/pupil_sheet.h"
#include "runtime/sheet_value.h"
#include "worksheet/job.h"
#include "worksheet/key_pages.h"
#include "worksheet/page_frame.h"
#include "worksheet/sheet_plan.h"

namespace drillsmith {

struct MadeSheet {
  SheetSpec spec;
  Job job;  // the parameters and the draws (sheet number, pools)
  SheetPlan plan;
  int sheet_number = 0;
  SheetStreams streams;
  AnswerKeyText key;
  // What the printer is told of the sheet, and the streams it was made with
  // (the sheet's whole job, and the key as a job of its own) for the journal.
  PrintJob print_job;
  std::shared_ptr<const MadeStreams> made_streams;
  // The layout it is printed in. For the pupil layout, `pupil` is the sheet
  // its pages are set from, `streams.pages` and made_streams->sheet are
  // the PDF of those pages and made_streams->key the PDF of its key alone;
  // `key` stays the key the screen shows.
  LayoutChoice layout;
  std::shared_ptr<const PupilSheet> pupil;
};

// "" when `kind` makes sheets of `spec`; else what is wrong, naming the
// value: a kind or operation it does not make, a parameter out of its
// form's range, a count that is not a multiple of 3 from 3 to 99, a seed
// out of range, rules it cannot draw by (RulesProblem).
std::string SpecProblem(const WorksheetKind& kind, const SheetSpec& spec);

// "" when `kind` can draw the problems of `spec` under its rules; else why
// not, before anything is drawn: a rule the kind or operation does not
// take ("--whole-quotients does not apply to fraction sheets"), a table
// the second number's digits cannot hold, rules no problem of the ranges
// meets together, or fewer different problems than the count when
// no-repeats is set. SpecProblem asks it once the parameters are good.
std::string RulesProblem(const WorksheetKind& kind, const SheetSpec& spec);

// The rules of `rules` that `kind` takes for `operation`: the settings'
// rules, which apply to every sheet they fit.
SheetRules RulesTakenOnly(const WorksheetKind& kind, Operation operation, const SheetRules& rules);

// Makes the sheet of `spec` with `kind` (a fresh object, which then holds
// the problems), drawing from ctx.random seeded with spec.seed, under the
// site banner of ctx.state. `progress` is told each problem as it is
// made. Throws std::invalid_argument with SpecProblem's words when `kind`
// does not make `spec`.
MadeSheet MakeSheetFrom(Context& ctx, WorksheetKind& kind, const SheetSpec& spec,
                        const ProblemProgress& progress = {});

// The same in `layout`. A pupil sheet is set by the typesetter of
// ctx.printer, on its paper; a printer without one throws
// std::runtime_error (PupilDestinationProblem's words), and a per_page
// that does not fit std::invalid_argument (PerPageProblem's).
MadeSheet MakeSheetFrom(Context& ctx, WorksheetKind& kind, const SheetSpec& spec,
                        const LayoutChoice& layout, const ProblemProgress& progress = {});

// "" when `printer` can print the pupil layout; else why not, naming it.
std::string PupilDestinationProblem(PrinterKind printer);

// The pupil sheet of a made sheet's problems (its pages not yet set).
PupilSheet PupilSheetOf(const WorksheetKind& kind, const MadeSheet& made,
                        const PupilOptions& options, PaperSize paper, const std::string& banner);

// Prints the keys of the pupil sheets `sheets` as one job of answer keys,
// in sheet-number order, set by the typesetter of ctx.printer, for the
// class of ctx.settings; a set's keys are told the number of its first
// sheet, as PrintKeyJob tells them.
void PrintPupilKeyJob(Context& ctx, const WorksheetKind& kind,
                      std::vector<std::shared_ptr<const PupilSheet>> sheets,
                      std::optional<int> set_first_sheet = std::nullopt);

// The sheet number `spec` draws, without making its problems.
int SheetNumberOf(Context& ctx, WorksheetKind& kind, const SheetSpec& spec);

// Prints the made sheet on ctx.printer and shows its key on ctx.screen,
// with the pauses and status lines of a job (RunSheetPrinting). Returns the
// key as shown.
AnswerKeyText PrintMadeSheet(Context& ctx, WorksheetKind& kind, const MadeSheet& made);

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_SHEET_MAKER_H_
