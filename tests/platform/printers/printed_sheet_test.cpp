// SPDX-License-Identifier: MIT
// The record of where a sheet went, as the line after the run says it, and
// the timeout as the fault messages say it.
#include "platform/printers/printed_sheet.h"

#include <gtest/gtest.h>

#include <chrono>

namespace drillsmith {
namespace {

// What took a sheet: the queue's request id when it gave one, else what
// is not known of it, else the destination alone.
TEST(ReceivedBy, NamesTheRequestOrWhatIsNotKnown) {
  const struct {
    const char* request;
    const char* unknown;
    const char* received_by;
  } kCases[] = {
      {"", "", "print queue lp"},
      {"room4-17", "", "print queue lp: request room4-17"},
      {"", "request unknown (the command was stopped before it said)",
       "print queue lp: request unknown (the command was stopped before it said)"},
  };
  for (const auto& c : kCases) {
    PrintedSheet sheet;
    sheet.where = "print queue lp";
    sheet.request = c.request;
    sheet.unknown = c.unknown;
    EXPECT_EQ(ReceivedBy(sheet), c.received_by);
  }
}

TEST(TimeoutText, SaysTheTimeInSecondsAsASentenceWould) {
  const struct {
    long milliseconds;
    const char* text;
  } kCases[] = {
      {30000, "30 seconds"}, {1000, "1 second"},  {300, "0.3 seconds"},
      {2500, "2.5 seconds"}, {2000, "2 seconds"}, {100, "0.1 seconds"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(TimeoutText(std::chrono::milliseconds(c.milliseconds)), c.text) << c.milliseconds;
  }
}

}  // namespace
}  // namespace drillsmith
