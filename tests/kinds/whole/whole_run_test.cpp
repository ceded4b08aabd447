// SPDX-License-Identifier: MIT
// A whole-number job inside a complete run: title screen, menu, job, Quit.
#include <gtest/gtest.h>

#include "app/main_flow.h"
#include "kinds/kinds.h"
#include "screens/screen_checks.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::TestRig;

TEST(WholeJobInARun, AKeyThatCutsTheAnswerKeyPauseShortIsTakenByTheMenu) {
  TestRig rig;
  rig.files.Put("CDE.DAT", "SCHOOL01Maplewood School\nNorth District\n");
  rig.keys.Type("\r").Type("1").Type("1").Type("3").Type("2").Type("12\r").Type(" ");
  // Two seconds into the 12-second pause on the answer key (after the
  // 9 seconds of printing), 5 goes down: it ends that pause only, the next
  // pause runs its 4 seconds, and the menu then reads the 5 as Quit.
  rig.keys.PressAfter(9 + 2, "5");
  RunProgram(rig.ctx, ShippedKinds());

  EXPECT_EQ(rig.keys.PendingEvents(), 0u);
  // Menu highlight 3, printing 9, key pause cut at 2, count pause 4, Quit
  // highlight 3, ordering screen 10.
  EXPECT_DOUBLE_EQ(rig.clock.Elapsed(), 3 + 9 + 2 + 4 + 3 + 10);
  EXPECT_NE(rig.screen.ToString().find("Additional copies of DRILLSMITH may be ordered from:"),
            std::string::npos);
  // The banner heads the printed worksheet.
  const std::string banner_lines = "\r\n" + std::string(31, ' ') + "Maplewood School\r\n";
  EXPECT_EQ(rig.printer_device.bytes().substr(0, banner_lines.size()), banner_lines);
}

}  // namespace
}  // namespace drillsmith
