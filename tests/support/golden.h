// SPDX-License-Identifier: MIT
// The golden harness: runs a worksheet job for a fixed clock (and so a
// fixed seed) on the test rig and compares what it printed and showed with
// files recorded in a golden directory. Any change that moves a printed
// byte or a screen cell shows as a difference.
//
// To record the files anew after an intended change, run the tests with
// DRILLSMITH_RECORD_GOLDEN=1 and read the diff before committing it.
#ifndef DRILLSMITH_TESTS_SUPPORT_GOLDEN_H_
#define DRILLSMITH_TESTS_SUPPORT_GOLDEN_H_

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/context.h"
#include "runtime/screen_model.h"
#include "worksheet/job.h"

namespace drillsmith::testing {

// The whole screen as text: every row's characters (UTF-8) with its colour
// letters (screen_letters.h) under it, then the cursor and the border
// colour, then every cell whose colours have no letter, so nothing the user
// sees is left out.
std::string ScreenDump(const ScreenModel& screen);

// Compares `actual` with the file `directory`/`file`; with
// DRILLSMITH_RECORD_GOLDEN set, writes it there instead. A difference
// fails naming its first line and leaves `actual` in the test's temporary
// directory.
void CheckGolden(const std::string& directory, const std::string& file, const std::string& actual);

// One recorded job.
struct GoldenJob {
  std::string name;               // the stem of its files
  std::vector<std::string> keys;  // up to the printer prompt, each typed when the job next waits
  double clock;                   // seconds since midnight at the start
  bool key_on_printer = false;    // answer_key_on_printer set: the key is printed too
};

inline void PrintTo(const GoldenJob& job, std::ostream* out) { *out << job.name; }

// Makes the kind whose job runs on a fresh rig.
using JobRunner = std::unique_ptr<WorksheetKind> (*)();

// Checks `job` against its files in `directory`:
//  - NAME.prompt: the screen at the printer prompt (the job stopped there);
//  - NAME.prn: every byte printed after Space;
//  - NAME.screen: the screen when the job has returned, and the seconds it
//    took on the virtual clock.
void CheckGoldenJob(const std::string& directory, JobRunner run, const GoldenJob& job);

}  // namespace drillsmith::testing

#endif  // DRILLSMITH_TESTS_SUPPORT_GOLDEN_H_
