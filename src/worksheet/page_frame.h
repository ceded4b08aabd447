// The printed page frame and the answer-key frame around a kind's rows.
//
// The worksheet goes to the printer as one print job: a first-page header
// under the site banner, rows of three problems, a page eject after every
// full page with a continuation heading when more rows follow, and one
// eject at the end. The answer key never goes to the printer: it scrolls
// onto the screen under its own heading. What differs between kinds is read
// from the SheetPlan.
#ifndef DRILLSMITH_WORKSHEET_PAGE_FRAME_H_
#define DRILLSMITH_WORKSHEET_PAGE_FRAME_H_

#include <string>

#include "shell/context.h"
#include "worksheet/job.h"
#include "worksheet/sheet_plan.h"

namespace drillsmith {

// The problem number as printed before a problem: its digits and ".".
std::string ProblemLabel(int number);

// What the printer is told about the job before its first byte.
PrintJob DescribePrintJob(const WorksheetKind& kind, const Job& job);

// Prints the worksheet, shows the answer key and runs the pauses and status
// lines back to the menu, as `plan` says. With the answer_key_on_printer
// setting, the key is printed too, after everything else of the job, from
// a new page and line for line as the screen shows it.
void PrintSheet(Context& ctx, WorksheetKind& kind, const Job& job, const SheetPlan& plan);

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_PAGE_FRAME_H_
