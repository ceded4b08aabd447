// SPDX-License-Identifier: MIT
#include "kinds/integer/integer_job.h"

#include "kinds/integer/integer_layout.h"
#include "kinds/integer/integer_problems.h"
#include "kinds/integer/integer_rules.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

constexpr LabelTable kLabels = {{
    {"1. Add Integers", " - ADDITION OF INTEGERS", "+", "+"},
    {"2. Subtract Integers", " - SUBTRACTION OF INTEGERS", "-", "-"},
    {"3. Multiply Integers", " - MULTIPLICATION OF INTEGERS", "x", "x"},
    {"4. Divide Integers", " - DIVISION OF INTEGERS", ")", kDivisionSampleSymbol},
}};

class IntegerKind : public WorksheetKind {
 public:
  KindTexts Texts() const override {
    return {"INTEGERS", "integer", "integer", "      ________      "};
  }

  OperationLabels Labels(Operation operation) const override {
    return LabelsOf(kLabels, operation);
  }

  // One-digit numbers are allowed: their signs make them worth drilling.
  ParameterForm Form(Operation) const override { return DigitsForm{.min_first_digits = 1}; }

  SheetPlan Plan(Operation operation) const override {
    if (operation != Operation::kDivide) {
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

  RuleSet RulesTaken(Operation operation) const override { return IntegerRulesTaken(operation); }

  int ProblemsUnderRules(const Job& job, int enough) const override {
    return IntegerProblemsUnderRules(job, enough);
  }

  void StartSheet(const Job& job) override {
    table_.assign(job.Count() + 1, IntegerProblem{});
    seen_.clear();
  }

  void MakeProblem(Context& ctx, Job& job, int i) override {
    if (job.rules.Any()) {
      MakeRuledIntegerProblem(ctx, job, table_, seen_, i);
    } else {
      MakeIntegerProblem(ctx, job, table_, i);
    }
  }

  void FinishSheet(const Job& job) override {
    formats_ = BuildIntegerFormats(job.first_digits, job.operation);
  }

  void PrintRow(Printer& printer, const Job& job, int i) override {
    PrintProblemRow(printer, job.operation, kIntegerShape, table_, formats_,
                    Labels(job.operation).worksheet_symbol, i);
  }

  void ShowAnswerRow(ScreenModel& screen, const Job& job, int i) override {
    if (job.operation == Operation::kDivide) {
      ShowIntegerDivisionAnswerRow(screen, table_, formats_, i);
    } else {
      ShowStackedAnswerRow(screen, kIntegerShape, table_, formats_, i);
    }
  }

  SheetProblems Problems(const Job& job) const override {
    return WholeOperandProblems(table_, job.operation, job.Count());
  }

 private:
  IntegerProblemTable table_;
  std::vector<Operands> seen_;  // under rules: the problems made so far
  StackedFormats formats_;
};

}  // namespace

std::unique_ptr<WorksheetKind> MakeIntegerKind() { return std::make_unique<IntegerKind>(); }

}  // namespace drillsmith
