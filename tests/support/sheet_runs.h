// SPDX-License-Identifier: MIT
// Short ways for tests to make and print a sheet from a job they set up
// themselves (its operation, parameters and seed, or its problems drawn by
// the test), through the same maker, page frame and key as the program.
#ifndef DRILLSMITH_TESTS_SUPPORT_SHEET_RUNS_H_
#define DRILLSMITH_TESTS_SUPPORT_SHEET_RUNS_H_

#include "runtime/context.h"
#include "runtime/number_text.h"
#include "worksheet/job.h"
#include "worksheet/page_frame.h"
#include "worksheet/sheet_maker.h"

namespace drillsmith {

// Prints the sheet `job` (its problems made) as `plan` lays it out, with
// its key on the screen; returns the key as shown.
inline AnswerKeyText PrintSheet(Context& ctx, WorksheetKind& kind, const Job& job,
                                const SheetPlan& plan) {
  return RunSheetPrinting(
      ctx, kind, job, plan,
      DescribePrintJob(kind, SpecOfJob(kind, job), RoundToWhole(job.sheet_number)),
      RenderSheet(kind, job, plan, ctx.state.site_banner));
}

// Makes the sheet of `job` (its operation, parameters and seed) and prints
// it as make does, its key too when the settings print keys; `job` then
// holds the draws.
inline void MakeSheet(Context& ctx, WorksheetKind& kind, Job& job) {
  const MadeSheet made = MakeSheetFrom(ctx, kind, SpecOfJob(kind, job));
  job = made.job;
  const AnswerKeyText key = PrintMadeSheet(ctx, kind, made);
  if (ctx.settings.answer_key_on_printer) {
    PrintKeyJob(ctx, kind, made.job, {key}, EndsOnNewPage(made.plan));
  }
}

}  // namespace drillsmith

#endif  // DRILLSMITH_TESTS_SUPPORT_SHEET_RUNS_H_
