// SPDX-License-Identifier: MIT
#include "kinds/decimal/decimal_job.h"

#include "kinds/decimal/decimal_formats.h"
#include "kinds/decimal/decimal_products.h"
#include "kinds/decimal/decimal_rules.h"
#include "kinds/decimal/decimal_sums.h"
#include "worksheet/problem_rows.h"

namespace drillsmith {
namespace {

constexpr LabelTable kLabels = {{
    {"1. Add Decimals", " - ADDITION OF DECIMALS", "+", "+"},
    {"2. Subtract Decimals", " - SUBTRACTION OF DECIMALS", "-", "-"},
    {"3. Multiply Decimals", " - MULTIPLICATION OF DECIMALS", "x", "x", /*clears_screen=*/true},
    {"4. Divide Decimals", " - DIVISION OF DECIMALS", ")", kDivisionSampleSymbol,
     /*clears_screen=*/true},
}};

bool IsProductOperation(Operation operation) {
  return operation == Operation::kMultiply || operation == Operation::kDivide;
}

class DecimalKind : public WorksheetKind {
 public:
  KindTexts Texts() const override {
    return {"DECIMALS", "decimal", "decimal", "      ________      "};
  }

  OperationLabels Labels(Operation operation) const override {
    return LabelsOf(kLabels, operation);
  }

  ParameterForm Form(Operation) const override {
    return DigitsForm{.min_first_digits = 2, .asks_places = true, .symbol_column = 58};
  }

  SheetPlan Plan(Operation operation) const override {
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
    if (operation == Operation::kDivide) {
      // Rows straight after one another on one long page, two pauses
      // after it, and the key in the status line's blinking colours.
      plan.paged = false;
      plan.blank_lines_after_row = 0;
      plan.pause_before_printing_pause = 12;
      plan.key_in_black_on_white = false;
    }
    return plan;
  }

  // Sums draw the sheet number after the pools, unlike the other sheets.
  DrawOrder Order(Operation operation) const override {
    return IsProductOperation(operation) ? DrawOrder::kSheetNumberThenPools
                                         : DrawOrder::kPoolsThenSheetNumber;
  }

  RuleSet RulesTaken(Operation operation) const override { return DecimalRulesTaken(operation); }

  int ProblemsUnderRules(const Job& job, int enough) const override {
    return DecimalProblemsUnderRules(job, enough);
  }

  void StartSheet(const Job& job) override {
    seen_.clear();
    if (IsProductOperation(job.operation)) {
      products_.assign(job.Count() + 1, DecimalProduct{});
    } else {
      sums_.assign(job.Count() + 1, DecimalSum{});
    }
  }

  void FillPools(Context& ctx, Job& job) override {
    FillOperandPools(ctx, job, FirstWidth(job), SecondWidth(job));
  }

  void MakeProblem(Context& ctx, Job& job, int i) override {
    const bool ruled = job.rules.Any();
    if (IsProductOperation(job.operation)) {
      if (ruled) {
        MakeRuledDecimalProduct(ctx, job, products_, seen_, i);
      } else {
        MakeDecimalProduct(ctx, job, products_, i);
      }
    } else if (ruled) {
      MakeRuledDecimalSum(ctx, job, sums_, seen_, i);
    } else {
      MakeDecimalSum(ctx, job, sums_, i);
    }
  }

  void FinishSheet(const Job& job) override {
    formats_ = IsProductOperation(job.operation) ? BuildProductFormats(job.decimal_places)
                                                 : BuildSumFormats(job.decimal_places);
  }

  void PrintRow(Printer& printer, const Job& job, int i) override {
    const std::string_view symbol = Labels(job.operation).worksheet_symbol;
    if (job.operation == Operation::kDivide) {
      // The sheet leaves the bar line open and lets the divisor's column
      // move start the next line; that sends the same line end.
      PrintLongDivisionValues(printer, formats_, symbol, i,
                              RowOf(products_, i, &DecimalProduct::first),
                              RowOf(products_, i, &DecimalProduct::second));
    } else if (job.operation == Operation::kMultiply) {
      PrintStackedValues(printer, kDecimalShape, formats_, symbol, i,
                         RowOf(products_, i, &DecimalProduct::first),
                         RowOf(products_, i, &DecimalProduct::second));
    } else {
      PrintStackedValues(printer, kDecimalShape, formats_, symbol, i,
                         RowOf(sums_, i, &DecimalSum::first), RowOf(sums_, i, &DecimalSum::second));
    }
  }

  void ShowAnswerRow(ScreenModel& screen, const Job& job, int i) override {
    const RowValues answers = IsProductOperation(job.operation)
                                  ? RowOf(products_, i, &DecimalProduct::answer)
                                  : RowOf(sums_, i, &DecimalSum::key);
    ShowStackedAnswerValues(screen, kDecimalShape, formats_, i, answers);
  }

  // The operands as printed; a sum or difference of them as the key shows
  // it (it is made of the printed operands), a product exact, a quotient
  // rounded half up to twice the places as the kind rounds it.
  SheetProblems Problems(const Job& job) const override {
    const int places = job.decimal_places;
    SheetProblems problems;
    for (int k = 1; k <= job.Count(); ++k) {
      if (IsProductOperation(job.operation)) {
        const DecimalProduct& p = products_[k];
        const int64_t answer =
            job.operation == Operation::kMultiply
                ? p.first_units * p.second_units
                : RoundedQuotientUnits(p.first_units, p.second_units, places);
        problems.push_back({ExactNumber::Decimal(p.first_units, places),
                            ExactNumber::Decimal(p.second_units, places),
                            ExactNumber::Decimal(answer, 2 * places), std::nullopt});
      } else {
        const DecimalSum& p = sums_[k];
        const int64_t first = PrintedUnits(p.first, places);
        const int64_t second = PrintedUnits(p.second, places);
        const int64_t answer = job.operation == Operation::kAdd ? first + second : first - second;
        problems.push_back({ExactNumber::Decimal(first, places),
                            ExactNumber::Decimal(second, places),
                            ExactNumber::Decimal(answer, places), std::nullopt});
      }
    }
    return problems;
  }

 private:
  DecimalSumTable sums_;
  DecimalProductTable products_;
  std::vector<Operands> seen_;  // under rules: the problems made so far
  StackedFormats formats_;
};

}  // namespace

std::unique_ptr<WorksheetKind> MakeDecimalKind() { return std::make_unique<DecimalKind>(); }

}  // namespace drillsmith
