// A key source that records every pause and the screen's rows as they
// stand when it begins, so a test can read what showed during a pause
// (the answer key during its 12 seconds, before the last status line
// covers row 23) after the job has run to its end.
#ifndef DRILLSMITH_TESTS_SUPPORT_PAUSE_SNAPSHOTS_H_
#define DRILLSMITH_TESTS_SUPPORT_PAUSE_SNAPSHOTS_H_

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "shell/screen_model.h"
#include "shell/services.h"

namespace drillsmith::testing {

class PauseSnapshots : public KeySource {
 public:
  PauseSnapshots(KeySource& inner, const ScreenModel& screen) : inner_(inner), screen_(screen) {}

  bool Wait(double seconds, std::deque<uint8_t>& queue) override {
    if (seconds > 0) {
      pauses.push_back(seconds);
      std::vector<std::string> rows;
      for (int r = 1; r <= ScreenModel::kRows; ++r) rows.push_back(screen_.RowText(r));
      screens.push_back(rows);
    }
    return inner_.Wait(seconds, queue);
  }

  // The length of each pause, and the screen at its start (rows 1 to 25 at
  // indices 0 to 24).
  std::vector<double> pauses;
  std::vector<std::vector<std::string>> screens;

 private:
  KeySource& inner_;
  const ScreenModel& screen_;
};

}  // namespace drillsmith::testing

#endif  // DRILLSMITH_TESTS_SUPPORT_PAUSE_SNAPSHOTS_H_
