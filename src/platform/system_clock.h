// SPDX-License-Identifier: MIT
// The real clock: the local time of day.
#ifndef DRILLSMITH_PLATFORM_SYSTEM_CLOCK_H_
#define DRILLSMITH_PLATFORM_SYSTEM_CLOCK_H_

#include <string>

#include "runtime/services.h"

namespace drillsmith {

class SystemClock : public Clock {
 public:
  // Seconds since local midnight with the fractions of the current second;
  // always 0 <= s < 86400 (a leap second reads as the last instant of the
  // day).
  double SecondsSinceMidnight() override;
};

// The local date and time now, "YYYY-MM-DD HH:MM:SS", as the sheet journal
// keeps it.
std::string LocalDateTimeText();
// The local date `days` days before today, "YYYY-MM-DD".
std::string LocalDateDaysAgo(int days);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_SYSTEM_CLOCK_H_
