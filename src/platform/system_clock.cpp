// SPDX-License-Identifier: MIT
#include "platform/system_clock.h"

#include <time.h>

#include <algorithm>

namespace drillsmith {

double SystemClock::SecondsSinceMidnight() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local;
  localtime_r(&now.tv_sec, &local);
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

}  // namespace drillsmith
