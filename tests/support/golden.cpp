// SPDX-License-Identifier: MIT
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/fakes.h"
#include "support/screen_letters.h"

namespace drillsmith::testing {

// Turns what a worksheet job shows and prints into text and holds it against files on disk.
// CheckGoldenJob runs the job twice, each time on a fresh rig: first until the script runs out at
// the prompt, then with one more key to the end. Screens pass through ScreenDump, while printed
// bytes are taken as they are. Each result goes to CheckGolden, which either records it or
// compares it and reports the first differing line.
std::string ScreenDump(const ScreenModel& screen) {
  std::string out;
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    out += screen.RowText(r) + "\n";
    out += ColourRow(screen, r) + "\n";
  }
  out += "cursor " + std::to_string(screen.CursorRow()) + "," +
         std::to_string(screen.CursorColumn()) + (screen.CursorVisible() ? " shown" : " hidden") +
         ", border " + std::to_string(screen.Border()) + "\n";
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    for (int c = 1; c <= ScreenModel::kColumns; ++c) {
      const Cell& cell = screen.At(r, c);
      // Cells marked '?' look alike in the colour row, so their numbers are written out to tell
      // them apart.
      if (ColourLetter(cell) != '?') continue;
      out += "? at " + std::to_string(r) + "," + std::to_string(c) + ": foreground " +
             std::to_string(cell.foreground) + " background " + std::to_string(cell.background) +
             (cell.blink ? " blinking" : "") + "\n";
    }
  }
  return out;
}

namespace {

// The first line (counted from 1) where two texts differ, with both lines.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string el, al;
  for (int line = 1;; ++line) {
    // Both texts are read before either result is tested, which keeps them in step when one ends
    // first.
    const bool more_e = static_cast<bool>(std::getline(e, el));
    const bool more_a = static_cast<bool>(std::getline(a, al));
    // Reached when the lines agree but the texts do not, as with "a" and "a\n".
    if (!more_e && !more_a) return "only in line endings";
    if (!more_e || !more_a || el != al) {
      return "line " + std::to_string(line) + "\n  recorded: " + (more_e ? el : "(end)") +
             "\n  now:      " + (more_a ? al : "(end)");
    }
  }
}

}  // namespace

void CheckGolden(const std::string& directory, const std::string& file, const std::string& actual) {
  const std::string path = directory + "/" + file;
  // The variable's presence decides, not its value: set to 0 it still records.
  if (std::getenv("DRILLSMITH_RECORD_GOLDEN")) {
    // Binary mode keeps CR LF from being translated on any platform.
    std::ofstream out(path, std::ios::binary);
    out << actual;
    ASSERT_TRUE(out) << "cannot write " << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A failed ASSERT leaves this function only, so CheckGoldenJob goes on to its next file.
  ASSERT_TRUE(in) << "no golden file " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  if (expected.str() != actual) {
    // Named after the golden directory's parent (the kind) too: kinds share
    // file names.
    const std::string owner =
        std::filesystem::path(directory).lexically_normal().parent_path().filename().string();
    // For directory "fake/golden" and file "x.prn" the name ends in "fake_x.prn".
    const std::string kept = ::testing::TempDir() + owner + "_" + file;
    std::ofstream(kept, std::ios::binary) << actual;
    ADD_FAILURE() << file << " differs from its golden file at "
                  << FirstDifference(expected.str(), actual) << "\nthe whole output is in " << kept;
  }
}

void CheckGoldenJob(const std::string& directory, JobRunner run, const GoldenJob& job) {
  {
    TestRig rig;
    // Assigned in place, since the rig's keyboard holds a reference to this clock.
    rig.clock = VirtualClock(job.clock);
    rig.settings.answer_key_on_printer = job.key_on_printer;
    for (const std::string& keys : job.keys) rig.keys.Type(keys);
    EXPECT_THROW(RunWorksheetJob(rig.ctx, *run()), ScriptExhausted)
        << "the job should wait at the printer prompt";
    CheckGolden(directory, job.name + ".prompt", ScreenDump(rig.screen));
  }
  TestRig rig;
  rig.clock = VirtualClock(job.clock);
  rig.settings.answer_key_on_printer = job.key_on_printer;
  for (const std::string& keys : job.keys) rig.keys.Type(keys);
  rig.keys.Type(" ");
  RunWorksheetJob(rig.ctx, *run());
  // Keys left over mean the job asked for fewer than were recorded.
  EXPECT_EQ(rig.keys.PendingEvents(), 0u);
  CheckGolden(directory, job.name + ".prn", rig.printer_device.bytes());
  // The keys are typed without delay, so they add nothing to this time.
  CheckGolden(directory, job.name + ".screen",
              ScreenDump(rig.screen) + "elapsed " + std::to_string(rig.clock.Elapsed()) + "\n");
}

}  // namespace drillsmith::testing
