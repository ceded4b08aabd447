#include "screens/title_screen.h"

#include <string>

#include "screens/site_file.h"
#include "shell/routines.h"

namespace drillsmith {
namespace {

constexpr char kTitleText[] = "DRILLSMITH 2.3";

// The site banner is the first field without its leading 8-character code.
constexpr size_t kSiteCodeLength = 8;

// The vendor box: 52 columns, framed above and below by a line of spaces.
constexpr int kBoxWidth = 52;
constexpr int kBoxTop = 16;

// The column from which a text of `length` characters is centred.
int CentringColumn(size_t length) { return 40 - static_cast<int>(length / 2); }

void PrintCentred(ScreenModel& screen, int row, const std::string& text) {
  screen.MoveCursor(row, CentringColumn(text.size()));
  ScreenPrint(screen, {text}, kEndLine);
}

// The bar above and below the title: 6 columns wider than the credit line
// on each side.
void CreditBar(ScreenModel& screen, int row, const std::string& credit_line) {
  screen.MoveCursor(row, CentringColumn(credit_line.size()) - 6);
  UpperHalfBar(screen, static_cast<int>(credit_line.size()) + 12);
}

// One space that shows black: the box's shadow cell. It ends the line.
void ShadowCell(ScreenModel& screen) {
  screen.SetColors(4, 0, 1);
  ScreenPrint(screen, {" "}, kEndLine);
}

void VendorBox(ScreenModel& screen, const Settings& settings) {
  const std::string blank(kBoxWidth, ' ');
  const auto& v = settings.vendor_lines;
  const std::string rows[] = {
      std::string(10, ' ') + v[0] + std::string(11, ' '),
      std::string(9, ' ') + v[1] + std::string(9, ' '),
      std::string(8, ' ') + v[2] + std::string(9, ' '),
      blank,
  };
  const int column = CentringColumn(kBoxWidth);

  ColorBlueOnWhite(screen);
  screen.MoveCursor(kBoxTop, column);
  ScreenPrint(screen, {blank}, kEndLine);
  int row = kBoxTop + 1;
  for (const std::string& text : rows) {
    screen.MoveCursor(row++, column);
    ScreenPrint(screen, {text}, kKeepLine);
    ShadowCell(screen);
    ColorBlueOnWhite(screen);
  }
  // The bottom shadow, one column right of the box.
  screen.SetColors(4, 0, 1);
  screen.MoveCursor(row, column + 1);
  ScreenPrint(screen, {blank}, kEndLine);
}

}  // namespace

void ShowTitleScreen(Context& ctx) {
  ScreenModel& screen = ctx.screen;
  const Settings& settings = ctx.settings;

  ColorYellowOnBlue(screen);
  const SiteFields site = ReadSiteFile(kSiteFileName);
  screen.ClearScreen();
  ctx.state.site_banner =
      site.first.size() > kSiteCodeLength ? site.first.substr(kSiteCodeLength) : std::string();

  PrintCentred(screen, 3, site.second);
  CreditBar(screen, 5, settings.credit_line);
  PrintCentred(screen, 7, kTitleText);
  PrintCentred(screen, 9, site.first);
  CreditBar(screen, 11, settings.credit_line);
  PrintCentred(screen, 12, settings.credit_line);
  VendorBox(screen, settings);

  ColorYellowOnBlue(screen);
  screen.MoveCursor(23, 28, /*hide_cursor=*/true);
  ScreenPrint(screen, {"Press RETURN to continue"}, kKeepLine);

  // Only RETURN on an empty entry goes on; typed text is dropped and the
  // entry is read again on the next line.
  std::string entry = "Z";
  while (!entry.empty()) entry = ReadLineText(screen, ctx.keyboard);
}

}  // namespace drillsmith
