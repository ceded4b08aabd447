// SPDX-License-Identifier: MIT
#include "platform/system_clock.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace drillsmith {

// Turns the system's real-time clock into local time through localtime_r, as seconds into the day
// or as zero-padded date text. Each function takes its own reading, so two calls may fall on
// different days.
double SystemClock::SecondsSinceMidnight() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local;
  localtime_r(&now.tv_sec, &local);
  // Second 60 counts as 59, so 23:59:60.5 gives 86399.5 and not 86400.5.
  const double seconds =
      local.tm_hour * 3600.0 + local.tm_min * 60.0 + std::min(local.tm_sec, 59) + now.tv_nsec / 1e9;
  return std::min(seconds, 86399.999999);
}

std::string LocalDateTimeText() {
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string LocalDateDaysAgo(int days) {
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  // The calendar's arithmetic on the local date, not on the clock's
  // seconds, so that a change to summer time moves no day.
  const std::chrono::year_month_day today{
      std::chrono::year(local.tm_year + 1900),
      std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
      std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  // Counting in sys_days carries the subtraction over month and year ends: 2024-03-01 less 1 day
  // is 2024-02-29.
  const std::chrono::year_month_day then{std::chrono::sys_days(today) - std::chrono::days(days)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(then.year()),
                static_cast<unsigned>(then.month()), static_cast<unsigned>(then.day()));
  return text;
}

}  // namespace drillsmith
