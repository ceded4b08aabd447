// SPDX-License-Identifier: MIT
#include "kinds/fraction/fraction_job.h"

#include "kinds/fraction/fraction_layout.h"
#include "kinds/fraction/fraction_problems.h"
#include "kinds/fraction/fraction_rules.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

// The sign stands between the two fractions with a space each side; the
// sample box shows a fraction and no sign.
constexpr LabelTable kLabels = {{
    {"1. Add Fractions", " - ADDITION OF FRACTIONS", " + ", ""},
    {"2. Subtract Fractions", " - SUBTRACTION OF FRACTIONS", " - ", ""},
    {"3. Multiply Fractions", " - MULTIPLICATION OF FRACTIONS", " x ", ""},
    {"4. Divide Fractions", " - DIVISION OF FRACTIONS", " % ", ""},
}};

class FractionKind : public WorksheetKind {
 public:
  KindTexts Texts() const override {
    return {"FRACTIONS", "fraction", "fraction", "       ----         "};
  }

  OperationLabels Labels(Operation operation) const override {
    return LabelsOf(kLabels, operation);
  }

  ParameterForm Form(Operation) const override { return MaximaForm{}; }

  // Fifteen problems to a page in rows of three lines and seven blank
  // lines, under a header that ends in two empty lines and the DC2 line.
  SheetPlan Plan(Operation) const override {
    return SheetPlan{.date_line = kFractionDateLine,
                     .header_blank_lines = 2,
                     .dc2_before_rows = true,
                     .problems_per_page = 15,
                     .blank_lines_after_row = 7,
                     .continuation_margin = 2};
  }

  RuleSet RulesTaken(Operation operation) const override { return FractionRulesTaken(operation); }

  int ProblemsUnderRules(const Job& job, int enough) const override {
    return FractionProblemsUnderRules(job, enough);
  }

  void StartSheet(const Job& job) override {
    bar_ = FractionBar(job.max_denominator);
    table_.assign(job.Count() + 1, FractionProblem{});
    seen_.clear();
  }

  void FillPools(Context& ctx, Job& job) override { FillFractionPools(ctx, job); }

  void MakeProblem(Context& ctx, Job& job, int i) override {
    if (job.rules.Any()) {
      MakeRuledFractionProblem(ctx, job, table_, seen_, i);
    } else {
      MakeFractionProblem(ctx, job, table_, i);
    }
  }

  void PrintRow(Printer& printer, const Job& job, int i) override {
    PrintFractionRow(printer, table_, bar_, Labels(job.operation).worksheet_symbol, i);
  }

  // The key's bars are one "-" longer than the worksheet's.
  void ShowAnswerRow(ScreenModel& screen, const Job&, int i) override {
    ShowFractionAnswerRow(screen, table_, bar_ + "-", i);
  }

  SheetProblems Problems(const Job& job) const override {
    SheetProblems problems;
    for (int k = 1; k <= job.Count(); ++k) {
      const FractionProblem& p = table_[k];
      problems.push_back({ExactNumber::Fraction(p.first.numerator, p.first.denominator),
                          ExactNumber::Fraction(p.second.numerator, p.second.denominator),
                          ExactNumber::Fraction(p.answer.numerator, p.answer.denominator),
                          std::nullopt});
    }
    return problems;
  }

 private:
  FractionProblemTable table_;
  std::vector<PrintedFractions> seen_;  // under rules: the problems made so far
  std::string bar_;
};

}  // namespace

std::unique_ptr<WorksheetKind> MakeFractionKind() { return std::make_unique<FractionKind>(); }

}  // namespace drillsmith
