#include "screens/main_menu.h"

#include <array>
#include <string>

#include "kinds/decimal/decimal_job.h"
#include "kinds/fraction/fraction_job.h"
#include "kinds/integer/integer_job.h"
#include "kinds/whole/whole_job.h"
#include "shell/number_text.h"
#include "shell/routines.h"

namespace drillsmith {
namespace {

using JobEntry = void (*)(Context&);

struct MenuEntry {
  const char* line;  // 25 characters, drawn from column 28
  JobEntry job;      // the job of the choice; none for Quit
};

// Indexed by the choice less one. Choice 5 (Quit) leaves the menu.
constexpr std::array<MenuEntry, 5> kMenuEntries = {{
    {" 1.        Whole Numbers ", RunWholeNumberJob},
    {" 2.        Integers      ", RunIntegerJob},
    {" 3.        Decimals      ", RunDecimalJob},
    {" 4.        Fractions     ", RunFractionJob},
    {" 5.        Quit          ", nullptr},
}};
constexpr int kQuit = 5;

constexpr char kProgramTitle[] = " Drillsmith 2.3 ";
constexpr char kOperationsLine[] = " ADDITION   SUBTRACTION    MULTIPLICATION    DIVISION ";

// The row of menu line `choice`: 8, 10, 12, 14 or 16.
int MenuRow(int choice) { return 2 * choice + 6; }

void DrawMenu(ScreenModel& screen, const std::string& menu_title, int title_column) {
  ColorYellowOnBlue(screen);
  screen.ClearScreen();
  screen.MoveCursor(1, title_column);
  ColorYellowOnRed(screen);
  ScreenPrint(screen, {menu_title}, kEndLine);
  ColorYellowOnBlue(screen);
  ScreenPrint(screen, {""}, kEndLine);  // the cursor is now on row 3
  ColorYellowOnRed(screen);
  screen.MoveToColumn(CentringColumn(sizeof kProgramTitle - 1));
  ScreenPrint(screen, {kProgramTitle}, kEndLine);
  ColorYellowOnBlue(screen);
  ScreenPrint(screen, {""}, kEndLine);  // row 5
  screen.MoveToColumn(16);
  ScreenPrint(screen, {" Select the type of numbers: "}, kEndLine);
  screen.MoveToColumn(12);
  LowerHalfBar(screen, 56);
  for (int choice = 1; choice <= kQuit; ++choice) {
    screen.MoveCursor(MenuRow(choice), 28);
    ScreenPrint(screen, {kMenuEntries[choice - 1].line}, kEndLine);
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

// Waits for a digit key 1 to 5; every other key is dropped without a trace.
int ReadChoice(Context& ctx) {
  ScreenModel& screen = ctx.screen;
  int choice = 0;
  while (choice < 1 || choice > kQuit) {
    screen.MoveCursor(18, 25);
    ScreenPrint(screen, {"Enter your choice "}, kKeepLine);
    ColorYellowOnRed(screen);
    ScreenPrint(screen, {" 1 - 5 "}, kKeepLine);
    ColorYellowOnBlue(screen);
    choice = RoundToWhole(TextValue(ctx.keyboard.WaitKey()));
    ColorYellowOnBlue(screen);
  }
  return choice;
}

}  // namespace

void RunMainMenu(Context& ctx) {
  ScreenModel& screen = ctx.screen;
  // The banner is read once: its length fixes the title's column for the
  // whole time the menu runs.
  const std::string menu_title = " " + ctx.state.site_banner + " ";
  const int title_column = CentringColumn(menu_title.size());

  for (;;) {
    DrawMenu(screen, menu_title, title_column);
    const int choice = ReadChoice(ctx);

    // The chosen line shows black on white for a moment. A key pressed
    // meanwhile stays queued: the job takes it as its first key.
    ColorMenuHighlight(screen);
    screen.MoveCursor(MenuRow(choice), 28);
    ScreenPrint(screen, {kMenuEntries[choice - 1].line}, kEndLine);
    ctx.keyboard.PauseOrKey(3);
    ColorYellowOnBlue(screen);

    if (choice == kQuit) return;
    if (const JobEntry job = kMenuEntries[choice - 1].job) job(ctx);
  }
}

}  // namespace drillsmith
