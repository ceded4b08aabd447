// SPDX-License-Identifier: MIT
#include "screens/ordering_screen.h"

#include <string>

#include "screens/shadow_box.h"
#include "runtime/screen_routines.h"

namespace drillsmith {
namespace {

// The address box: 41 columns from column 20, rows 9 to 13, with a black
// shadow in column 61 and under it on row 14.
constexpr int kBoxWidth = 41;
constexpr int kBoxTop = 9;

void AddressBox(ScreenModel& screen, const Settings& settings) {
  const auto& v = settings.order_vendor_lines;
  // The street and town lines are narrower; spaces bring them to the box width.
  DrawShadowBox(screen, kBoxTop, CentringColumn(kBoxWidth), kBoxWidth,
                {v[0], "   " + v[1] + "   ", " " + v[2] + " "});
}

// A label in white on blue ending in column 40, then its value in dark grey
// on white from column 41.
void PaymentLine(ScreenModel& screen, int row, int column, const std::string& label,
                 const std::string& value) {
  ColorWhiteOnBlue(screen);
  screen.MoveCursor(row, column);
  ScreenPrint(screen, {label}, kKeepLine);
  screen.SetColors(8, 7);
  ScreenPrint(screen, {value}, kEndLine);
}

}  // namespace

void ShowOrderingScreen(Context& ctx) {
  ScreenModel& screen = ctx.screen;
  const Settings& settings = ctx.settings;

  ColorYellowOnBlue(screen);
  screen.ClearScreen();
  screen.MoveCursor(5, 8);
  ScreenPrint(screen, {"Additional copies of DRILLSMITH may be ordered from:"}, kEndLine);
  screen.MoveCursor(6, 7);
  LowerHalfBar(screen, 67);

  AddressBox(screen, settings);

  ColorYellowOnBlue(screen);
  screen.MoveCursor(16, 7);
  LowerHalfBar(screen, 67);

  PaymentLine(screen, 18, 4, "Payment by check or money order for: ", settings.price_text);
  PaymentLine(screen, 19, 24, "to the order of: ", settings.payee_text);
  PaymentLine(screen, 20, 11, settings.tax_notice_text, settings.tax_rate_text);

  ColorYellowOnRed(screen);
  screen.MoveCursor(22, CentringColumn(settings.advert_text.size()));
  ScreenPrint(screen, {settings.advert_text}, kEndLine);
  ColorWhiteOnBlue(screen);

  ctx.keyboard.PauseOrKey(10);
}

}  // namespace drillsmith
