#include "kinds/whole/whole_job.h"

#include "kinds/whole/whole_layout.h"
#include "kinds/whole/whole_problems.h"
#include "shell/routines.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

const std::string kDivisionSampleSymbol(1, static_cast<char>(kDivisionSign));

class WholeNumberKind : public WorksheetKind {
 public:
  KindTexts Texts() const override {
    return {"WHOLE NUMBERS", "whole", "whole-number", "      ________      "};
  }

  OperationLabels Labels(int16_t operation) const override {
    switch (operation) {
      case kAdd:
        return {"1. Add Whole Numbers", " - WHOLE NUMBER ADDITION", "+", "+"};
      case kSubtract:
        return {"2. Subtract Whole Numbers", " - WHOLE NUMBER SUBTRACTION", "-", "-"};
      case kMultiply:
        return {"3. Multiply Whole Numbers", " - WHOLE NUMBER MULTIPLICATION", "x", "x"};
      default:
        return {"4. Divide Whole Numbers", " - WHOLE NUMBER DIVISION", ")", kDivisionSampleSymbol};
    }
  }

  ParameterForm Form(int16_t) const override { return DigitsForm{.min_first_digits = 2}; }

  SheetPlan Plan(int16_t operation) const override {
    if (operation != kDivide) return SheetPlan{};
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

  void MakeProblems(Context& ctx, Job& job) override {
    table_.assign(job.Count() + 1, WholeProblem{});
    SeedFromClock(ctx);
    DrawSheetNumber(ctx, job);
    FillOperandPools(ctx, job, job.first_digits, job.second_digits);
    for (int i = 1; i <= job.Count(); ++i) {
      MakeWholeProblem(ctx, job, table_, i);
      ShowProgress(ctx, job, i);
    }
    formats_ = BuildWholeFormats(job.first_digits);
    for (int k = 1; k <= job.Count(); ++k) table_[k].number_pad = WholeNumberPad(k);
  }

  void PrintRow(Printer& printer, const Job& job, int i) override {
    if (job.operation == kDivide) {
      PrintWholeDivisionRow(printer, table_, formats_, job.worksheet_symbol, i);
    } else {
      PrintWholeRow(printer, table_, formats_, job.worksheet_symbol, i);
    }
  }

  void ShowAnswerRow(ScreenModel& screen, const Job& job, int i) override {
    if (job.operation == kDivide) {
      ShowWholeDivisionAnswerRow(screen, table_, i);
    } else {
      ShowWholeAnswerRow(screen, table_, formats_, i);
    }
  }

 private:
  WholeProblemTable table_;
  WholeFormats formats_;
};

}  // namespace

std::unique_ptr<WorksheetKind> MakeWholeNumberKind() { return std::make_unique<WholeNumberKind>(); }

void RunWholeNumberJob(Context& ctx) {
  WholeNumberKind kind;
  RunWorksheetJob(ctx, kind);
}

}  // namespace drillsmith
