/*
 * Builds input, output and random helpers on the services passed in, keeping no state of its own.
 * Items for the screen or the printer go through PrintItems, while line entry echoes keys straight
 * into the screen model. Random draws go through RandomFraction, so they follow from the seed that
 * SeedFromClock sets.
 */
#include "shell/routines.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "shell/fault.h"
#include "shell/number_text.h"

namespace drillsmith {

// Halving drops the remainder: 33 characters start at column 24 and 79 at column 1. From 80 on the
// result is below 1, which MoveCursor refuses.
int CentringColumn(size_t length) { return 40 - static_cast<int>(length / 2); }

void ScreenPrint(ScreenModel& screen, std::initializer_list<PrintItem> items, LineEnd end) {
  PrintItems(screen, items, end);
}

void PrinterPrint(Printer& printer, std::initializer_list<PrintItem> items, LineEnd end) {
  PrintItems(printer, items, end);
}

void PrinterTab(Printer& printer, int column) { PrintItems(printer, {Tab{column}}, kKeepLine); }

void ColorWhiteOnBlue(ScreenModel& screen) { screen.SetColors(15, 1, 1); }
void ColorYellowOnBlue(ScreenModel& screen) { screen.SetColors(14, 1, 1); }
void ColorYellowOnRed(ScreenModel& screen) { screen.SetColors(14, 4, 1); }
void ColorBlueOnWhite(ScreenModel& screen) { screen.SetColors(1, 7, 1); }
void ColorBlackOnWhite(ScreenModel& screen) { screen.SetColors(0, 7, 1); }
void ColorMenuHighlight(ScreenModel& screen) { screen.SetColors(0, 7); }

// A negative n is raised to 0 because std::string would take it as a huge unsigned count; only the
// line end is then printed.
void LowerHalfBar(ScreenModel& screen, int n) {
  ScreenPrint(screen, {std::string(std::max(n, 0), static_cast<char>(kLowerHalfBlock))}, kEndLine);
}

void UpperHalfBar(ScreenModel& screen, int n) {
  ScreenPrint(screen, {std::string(std::max(n, 0), static_cast<char>(kUpperHalfBlock))}, kEndLine);
}

std::string ReadLineText(ScreenModel& screen, Keyboard& keyboard) {
  const bool was_visible = screen.CursorVisible();
  screen.SetCursorVisible(true);
  std::string entry;
  for (;;) {
    const auto key = static_cast<uint8_t>(keyboard.WaitKey()[0]);
    if (key == '\r' || key == '\n') break;
    if (key == 0) {
      keyboard.PollKey();  // the scan code of a key without a character
    } else if (key == 8) {
      if (!entry.empty()) {
        entry.pop_back();
        screen.EraseBack();
      }
    } else if (key == 27) {
      // Each accepted key filled one cell of this row, so one EraseBack per character returns the
      // cursor to where the entry began.
      for (; !entry.empty(); entry.pop_back()) screen.EraseBack();
    } else if (key >= 32 && screen.Column() <= ScreenModel::kColumns) {
      // The entry stays on its row: keys past the last column are ignored.
      entry += static_cast<char>(key);
      // An entry begun at column 20 holds at most 61 characters; one more would make Put wrap to a
      // row from which EraseBack cannot return.
      screen.Put(key);
    }
  }
  screen.EndLine();
  screen.SetCursorVisible(was_visible);
  return entry;
}

float ReadLineNumber(ScreenModel& screen, Keyboard& keyboard) {
  for (;;) {
    float value = 0;
    if (ParseNumberEntry(ReadLineText(screen, keyboard), &value)) return value;
    ScreenPrint(screen, {"Redo from start"}, kEndLine);
  }
}

void PrinterBlankLines(Printer& printer, int n) {
  for (int i = 0; i < n; ++i) PrinterPrint(printer, {""}, kEndLine);
}

void PageEject(Printer& printer) { PrinterPrint(printer, {std::string(1, '\x0c')}, kEndLine); }

void PrinterDC2Line(Printer& printer) { PrinterPrint(printer, {std::string(1, '\x12')}, kEndLine); }

void PrinterEscColonLine(Printer& printer) { PrinterPrint(printer, {"\x1b:"}, kEndLine); }

void PrintContinuationHeading(Printer& printer, std::string_view title, std::string_view date_line,
                              std::string_view sheet_text, int16_t page_number) {
  PrinterPrint(printer, {title, kZone, "SHEET # ", sheet_text, " -", Number(page_number)}, kEndLine);
  PrinterPrint(printer, {""}, kEndLine);
  PrinterPrint(printer, {date_line}, kEndLine);
  PrinterBlankLines(printer, 5);
}

float ClockSeconds(Context& ctx) { return static_cast<float>(ctx.clock.SecondsSinceMidnight()); }

void SeedFromClock(Context& ctx) { ctx.random.Seed(std::bit_cast<uint32_t>(ClockSeconds(ctx))); }

float RandomFraction(Context& ctx) { return ctx.random.Fraction(); }

int32_t RandomBelow(Context& ctx, double limit) {
  // The product is formed in double precision, where it is exact, so the
  // result never reaches `limit`.
  return FloorOf(static_cast<double>(RandomFraction(ctx)) * limit);
}

// RandomBelow gives 0 to n - 1 and the 1 shifts it: a fraction of 0.75 with n = 10 gives 7, then
// 8.
int16_t RandomWhole(Context& ctx, int16_t n) {
  return static_cast<int16_t>(RoundToWhole(RandomBelow(ctx, n) + 1));
}

// Zero is tested first since % by 0 is undefined in C++. The operands widen to int, so -32768 by
// -1 gives 0 without overflow; -7 by 3 gives -1.
int16_t IntMod(int16_t a, int16_t b) {
  if (b == 0) throw RunFault("Division by zero", "remainder of " + std::to_string(a) + " by 0");
  return static_cast<int16_t>(a % b);
}

}  // namespace drillsmith
