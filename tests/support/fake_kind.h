// SPDX-License-Identifier: MIT
// A kind of numbers for testing the job skeleton on its own: its rows are
// one printer line "row i" and one screen line "answers i", its values can
// be set freely, and it records which of its functions the skeleton called,
// in order.
#ifndef DRILLSMITH_TESTS_SUPPORT_FAKE_KIND_H_
#define DRILLSMITH_TESTS_SUPPORT_FAKE_KIND_H_

#include <string>
#include <vector>

#include "runtime/printer_lines.h"
#include "runtime/random_draws.h"
#include "runtime/screen_routines.h"
#include "worksheet/job.h"

namespace drillsmith::testing {

class FakeKind : public WorksheetKind {
 public:
  KindTexts Texts() const override { return {"FAKES", "fake", "fake-number", "      ________      "}; }

  OperationLabels Labels(Operation operation) const override {
    calls.push_back("labels " + std::to_string(OperationKey(operation)));
    return {"1. Add Fakes", " - FAKE ADDITION", "+", "+", clears_screen};
  }

  ParameterForm Form(Operation operation) const override {
    calls.push_back("form " + std::to_string(OperationKey(operation)));
    return form;
  }

  SheetPlan Plan(Operation operation) const override {
    calls.push_back("plan " + std::to_string(OperationKey(operation)));
    return plan;
  }

  DrawOrder Order(Operation) const override { return order; }

  void StartSheet(const Job& job) override {
    calls.push_back("make " + std::to_string(job.Count()));
  }

  // Draws nothing; notes whether the sheet number was drawn before it.
  void FillPools(Context&, Job& job) override {
    calls.push_back(job.sheet_text.empty() ? "pools" : "pools after sheet number");
  }

  void MakeProblem(Context&, Job&, int i) override { made.push_back(i); }

  void FinishSheet(const Job&) override { calls.push_back("finish"); }

  void PrintRow(Printer& printer, const Job&, int i) override {
    calls.push_back("row " + std::to_string(i));
    PrinterPrint(printer, {"row " + std::to_string(i)}, kEndLine);
  }

  void ShowAnswerRow(ScreenModel& screen, const Job&, int i) override {
    calls.push_back("answers " + std::to_string(i));
    ScreenPrint(screen, {"answers " + std::to_string(i)}, kEndLine);
  }

  // Each problem made, i: i + 1, whose answer is i + 1.
  SheetProblems Problems(const Job&) const override {
    SheetProblems problems;
    for (int i : made) {
      problems.push_back(
          {ExactNumber::Whole(i), ExactNumber::Whole(1), ExactNumber::Whole(i + 1), std::nullopt});
    }
    return problems;
  }

  // Only the calls whose text starts with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> some;
    for (const std::string& c : calls) {
      if (c.rfind(prefix, 0) == 0) some.push_back(c);
    }
    return some;
  }

  SheetPlan plan;
  ParameterForm form = DigitsForm{};
  DrawOrder order = DrawOrder::kSheetNumberThenPools;
  std::vector<int> made;  // the problems made, in order
  bool clears_screen = false;
  mutable std::vector<std::string> calls;
};

}  // namespace drillsmith::testing

#endif  // DRILLSMITH_TESTS_SUPPORT_FAKE_KIND_H_
