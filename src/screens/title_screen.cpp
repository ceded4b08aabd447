// SPDX-License-Identifier: MIT
#include "screens/title_screen.h"

#include <string>

#include "config/site_file.h"
#include "screens/shadow_box.h"
#include "runtime/version.h"
#include "runtime/line_entry.h"
#include "runtime/screen_routines.h"

namespace drillsmith {
namespace {

// The vendor box: 52 columns, framed above and below by a line of spaces.
constexpr int kBoxWidth = 52;
constexpr int kBoxTop = 16;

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

void VendorBox(ScreenModel& screen, const Settings& settings) {
  const auto& v = settings.vendor_lines;
  DrawShadowBox(screen, kBoxTop, CentringColumn(kBoxWidth), kBoxWidth,
                {std::string(10, ' ') + v[0] + std::string(11, ' '),
                 std::string(9, ' ') + v[1] + std::string(9, ' '),
                 std::string(8, ' ') + v[2] + std::string(9, ' ')});
}

}  // namespace

void ShowTitleScreen(Context& ctx) { ShowTitleScreen(ctx, ReadSiteFile(ctx.files, kSiteFileName)); }

void ShowTitleScreen(Context& ctx, const SiteFields& site) {
  ScreenModel& screen = ctx.screen;
  const Settings& settings = ctx.settings;

  ColorYellowOnBlue(screen);
  screen.ClearScreen();
  ctx.state.site_banner = SiteBanner(site);

  PrintCentred(screen, 3, site.second);
  CreditBar(screen, 5, settings.credit_line);
  PrintCentred(screen, 7, "DRILLSMITH " + ScreenVersion());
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
