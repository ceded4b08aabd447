#include "kinds/fraction/fraction_job.h"

#include "kinds/fraction/fraction_layout.h"
#include "kinds/fraction/fraction_problems.h"
#include "shell/routines.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

class FractionKind : public WorksheetKind {
 public:
  KindTexts Texts() const override {
    return {"FRACTIONS", "fraction", "fraction", "       ----         "};
  }

  // The sign stands between the two fractions with a space each side; the
  // sample box shows a fraction and no sign.
  OperationLabels Labels(int16_t operation) const override {
    switch (operation) {
      case kAdd:
        return {"1. Add Fractions", " - ADDITION OF FRACTIONS", " + ", ""};
      case kSubtract:
        return {"2. Subtract Fractions", " - SUBTRACTION OF FRACTIONS", " - ", ""};
      case kMultiply:
        return {"3. Multiply Fractions", " - MULTIPLICATION OF FRACTIONS", " x ", ""};
      default:
        return {"4. Divide Fractions", " - DIVISION OF FRACTIONS", " % ", ""};
    }
  }

  ParameterForm Form(int16_t) const override { return MaximaForm{}; }

  // Fifteen problems to a page in rows of three lines and seven blank
  // lines, under a header that ends in two empty lines and the DC2 line.
  SheetPlan Plan(int16_t) const override {
    return SheetPlan{.date_line = kFractionDateLine,
                     .header_blank_lines = 2,
                     .dc2_before_rows = true,
                     .problems_per_page = 15,
                     .blank_lines_after_row = 7,
                     .continuation_margin = 2};
  }

  void MakeProblems(Context& ctx, Job& job) override {
    bar_ = FractionBar(job.max_denominator);
    table_.assign(job.Count() + 1, FractionProblem{});
    SeedFromClock(ctx);
    DrawSheetNumber(ctx, job);
    FillFractionPools(ctx, job);
    for (int i = 1; i <= job.Count(); ++i) {
      MakeFractionProblem(ctx, job, table_, i);
      ShowProgress(ctx, job, i);
    }
  }

  void PrintRow(Printer& printer, const Job& job, int i) override {
    PrintFractionRow(printer, table_, bar_, job.worksheet_symbol, i);
  }

  // The key's bars are one "-" longer than the worksheet's.
  void ShowAnswerRow(ScreenModel& screen, const Job&, int i) override {
    ShowFractionAnswerRow(screen, table_, bar_ + "-", i);
  }

 private:
  FractionProblemTable table_;
  std::string bar_;
};

}  // namespace

std::unique_ptr<WorksheetKind> MakeFractionKind() { return std::make_unique<FractionKind>(); }

void RunFractionJob(Context& ctx) {
  FractionKind kind;
  RunWorksheetJob(ctx, kind);
}

}  // namespace drillsmith
