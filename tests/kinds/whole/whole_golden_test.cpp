// Golden check of whole-number jobs: for fixed clocks (and so fixed seeds),
// every operation's printed bytes and its screens (at the printer prompt
// and after the answer key, characters and colours) must stay exactly as
// recorded in tests/kinds/whole/golden/. Any change to the skeleton, the
// page frame or the whole-number kind that moves a byte or a cell shows
// here.
//
// To record the files anew after an intended change, run the test with
// DRILLSMITH_RECORD_GOLDEN=1 and read the diff before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "kinds/whole/whole_job.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::ScriptExhausted;
using testing::TestRig;

struct GoldenCase {
  const char* name;
  const char* keys;  // operation, first digits, second digits (the count is the name's last field)
  double clock;      // seconds since midnight at the start
};

constexpr GoldenCase kCases[] = {
    {"add_2_1_12", "1213", 8 * 3600.0 + 17.25},     {"add_4_4_99", "1449", 13 * 3600.0 + 1.5},
    {"subtract_3_2_24", "2322", 9 * 3600.0 + 2.75}, {"subtract_2_2_99", "2229", 10 * 3600.0},
    {"multiply_4_3_36", "3433", 11 * 3600.0 + 0.5}, {"multiply_2_1_3", "3213", 12 * 3600.0},
    {"divide_3_1_15", "4311", 14 * 3600.0 + 3.5},   {"divide_4_2_99", "4429", 15 * 3600.0 + 8.0},
    {"divide_2_2_12", "4221", 16 * 3600.0},
};

// The count typed for a case: the name's last field.
std::string TypedCount(const GoldenCase& c) {
  const std::string name = c.name;
  return name.substr(name.rfind('_') + 1);
}

std::string ScreenDump(const ScreenModel& s) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = s.ToString();
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    for (int c = 1; c <= ScreenModel::kColumns; ++c) {
      // Foreground, background, and "*" after a blinking cell.
      out += kHex[s.At(r, c).foreground & 15];
      out += kHex[s.At(r, c).background & 15];
      if (s.At(r, c).blink) out += '*';
    }
    out += '\n';
  }
  out += "cursor " + std::to_string(s.CursorRow()) + "," + std::to_string(s.CursorColumn()) +
         (s.CursorVisible() ? " shown" : " hidden") + "\n";
  return out;
}

std::string GoldenPath(const std::string& file) {
  return std::string(DRILLSMITH_TESTS_DIR) + "/kinds/whole/golden/" + file;
}

void Check(const std::string& file, const std::string& actual) {
  const std::string path = GoldenPath(file);
  if (std::getenv("DRILLSMITH_RECORD_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  if (expected.str() != actual) {
    const std::string out = ::testing::TempDir() + file;
    std::ofstream(out, std::ios::binary) << actual;
    FAIL() << file << " differs from its golden file; the actual output is in " << out;
  }
}

class WholeGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(WholeGolden, PrintedBytesAndScreensAsRecorded) {
  const GoldenCase& c = GetParam();
  const std::string keys = c.keys;
  {
    TestRig rig;
    rig.clock = testing::VirtualClock(c.clock);
    rig.keys.Type(keys.substr(0, 1)).Type(keys.substr(1, 1)).Type(keys.substr(2, 1));
    rig.keys.Type(TypedCount(c) + "\r");
    EXPECT_THROW(RunWorksheetJob(rig.ctx, *MakeWholeNumberKind()), ScriptExhausted);
    Check(std::string(c.name) + ".prompt", ScreenDump(rig.screen));
  }
  TestRig rig;
  rig.clock = testing::VirtualClock(c.clock);
  rig.keys.Type(keys.substr(0, 1)).Type(keys.substr(1, 1)).Type(keys.substr(2, 1));
  rig.keys.Type(TypedCount(c) + "\r").Type(" ");
  RunWorksheetJob(rig.ctx, *MakeWholeNumberKind());
  Check(std::string(c.name) + ".prn", rig.printer_device.bytes());
  Check(std::string(c.name) + ".screen",
        ScreenDump(rig.screen) + "elapsed " + std::to_string(rig.clock.Elapsed()) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeGolden, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drillsmith
