// SPDX-License-Identifier: MIT
#include "worksheet/job_screens.h"

#include <string>

#include "runtime/number_text.h"
#include "runtime/random_draws.h"
#include "runtime/screen_routines.h"

namespace drillsmith {
namespace {

// Draws the fixed-position screens around a worksheet job. Each function places the cursor, sets
// colours and prints over whatever is there, so nothing is cleared first and every text has to be
// wide enough to cover the one it replaces. WorkingBox and PrinterPrompt share the box constants,
// which keeps the prompt on top of the red box.
constexpr int kSecondsPerDay = 86400;

// The red box of the progress and printer screens: rows 14 to 19 from
// column 20, 39 columns wide.
constexpr int kBoxTop = 14;
constexpr int kBoxRows = 6;
constexpr int kBoxColumn = 20;
constexpr int kBoxWidth = 39;

struct StatusText {
  int spaces_before;
  const char* words;
  int spaces_after;  // the whole message is 79 characters
  int foreground;    // 16 and up blink
  int background;
};

// Indexed by StatusMessage.
constexpr StatusText kStatusTexts[] = {
    {5, "Printing out worksheet...", 49, 30, 5},
    {5, "Printing out answer key...", 48, 31, 2},
    {26, "RETURNING TO MAIN MENU...", 28, 14, 4},
};

}  // namespace

void OperationBar(ScreenModel& screen, std::string_view kind_name) {
  ColorYellowOnRed(screen);
  screen.MoveCursor(1, 1);
  ScreenPrint(screen, {std::string(80, ' ')}, kEndLine);
  screen.MoveCursor(1, 1);
  // These 63 characters go over the row just blanked, and kKeepLine leaves the cursor behind them,
  // so the kind name starts at column 64.
  ScreenPrint(screen, {"   1. Add   2. Subtract   3. Multiply   4. Divide   5. Menu    "},
              kKeepLine);
  ColorBlackOnWhite(screen);
  ScreenPrint(screen, {" " + std::string(kind_name) + " "}, kEndLine);
  ColorYellowOnRed(screen);
}

void WorkingBox(ScreenModel& screen) {
  ColorYellowOnRed(screen);
  for (int r = 0; r < kBoxRows; ++r) {
    screen.MoveCursor(kBoxTop + r, kBoxColumn);
    ScreenPrint(screen, {std::string(kBoxWidth, ' ')}, kEndLine);
  }
  screen.MoveCursor(16, 34);
  // Foreground 30 is 16 + 14, which gives the blinking form of colour 14.
  screen.SetColors(30, 4, 1);
  ScreenPrint(screen, {" WORKING... "}, kEndLine);
}

void PrinterPrompt(Context& ctx, int32_t start_seconds) {
  ScreenModel& screen = ctx.screen;
  ColorYellowOnRed(screen);
  screen.MoveCursor(kBoxTop, kBoxColumn);
  ScreenPrint(screen, {std::string(kBoxWidth, ' ')}, kEndLine);
  screen.MoveCursor(15, 23);
  ScreenPrint(screen, {" Make sure your printer is on... "}, kEndLine);
  // This text fills columns 28 to 49 and so wipes out " WORKING... ", which WorkingBox put in
  // columns 34 to 45 of the same row.
  screen.MoveCursor(16, 28);
  ScreenPrint(screen, {" then press SPACE BAR "}, kEndLine);
  screen.MoveCursor(17, 28);
  ScreenPrint(screen, {"  or <ESC> to abort   "}, kEndLine);

  // The clock starts again from 0 at midnight; a job that spans it would
  // otherwise show a negative time.
  int32_t elapsed = RoundToWhole(ClockSeconds(ctx) - static_cast<float>(start_seconds));
  // A start at 86390 and a clock at 20 give -86370, which becomes 30 seconds.
  if (elapsed < 0) elapsed += kSecondsPerDay;

  screen.MoveCursor(18, 29);
  ColorBlackOnWhite(screen);
  ScreenPrint(screen, {" Time: ", Number(elapsed), " seconds "}, kEndLine);
}

void StatusLine(ScreenModel& screen, StatusMessage message, int column) {
  // The enum value is the index, so the table must keep the order of StatusMessage. Equal lengths
  // (5 + 25 + 49 = 79 for the first) let one message fully cover another at the same column.
  const StatusText& status = kStatusTexts[static_cast<int>(message)];
  screen.MoveCursor(23, column, /*hide_cursor=*/true);
  screen.SetColors(status.foreground, status.background, 1);
  ScreenPrint(screen,
              {std::string(status.spaces_before, ' ') + status.words +
               std::string(status.spaces_after, ' ')},
              kEndLine);
}

}  // namespace drillsmith
