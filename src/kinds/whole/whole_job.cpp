// SPDX-License-Identifier: MIT
#include "kinds/whole/whole_job.h"

#include "kinds/whole/whole_layout.h"
#include "kinds/whole/whole_problems.h"
#include "kinds/whole/whole_rules.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

// The leading numbers are written into the texts, so a row that moves needs its number changed as
// well.
constexpr LabelTable kLabels = {{
    {"1. Add Whole Numbers", " - WHOLE NUMBER ADDITION", "+", "+"},
    {"2. Subtract Whole Numbers", " - WHOLE NUMBER SUBTRACTION", "-", "-"},
    {"3. Multiply Whole Numbers", " - WHOLE NUMBER MULTIPLICATION", "x", "x"},
    {"4. Divide Whole Numbers", " - WHOLE NUMBER DIVISION", ")", kDivisionSampleSymbol},
}};

// Holds one sheet at a time. StartSheet empties the state, MakeProblem fills table_ row by row,
// and FinishSheet adds the formats and number pads; the printing and answer methods read the
// result, so they come last.
class WholeNumberKind : public WorksheetKind {
 public:
  KindTexts Texts() const override {
    return {"WHOLE NUMBERS", "whole", "whole-number", "      ________      "};
  }

  OperationLabels Labels(Operation operation) const override {
    return LabelsOf(kLabels, operation);
  }

  ParameterForm Form(Operation) const override { return DigitsForm{.min_first_digits = 2}; }

  SheetPlan Plan(Operation operation) const override {
    // The other three operations print stacked rows and keep the plan's defaults.
    if (operation != Operation::kDivide) return SheetPlan{};
    // Long division: the DC2 line first, two-line rows with ten blank lines,
    // remainders in the key, no pause by count, and the ESC ":" line and one
    // more eject after the key.
    return SheetPlan{.dc2_before_rows = true,
                     .blank_lines_after_row = 10,
                     .continuation_margin = 2,
                     .key_blank_line_after_row = false,
                     .key_count_pause = false,
                     .after_key = AfterKey::kEscColonAndEject};
  }

  RuleSet RulesTaken(Operation operation) const override { return WholeRulesTaken(operation); }

  int ProblemsUnderRules(const Job& job, int enough) const override {
    return WholeProblemsUnderRules(job, enough);
  }

  // Problems are numbered from 1, so 20 of them take 21 rows. Clearing seen_ matters when the
  // object is used again: otherwise the last sheet's problems would count as repeats on this one.
  void StartSheet(const Job& job) override {
    table_.assign(job.Count() + 1, WholeProblem{});
    seen_.clear();
  }

  // Both ways write row i of table_, but only the ruled one uses seen_. Without rules the numbers
  // come from the job's pools.
  void MakeProblem(Context& ctx, Job& job, int i) override {
    if (job.rules.Any()) {
      MakeRuledWholeProblem(ctx, job, table_, seen_, i);
    } else {
      MakeWholeProblem(ctx, job, table_, i);
    }
  }

  // Has to follow StartSheet, whose assign would wipe the pads set here. The formats depend on the
  // first number's digit count alone, not on the operation.
  void FinishSheet(const Job& job) override {
    formats_ = BuildWholeFormats(job.first_digits);
    for (int k = 1; k <= job.Count(); ++k) table_[k].number_pad = WholeNumberPad(k);
  }

  void PrintRow(Printer& printer, const Job& job, int i) override {
    PrintProblemRow(printer, job.operation, kWholeShape, table_, formats_,
                    Labels(job.operation).worksheet_symbol, i);
  }

  void ShowAnswerRow(ScreenModel& screen, const Job& job, int i) override {
    // The division key row is laid out without formats_; the stacked rows need it.
    if (job.operation == Operation::kDivide) {
      ShowWholeDivisionAnswerRow(screen, table_, i);
    } else {
      ShowStackedAnswerRow(screen, kWholeShape, table_, formats_, i);
    }
  }

  // Takes the count from the job, not from table_, so the job must be the one the sheet was
  // started with.
  SheetProblems Problems(const Job& job) const override {
    return WholeOperandProblems(table_, job.operation, job.Count());
  }

 private:
  WholeProblemTable table_;
  std::vector<Operands> seen_;  // under rules: the problems made so far
  StackedFormats formats_;
};

}  // namespace

// Each call makes a separate object with its own table, owned by the caller.
std::unique_ptr<WorksheetKind> MakeWholeNumberKind() { return std::make_unique<WholeNumberKind>(); }

}  // namespace drillsmith
