#include "kinds/decimal/decimal_job.h"

#include "kinds/decimal/decimal_formats.h"
#include "kinds/decimal/decimal_layout.h"
#include "kinds/decimal/decimal_products.h"
#include "kinds/decimal/decimal_sums.h"
#include "shell/routines.h"

namespace drillsmith {
namespace {

constexpr char kDivisionSampleSymbol[] = {static_cast<char>(kDivisionSign), '\0'};

bool IsProductOperation(int16_t operation) {
  return operation == kMultiply || operation == kDivide;
}

class DecimalKind : public WorksheetKind {
 public:
  KindTexts Texts() const override {
    return {"DECIMALS", "decimal", "decimal", "      ________      "};
  }

  OperationLabels Labels(int16_t operation) const override {
    switch (operation) {
      case kAdd:
        return {"1. Add Decimals", " - ADDITION OF DECIMALS", "+", "+"};
      case kSubtract:
        return {"2. Subtract Decimals", " - SUBTRACTION OF DECIMALS", "-", "-"};
      case kMultiply:
        return {"3. Multiply Decimals", " - MULTIPLICATION OF DECIMALS", "x", "x",
                /*clears_screen=*/true};
      default:
        return {"4. Divide Decimals", " - DIVISION OF DECIMALS", ")", kDivisionSampleSymbol,
                /*clears_screen=*/true};
    }
  }

  ParameterForm Form(int16_t) const override {
    return DigitsForm{.min_first_digits = 2, .asks_places = true, .symbol_column = 58};
  }

  SheetPlan Plan(int16_t operation) const override {
    if (!IsProductOperation(operation)) {
      // The status line one column to the right, three blank lines under
      // the header, and an empty page after the answer key.
      return SheetPlan{.worksheet_status_column = 2,
                       .date_line = kDecimalSumDateLine,
                       .header_blank_lines = 3,
                       .after_key = AfterKey::kPageEject};
    }
    // The progress box before the clock, and "SHEET #" in the key's
    // heading without the space the printed heading has.
    SheetPlan plan{.working_box_before_clock = true,
                   .date_line = kDecimalProductDateLine,
                   .continuation_margin = 2,
                   .key_sheet_label = "SHEET #"};
    if (operation == kDivide) {
      // Rows straight after one another on one long page, two pauses
      // after it, and the key in the status line's blinking colours.
      plan.paged = false;
      plan.blank_lines_after_row = 0;
      plan.pause_before_printing_pause = 12;
      plan.key_in_black_on_white = false;
    }
    return plan;
  }

  void MakeProblems(Context& ctx, Job& job) override {
    const int count = job.Count();
    if (IsProductOperation(job.operation)) {
      products_.assign(count + 1, DecimalProduct{});
      SeedFromClock(ctx);
      DrawSheetNumber(ctx, job);
      FillOperandPools(ctx, job, FirstWidth(job), SecondWidth(job));
      for (int i = 1; i <= count; ++i) {
        MakeDecimalProduct(ctx, job, products_, i);
        ShowProgress(ctx, job, i);
      }
      formats_ = BuildProductFormats(job.decimal_places);
      return;
    }
    sums_.assign(count + 1, DecimalSum{});
    SeedFromClock(ctx);
    FillOperandPools(ctx, job, FirstWidth(job), SecondWidth(job));
    DrawSheetNumber(ctx, job);  // after the pools, unlike the other sheets
    for (int i = 1; i <= count; ++i) {
      MakeDecimalSum(ctx, job, sums_, i);
      ShowProgress(ctx, job, i);
    }
    formats_ = BuildSumFormats(job.decimal_places);
  }

  void PrintRow(Printer& printer, const Job& job, int i) override {
    if (job.operation == kDivide) {
      PrintDecimalDivisionRow(printer, formats_, job.worksheet_symbol, i,
                              Values(i, &DecimalProduct::first),
                              Values(i, &DecimalProduct::second));
    } else if (job.operation == kMultiply) {
      PrintDecimalRow(printer, formats_, job.worksheet_symbol, i, Values(i, &DecimalProduct::first),
                      Values(i, &DecimalProduct::second));
    } else {
      PrintDecimalRow(printer, formats_, job.worksheet_symbol, i, Values(i, &DecimalSum::first),
                      Values(i, &DecimalSum::second));
    }
  }

  void ShowAnswerRow(ScreenModel& screen, const Job& job, int i) override {
    const RowValues answers = IsProductOperation(job.operation) ? Values(i, &DecimalProduct::answer)
                                                                : Values(i, &DecimalSum::key);
    ShowDecimalAnswerRow(screen, formats_, i, answers);
  }

 private:
  // One column of problems i to i + 2, in the precision it is kept in.
  RowValues Values(int i, double DecimalProduct::*column) const {
    return {products_[i].*column, products_[i + 1].*column, products_[i + 2].*column};
  }
  RowValues Values(int i, double DecimalSum::*column) const {
    return {sums_[i].*column, sums_[i + 1].*column, sums_[i + 2].*column};
  }
  RowValues Values(int i, float DecimalSum::*column) const {
    return {sums_[i].*column, sums_[i + 1].*column, sums_[i + 2].*column};
  }

  DecimalSumTable sums_;
  DecimalProductTable products_;
  DecimalFormats formats_;
};

}  // namespace

std::unique_ptr<WorksheetKind> MakeDecimalKind() { return std::make_unique<DecimalKind>(); }

void RunDecimalJob(Context& ctx) {
  DecimalKind kind;
  RunWorksheetJob(ctx, kind);
}

}  // namespace drillsmith
