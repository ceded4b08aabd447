// SPDX-License-Identifier: MIT
#include "screens/main_menu.h"

#include <memory>
#include <string>
#include <vector>

#include "runtime/version.h"
#include "runtime/number_text.h"
#include "runtime/screen_routines.h"

namespace drillsmith {
namespace {

constexpr char kOperationsLine[] = " ADDITION   SUBTRACTION    MULTIPLICATION    DIVISION ";

// The row of menu line `choice`: 8, 10, 12, 14 or 16.
int MenuRow(int choice) { return 2 * choice + 6; }

// The Quit choice: one after the kinds.
int QuitChoice(const KindRegistry& kinds) { return static_cast<int>(kinds.Entries().size()) + 1; }

// The line of `choice`: a kind's, or after the last kind the line that
// leaves the menu, " 5.        Quit          ".
std::string MenuLine(const KindRegistry& kinds, int choice) {
  const std::vector<KindEntry>& entries = kinds.Entries();
  if (choice < QuitChoice(kinds)) return entries[choice - 1].menu_line;
  return " " + std::to_string(choice) + ".        Quit          ";
}

void DrawMenu(ScreenModel& screen, const KindRegistry& kinds, const std::string& menu_title,
              int title_column) {
  ColorYellowOnBlue(screen);
  screen.ClearScreen();
  screen.MoveCursor(1, title_column);
  ColorYellowOnRed(screen);
  ScreenPrint(screen, {menu_title}, kEndLine);
  ColorYellowOnBlue(screen);
  ScreenPrint(screen, {""}, kEndLine);  // the cursor is now on row 3
  ColorYellowOnRed(screen);
  const std::string title = " Drillsmith " + ScreenVersion() + " ";
  screen.MoveToColumn(CentringColumn(title.size()));
  ScreenPrint(screen, {title}, kEndLine);
  ColorYellowOnBlue(screen);
  ScreenPrint(screen, {""}, kEndLine);  // row 5
  screen.MoveToColumn(16);
  ScreenPrint(screen, {" Select the type of numbers: "}, kEndLine);
  screen.MoveToColumn(12);
  LowerHalfBar(screen, 56);
  for (int choice = 1; choice <= QuitChoice(kinds); ++choice) {
    screen.MoveCursor(MenuRow(choice), 28);
    ScreenPrint(screen, {MenuLine(kinds, choice)}, kEndLine);
  }
  screen.MoveCursor(20, 12);
  UpperHalfBar(screen, 56);
  ColorBlueOnWhite(screen);
  screen.MoveCursor(21, CentringColumn(sizeof kOperationsLine - 1));
  ScreenPrint(screen, {kOperationsLine}, kEndLine);
  ColorYellowOnBlue(screen);
  screen.MoveCursor(22, 12);
  LowerHalfBar(screen, 56);
}

// Waits for a digit key from 1 to Quit; every other key is dropped without
// a trace.
int ReadChoice(Context& ctx, int quit) {
  ScreenModel& screen = ctx.screen;
  int choice = 0;
  while (choice < 1 || choice > quit) {
    screen.MoveCursor(18, 25);
    ScreenPrint(screen, {"Enter your choice "}, kKeepLine);
    ColorYellowOnRed(screen);
    ScreenPrint(screen, {" 1 - " + std::to_string(quit) + " "}, kKeepLine);
    ColorYellowOnBlue(screen);
    choice = RoundToWhole(TextValue(ctx.keyboard.WaitKey()));
    ColorYellowOnBlue(screen);
  }
  return choice;
}

}  // namespace

void RunMainMenu(Context& ctx, const KindRegistry& kinds) {
  ScreenModel& screen = ctx.screen;
  // The banner is read once: its length fixes the title's column for the
  // whole time the menu runs.
  const std::string menu_title = " " + ctx.state.site_banner + " ";
  const int title_column = CentringColumn(menu_title.size());

  for (;;) {
    DrawMenu(screen, kinds, menu_title, title_column);
    const int choice = ReadChoice(ctx, QuitChoice(kinds));

    // The chosen line shows black on white for a moment. A key pressed
    // meanwhile stays queued: the job takes it as its first key.
    ColorMenuHighlight(screen);
    screen.MoveCursor(MenuRow(choice), 28);
    ScreenPrint(screen, {MenuLine(kinds, choice)}, kEndLine);
    ctx.keyboard.PauseOrKey(3);
    ColorYellowOnBlue(screen);

    if (choice == QuitChoice(kinds)) return;
    const std::unique_ptr<WorksheetKind> kind = kinds.Entries()[choice - 1].make();
    RunWorksheetJob(ctx, *kind);
  }
}

}  // namespace drillsmith
