#include "kinds/whole/whole_job.h"

#include "kinds/whole/whole_layout.h"
#include "kinds/whole/whole_problems.h"
#include "shell/routines.h"
#include "worksheet/job.h"
#include "worksheet/page_frame.h"
#include "worksheet/parameter_screen.h"

namespace drillsmith {
namespace {

const std::string kDivisionSampleSymbol(1, static_cast<char>(kDivisionSign));

class WholeNumberKind : public WorksheetKind {
 public:
  std::string_view KindName() const override { return "WHOLE NUMBERS"; }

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

  std::string_view SampleRule() const override { return "      ________      "; }

  bool ReadParameters(Context& ctx, Job& job) override {
    return ReadDigitParameters(ctx, job, 2);
  }

  void ResetProblems(int count) override { table_.assign(count + 1, WholeProblem{}); }

  void MakeProblem(Context& ctx, const Job& job, int i) override {
    MakeWholeProblem(ctx, ctx.state.operation, job.first_digits, job.second_digits, table_, i);
  }

  void BuildFormats(const Job& job) override { formats_ = BuildWholeFormats(job.first_digits); }

  void PrintAndShow(Context& ctx, Job& job) override {
    if (ctx.state.operation == kDivide) {
      for (int k = 1; k <= job.Count(); ++k) table_[k].number_pad = WholeNumberPad(k);
      BeginWorksheet(ctx, job, kWorksheetDateLine);
      PrinterBlankLines(ctx.printer, 5);
      PrintWholeDivisionSheet(ctx, job, table_, formats_);
      return;
    }
    PrintWorksheetAndKey(
        ctx, job, kWorksheetDateLine, PageLayout{},
        [&](int i) { PrintWholeRow(ctx.printer, table_, formats_, job.worksheet_symbol, i); },
        [&](int i) { ShowWholeAnswerRow(ctx.screen, table_, formats_, i); });
  }

 private:
  WholeProblemTable table_;
  WholeFormats formats_;
};

}  // namespace

void RunWholeNumberJob(Context& ctx) {
  WholeNumberKind kind;
  RunWorksheetJob(ctx, kind);
}

}  // namespace drillsmith
