#include "kinds/integer/integer_job.h"

#include "kinds/integer/integer_layout.h"
#include "kinds/integer/integer_problems.h"
#include "shell/routines.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

const std::string kDivisionSampleSymbol(1, static_cast<char>(kDivisionSign));

class IntegerKind : public WorksheetKind {
 public:
  KindTexts Texts() const override {
    return {"INTEGERS", "integer", "integer", "      ________      "};
  }

  OperationLabels Labels(int16_t operation) const override {
    switch (operation) {
      case kAdd:
        return {"1. Add Integers", " - ADDITION OF INTEGERS", "+", "+"};
      case kSubtract:
        return {"2. Subtract Integers", " - SUBTRACTION OF INTEGERS", "-", "-"};
      case kMultiply:
        return {"3. Multiply Integers", " - MULTIPLICATION OF INTEGERS", "x", "x"};
      default:
        return {"4. Divide Integers", " - DIVISION OF INTEGERS", ")", kDivisionSampleSymbol};
    }
  }

  // One-digit numbers are allowed: their signs make them worth drilling.
  ParameterForm Form(int16_t) const override { return DigitsForm{.min_first_digits = 1}; }

  SheetPlan Plan(int16_t operation) const override {
    if (operation != kDivide) {
      // The answers of a row stand on one line, rows one under the other.
      return SheetPlan{.key_blank_line_after_row = false};
    }
    // Long division: the DC2 line first, two-line rows with ten blank
    // lines; in the key an empty line after each row. Both closing pauses
    // run and nothing follows the key.
    return SheetPlan{.dc2_before_rows = true,
                     .blank_lines_after_row = 10,
                     .continuation_margin = 2,
                     .key_blank_line_after_row = true};
  }

  void MakeProblems(Context& ctx, Job& job) override {
    table_.assign(job.Count() + 1, IntegerProblem{});
    SeedFromClock(ctx);
    DrawSheetNumber(ctx, job);
    FillOperandPools(ctx, job, job.first_digits, job.second_digits);
    for (int i = 1; i <= job.Count(); ++i) {
      MakeIntegerProblem(ctx, job, table_, i);
      ShowProgress(ctx, job, i);
    }
    formats_ = BuildIntegerFormats(job.first_digits, job.operation);
  }

  void PrintRow(Printer& printer, const Job& job, int i) override {
    if (job.operation == kDivide) {
      PrintIntegerDivisionRow(printer, table_, formats_, job.worksheet_symbol, i);
    } else {
      PrintIntegerRow(printer, table_, formats_, job.worksheet_symbol, i);
    }
  }

  void ShowAnswerRow(ScreenModel& screen, const Job& job, int i) override {
    if (job.operation == kDivide) {
      ShowIntegerDivisionAnswerRow(screen, table_, formats_, i);
    } else {
      ShowIntegerAnswerRow(screen, table_, formats_, i);
    }
  }

 private:
  IntegerProblemTable table_;
  IntegerFormats formats_;
};

}  // namespace

std::unique_ptr<WorksheetKind> MakeIntegerKind() { return std::make_unique<IntegerKind>(); }

void RunIntegerJob(Context& ctx) {
  IntegerKind kind;
  RunWorksheetJob(ctx, kind);
}

}  // namespace drillsmith
