// The record of where a sheet went, as the line after the run says it, and
// the timeout as the fault messages say it.
#include "platform/printers/printed_sheet.h"

#include <gtest/gtest.h>

#include <chrono>

namespace drillsmith {
namespace {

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
