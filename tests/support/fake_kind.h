// A kind of numbers for testing the job skeleton on its own: its rows are
// one printer line "row i" and one screen line "answers i", its values can
// be set freely, and it records which of its functions the skeleton called,
// in order.
#ifndef DRILLSMITH_TESTS_SUPPORT_FAKE_KIND_H_
#define DRILLSMITH_TESTS_SUPPORT_FAKE_KIND_H_

#include <string>
#include <vector>

#include "shell/routines.h"
#include "worksheet/job.h"

namespace drillsmith::testing {

class FakeKind : public WorksheetKind {
 public:
  KindTexts Texts() const override { return {"FAKES", "fake", "fake-number", "      ________      "}; }

  OperationLabels Labels(int16_t operation) const override {
    calls.push_back("labels " + std::to_string(operation));
    return {"1. Add Fakes", " - FAKE ADDITION", "+", "+", clears_screen};
  }

  ParameterForm Form(int16_t operation) const override {
    calls.push_back("form " + std::to_string(operation));
    return form;
  }

  SheetPlan Plan(int16_t operation) const override {
    calls.push_back("plan " + std::to_string(operation));
    return plan;
  }

  void MakeProblems(Context& ctx, Job& job) override {
    calls.push_back("make " + std::to_string(job.Count()));
    SeedFromClock(ctx);
    DrawSheetNumber(ctx, job);
    for (int i = 1; i <= job.Count(); ++i) ShowProgress(ctx, job, i);
  }

  void PrintRow(Printer& printer, const Job&, int i) override {
    calls.push_back("row " + std::to_string(i));
    PrinterPrint(printer, {"row " + std::to_string(i)}, kEndLine);
  }

  void ShowAnswerRow(ScreenModel& screen, const Job&, int i) override {
    calls.push_back("answers " + std::to_string(i));
    ScreenPrint(screen, {"answers " + std::to_string(i)}, kEndLine);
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
  bool clears_screen = false;
  mutable std::vector<std::string> calls;
};

}  // namespace drillsmith::testing

#endif  // DRILLSMITH_TESTS_SUPPORT_FAKE_KIND_H_
