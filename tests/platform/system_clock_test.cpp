// SPDX-License-Identifier: MIT
#include "platform/system_clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace drillsmith {
namespace {

// Runs the test body in a fixed time zone, putting the old one back.
class SystemClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_tz_ = tz;
  }
  void TearDown() override {
    if (saved_tz_) {
      setenv("TZ", saved_tz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  static void UseZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

  std::optional<std::string> saved_tz_;
};

double UtcSecondsOfDay() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec % 86400) + now.tv_nsec / 1e9;
}

// Distance on the 24-hour circle.
double DayDistance(double a, double b) {
  double d = a - b;
  while (d < 0) d += 86400;
  while (d >= 86400) d -= 86400;
  return d > 43200 ? 86400 - d : d;
}

struct ZoneCase {
  const char* tz;
  double offset_seconds;  // local time minus UTC
};

TEST_F(SystemClockTest, ReadsTheLocalTimeOfDay) {
  const ZoneCase kCases[] = {
      {"UTC0", 0},
      {"XST-3", 3 * 3600.0},  // POSIX zones count west as positive
      {"YST+5:30", -5.5 * 3600.0},
  };
  SystemClock clock;
  for (const ZoneCase& c : kCases) {
    UseZone(c.tz);
    const double expected = UtcSecondsOfDay() + c.offset_seconds;
    const double seconds = clock.SecondsSinceMidnight();
    EXPECT_GE(seconds, 0) << c.tz;
    EXPECT_LT(seconds, 86400) << c.tz;
    EXPECT_LT(DayDistance(seconds, expected), 0.5) << c.tz << ": " << seconds;
  }
}

TEST_F(SystemClockTest, CarriesFractionsOfASecond) {
  UseZone("UTC0");
  SystemClock clock;
  // Sixty reads a few milliseconds apart cannot all fall on whole seconds.
  bool fraction_seen = false;
  for (int i = 0; i < 60 && !fraction_seen; ++i) {
    const double seconds = clock.SecondsSinceMidnight();
    fraction_seen = seconds != static_cast<double>(static_cast<long>(seconds));
    struct timespec pause = {0, 3'000'000};
    nanosleep(&pause, nullptr);
  }
  EXPECT_TRUE(fraction_seen);
}

}  // namespace
}  // namespace drillsmith
