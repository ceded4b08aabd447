// SPDX-License-Identifier: MIT
// The job skeleton on a fake kind: the order of its steps, what each early
// exit leaves undone, and the operation choice.
#include "worksheet/job.h"

#include <gtest/gtest.h>

#include "support/sheet_runs.h"
#include "support/columns.h"
#include "support/fake_kind.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::FakeKind;
using testing::Padded;
using testing::ScriptExhausted;
using testing::TestRig;

TEST(JobSkeleton, RunsItsStepsInOrder) {
  TestRig rig;
  FakeKind kind;
  rig.keys.Type("1").Type("2").Type("1").Type("6\r").Type(" ");
  RunWorksheetJob(rig.ctx, kind);
  std::vector<std::string> steps;
  for (const std::string& c : kind.calls) {
    if (c.rfind("labels", 0) != 0) steps.push_back(c);
  }
  // The sheet is made whole (its SheetSpec checked against the form, its rows
  // laid out and its key drawn off the screen) before the printer prompt;
  // after Space its key is shown on the screen.
  EXPECT_EQ(steps, (std::vector<std::string>{"form 1", "plan 1", "form 1", "plan 1", "make 6",
                                             "pools after sheet number", "finish", "row 1",
                                             "row 4", "answers 1", "answers 4", "answers 1",
                                             "answers 4"}));
  EXPECT_EQ(kind.made, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(rig.printer_device.jobs().size(), 1u);
  EXPECT_EQ(rig.printer_device.jobs()[0].begin, 0u);
  EXPECT_EQ(rig.printer_device.jobs()[0].end, rig.printer_device.bytes().size());
}

TEST(JobSkeleton, EarlyExitsPrintNothing) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
    std::vector<std::string> steps;  // the kind's calls, labels aside
  } kCases[] = {
      {"Menu at the bar", {"5"}, {}},
      {"keys 0, 6, 9 and a letter do nothing before Menu", {"0", "6", "9", "a", "5"}, {}},
      {"a count of 0", {"1", "2", "1", "0\r"}, {"form 1"}},
      {"an empty count", {"1", "2", "1", "\r"}, {"form 1"}},
      {"Esc at the printer prompt",
       {"1", "2", "1", "3\r", "x", "\x1b"},
       {"form 1", "plan 1", "form 1", "plan 1", "make 3", "pools after sheet number", "finish",
        "row 1", "answers 1"}},
      {"Alt+D (0 and 32) at the printer prompt is not Space",
       {"1", "2", "1", "3\r", std::string("\0 ", 2), "\x1b"},
       {"form 1", "plan 1", "form 1", "plan 1", "make 3", "pools after sheet number", "finish",
        "row 1", "answers 1"}},
      {"Alt+1 (0 and 120) at the bar is not 1", {std::string("\0x", 2), "5"}, {}},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    FakeKind kind;
    for (const std::string& k : c.keys) rig.keys.Type(k);
    RunWorksheetJob(rig.ctx, kind);
    std::vector<std::string> steps;
    for (const std::string& call : kind.calls) {
      if (call.rfind("labels", 0) != 0) steps.push_back(call);
    }
    EXPECT_EQ(steps, c.steps) << c.name;
    EXPECT_EQ(rig.printer_device.bytes(), "") << c.name;
    EXPECT_TRUE(rig.printer_device.jobs().empty()) << c.name;
    EXPECT_EQ(rig.keys.PendingEvents(), 0u) << c.name;
  }
}

TEST(JobSkeleton, TheTitleLineReplacesTheBarOrAClearedScreen) {
  for (bool clears : {false, true}) {
    TestRig rig;
    FakeKind kind;
    kind.clears_screen = clears;
    rig.keys.Type("1");
    // The only key picks the operation, so the title line has just been drawn when the script
    // ends.
    EXPECT_THROW(RunWorksheetJob(rig.ctx, kind), ScriptExhausted);  // at the first digit prompt
    EXPECT_EQ(rig.screen.RowText(1), Padded("      1. Add Fakes")) << clears;
    for (int c = 1; c <= 80; ++c) {
      ASSERT_EQ(rig.screen.At(1, c).foreground, 14) << clears;
      ASSERT_EQ(rig.screen.At(1, c).background, 4) << clears;
    }
  }
}

TEST(JobSkeleton, DrawsTheSheetNumberAndThePoolsInTheKindsOrder) {
  const struct {
    DrawOrder order;
    const char* pools;
  } kCases[] = {
      {DrawOrder::kSheetNumberThenPools, "pools after sheet number"},
      {DrawOrder::kPoolsThenSheetNumber, "pools"},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    FakeKind kind;
    kind.order = c.order;
    Job job;
    job.problem_count = 3;
    job.first_digits = 2;
    job.second_digits = 1;
    MakeSheet(rig.ctx, kind, job);
    EXPECT_EQ(kind.Calls("pools"), std::vector<std::string>{c.pools});
    EXPECT_FALSE(job.sheet_text.empty()) << "the sheet number is drawn either way";
  }
}

// A clock that notes, at every reading, whether the working box is shown.
class BoxWatchingClock : public Clock {
 public:
  BoxWatchingClock(Clock& inner, const ScreenModel& screen) : inner_(inner), screen_(screen) {}
  double SecondsSinceMidnight() override {
    // Columns 34 to 45 are twelve characters, the exact width of the text with its two outer
    // spaces.
    box_shown.push_back(screen_.RowText(16, 34, 45) == " WORKING... ");
    return inner_.SecondsSinceMidnight();
  }
  std::vector<bool> box_shown;

 private:
  Clock& inner_;
  const ScreenModel& screen_;
};

TEST(JobSkeleton, TheWorkingBoxAndTheClockInEitherOrder) {
  for (bool box_first : {false, true}) {
    TestRig rig;
    BoxWatchingClock clock(rig.clock, rig.screen);
    // The same parts as the rig's own context, with the watching clock in place of the plain one.
    Context ctx{rig.screen, rig.keyboard, rig.printer, clock, rig.random, rig.settings, rig.files, rig.ctx.state};
    FakeKind kind;
    kind.plan.working_box_before_clock = box_first;
    rig.keys.Type("1").Type("2").Type("1").Type("3\r");
    EXPECT_THROW(RunWorksheetJob(ctx, kind), ScriptExhausted);  // at the printer prompt
    // Readings: the seed after the first digits, the start time, the seed
    // of the problems, the time taken.
    ASSERT_GE(clock.box_shown.size(), 3u);
    // Reading 1 is the start time, where the two orders differ. By reading 2 the box is up in
    // both.
    EXPECT_EQ(clock.box_shown[1], box_first);
    EXPECT_TRUE(clock.box_shown[2]);
  }
}

TEST(JobSkeleton, ProgressShowsEveryProblemNumberInTheCountField) {
  TestRig rig;
  FakeKind kind;
  rig.keys.Type("1").Type("2").Type("1").Type("99\r");
  EXPECT_THROW(RunWorksheetJob(rig.ctx, kind), ScriptExhausted);
  // The number is checked after the run stops at the printer prompt, so it is the last one shown,
  // and 99 fills both columns of the field.
  EXPECT_EQ(rig.screen.RowText(10, 45, 46), "99");
  EXPECT_EQ(rig.screen.At(10, 45).foreground, 14);
  EXPECT_EQ(rig.screen.At(10, 45).background, 4);
}

}  // namespace
}  // namespace drillsmith
