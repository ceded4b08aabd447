#include "screens/ordering_screen.h"

#include <string>

#include "shell/routines.h"

namespace drillsmith {
namespace {

// The address box: 41 columns from column 20, rows 9 to 13, with a black
// shadow in column 61 and under it on row 14.
constexpr int kBoxWidth = 41;
constexpr int kBoxTop = 9;

int CentringColumn(size_t length) { return 40 - static_cast<int>(length / 2); }

void ShadowCell(ScreenModel& screen) {
  screen.SetColors(4, 0, 1);
  ScreenPrint(screen, {" "}, kEndLine);
}

void AddressBox(ScreenModel& screen, const Settings& settings) {
  const std::string blank(kBoxWidth, ' ');
  const auto& v = settings.order_vendor_lines;
  // The street and town lines are narrower; spaces bring them to the box width.
  const std::string rows[] = {v[0], "   " + v[1] + "   ", " " + v[2] + " ", blank};

  ColorBlueOnWhite(screen);
  screen.MoveCursor(kBoxTop, CentringColumn(blank.size()));
  ScreenPrint(screen, {blank}, kEndLine);
  int row = kBoxTop + 1;
  for (const std::string& text : rows) {
    screen.MoveCursor(row++, CentringColumn(text.size()));
    ScreenPrint(screen, {text}, kKeepLine);
    ShadowCell(screen);
    ColorBlueOnWhite(screen);
  }
  screen.SetColors(4, 0, 1);
  screen.MoveCursor(row, CentringColumn(blank.size()) + 1);
  ScreenPrint(screen, {blank}, kEndLine);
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
