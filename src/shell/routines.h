// The program's small routines on top of the services: colour schemes,
// half-block bars, line entry, printer lines and control lines, the heading
// of continuation pages, the clock and random helpers.
#ifndef DRILLSMITH_SHELL_ROUTINES_H_
#define DRILLSMITH_SHELL_ROUTINES_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "shell/context.h"
#include "shell/print_items.h"

namespace drillsmith {

// CP437 codes the program draws.
inline constexpr uint8_t kLowerHalfBlock = 220;
inline constexpr uint8_t kUpperHalfBlock = 223;
inline constexpr uint8_t kDivisionSign = 246;

// The column from which a text of `length` characters stands centred on
// the 80-column screen or printer line: 40 - floor(length / 2).
int CentringColumn(size_t length);

// Printing on the screen and on the printer (see PrintItems).
void ScreenPrint(ScreenModel& screen, std::initializer_list<PrintItem> items, LineEnd end);
void PrinterPrint(Printer& printer, std::initializer_list<PrintItem> items, LineEnd end);
void PrinterTab(Printer& printer, int column);

// Colour schemes; every one but the menu highlight also sets the border to blue.
void ColorWhiteOnBlue(ScreenModel& screen);
void ColorYellowOnBlue(ScreenModel& screen);
void ColorYellowOnRed(ScreenModel& screen);
void ColorBlueOnWhite(ScreenModel& screen);
void ColorBlackOnWhite(ScreenModel& screen);
void ColorMenuHighlight(ScreenModel& screen);

// n half-block characters at the cursor, then the line ends.
void LowerHalfBar(ScreenModel& screen, int n);
void UpperHalfBar(ScreenModel& screen, int n);

// Line entry at the cursor. Typed characters echo in the current colours,
// Backspace takes the last one back, Esc clears the entry, Enter ends it and
// moves the cursor to the start of the next line. The cursor shows while
// the entry is open.
std::string ReadLineText(ScreenModel& screen, Keyboard& keyboard);
// The number form: an empty entry gives 0; an entry that is not a number
// gets "Redo from start" on the next line and is read again below it.
float ReadLineNumber(ScreenModel& screen, Keyboard& keyboard);

// Printer lines.
void PrinterBlankLines(Printer& printer, int n);
void PageEject(Printer& printer);
void PrinterDC2Line(Printer& printer);
void PrinterEscColonLine(Printer& printer);
// Heading of every worksheet page after the first: title, the next zone,
// "SHEET # ", sheet text, " -", page number; an empty line; the date line;
// five empty lines.
void PrintContinuationHeading(Printer& printer, std::string_view title, std::string_view date_line,
                              std::string_view sheet_text, int16_t page_number);

// Clock and random source.
float ClockSeconds(Context& ctx);
void SeedFromClock(Context& ctx);
float RandomFraction(Context& ctx);
// A whole number from 1 to n.
int16_t RandomWhole(Context& ctx, int16_t n);
// floor(RandomFraction x limit): a whole number from 0 to limit - 1.
int32_t RandomBelow(Context& ctx, double limit);

// Remainder of truncating division; it has the sign of a.
int16_t IntMod(int16_t a, int16_t b);

}  // namespace drillsmith

#endif  // DRILLSMITH_SHELL_ROUTINES_H_
