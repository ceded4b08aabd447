// SPDX-License-Identifier: MIT
// Scenario tests of the whole run through the front screens: title screen,
// main menu and ordering screen on a scripted keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_flow.h"
#include "kinds/kinds.h"
#include "screens/screen_checks.h"
#include "screens/title_screen.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using screens_test::ColourRow;
using screens_test::Paint;
using screens_test::ScreenRow;
using testing::TestRig;

const char kSiteFile[] = "SCHOOL01Maplewood Elementary School\r\nRoom 12\r\n";

TEST(FrontFlow, QuitOnTheFirstMenuShowsTheOrderingScreenForTenSeconds) {
  TestRig rig;
  rig.files.Put(kSiteFileName, kSiteFile);
  rig.keys.Type("\r").Type("5");
  RunProgram(rig.ctx, ShippedKinds());

  ASSERT_EQ(rig.watcher.pauses.size(), 2u);
  // The menu, headed by the banner from the site file, with Quit highlighted.
  const ScreenModel& menu = rig.watcher.pauses[0].screen;
  EXPECT_EQ(rig.watcher.pauses[0].seconds, 3);
  EXPECT_EQ(menu.RowText(1), ScreenRow({{26, " Maplewood Elementary School "}}));
  EXPECT_EQ(ColourRow(menu, 16), Paint('y', {{28, 52, 'k'}}));
  // Then the ordering screen for its ten seconds, and the run ends.
  EXPECT_EQ(rig.watcher.pauses[1].seconds, 10);
  EXPECT_EQ(rig.screen.RowText(5),
            ScreenRow({{8, "Additional copies of DRILLSMITH may be ordered from:"}}));
  EXPECT_EQ(rig.clock.Elapsed(), 13);
  EXPECT_EQ(rig.printer_device.bytes(), "");
}

// The site file's fields handed in (read before the terminal was taken):
// no file is read, and the title screen and the menu's banner show them.
TEST(FrontFlow, SiteFieldsHandedInHeadTheRunWithoutReadingAFile) {
  TestRig rig;
  rig.keys.Type("\r").Type("5");
  RunProgram(rig.ctx, ShippedKinds(), SiteFields{"SCHOOL07Birch Lane School", "Room 4"});
  EXPECT_EQ(rig.files.reads(), std::vector<std::string>{});
  ASSERT_EQ(rig.watcher.pauses.size(), 2u);
  EXPECT_EQ(rig.watcher.pauses[0].screen.RowText(1), ScreenRow({{31, " Birch Lane School "}}));
  EXPECT_EQ(rig.ctx.state.site_banner, "Birch Lane School");
}

TEST(FrontFlow, KeyOnTheOrderingScreenEndsTheRunAtOnce) {
  TestRig rig;
  rig.files.Put(kSiteFileName, kSiteFile);
  // Space goes down 5 seconds after "5": 2 seconds into the ordering screen.
  rig.keys.Type("\r").Type("5").PressAfter(5, " ");
  RunProgram(rig.ctx, ShippedKinds());
  EXPECT_EQ(rig.clock.Elapsed(), 5);
  EXPECT_EQ(rig.screen.RowText(5),
            ScreenRow({{8, "Additional copies of DRILLSMITH may be ordered from:"}}));
  EXPECT_EQ(rig.keys.PendingEvents(), 0u);
}

}  // namespace
}  // namespace drillsmith
