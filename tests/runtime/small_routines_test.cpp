// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include <string>
#include <vector>

#include "runtime/fault.h"
#include "runtime/printer_lines.h"
#include "runtime/random_draws.h"
#include "runtime/screen_routines.h"
#include "support/columns.h"
#include "runtime/sheet_value.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::PrintedLines;
using testing::TestRig;

// Checks small routines for colours, bars, printer lines, remainders, clock seeds and random
// draws. Colour and bar tests need just a ScreenModel; the printer, clock and random tests build a
// TestRig, whose ctx gives the routines the rig's clock and random source. A clock reading becomes
// a seed, the test hands that seed to the rig's generator, and the Random routines then draw from
// it. Where exact fractions matter, Feed queues them and the draws take them in order.
TEST(ColorSchemeTest, SetColoursAndBorder) {
  const struct {
    void (*scheme)(ScreenModel&);
    const char* name;
    int foreground, background, border;
  } kCases[] = {
      {ColorWhiteOnBlue, "WhiteOnBlue", 15, 1, 1},  {ColorYellowOnBlue, "YellowOnBlue", 14, 1, 1},
      {ColorYellowOnRed, "YellowOnRed", 14, 4, 1},  {ColorBlueOnWhite, "BlueOnWhite", 1, 7, 1},
      {ColorBlackOnWhite, "BlackOnWhite", 0, 7, 1},
  };
  for (const auto& c : kCases) {
    ScreenModel screen;
    // No scheme in the table expects foreground 7, background 0 or border 5, so each matching
    // value afterwards was set by the scheme.
    screen.SetColors(7, 0, 5);
    c.scheme(screen);
    EXPECT_EQ(screen.Foreground(), c.foreground) << c.name;
    EXPECT_EQ(screen.Background(), c.background) << c.name;
    EXPECT_EQ(screen.Border(), c.border) << c.name;
  }
}

TEST(ColorSchemeTest, MenuHighlightKeepsTheBorder) {
  ScreenModel screen;
  // Border 5 differs from the 1 that the other schemes set, so a highlight that touched the border
  // would show.
  screen.SetColors(15, 1, 5);
  ColorMenuHighlight(screen);
  EXPECT_EQ(screen.Foreground(), 0);
  EXPECT_EQ(screen.Background(), 7);
  EXPECT_EQ(screen.Border(), 5);
}

TEST(HalfBarTest, PrintsBlocksInTheCurrentColoursAndEndsTheLine) {
  const struct {
    void (*bar)(ScreenModel&, int);
    uint8_t code;
  } kCases[] = {{LowerHalfBar, kLowerHalfBlock}, {UpperHalfBar, kUpperHalfBlock}};
  for (const auto& c : kCases) {
    ScreenModel screen;
    screen.MoveCursor(4, 10);
    screen.SetColors(14, 1);
    c.bar(screen, 3);
    // Three blocks from column 10 cover columns 10 to 12; column 13 must stay as it was.
    for (int column = 10; column <= 12; ++column) {
      EXPECT_EQ(screen.At(4, column), (Cell{c.code, 14, 1, false})) << "column " << column;
    }
    EXPECT_EQ(screen.At(4, 13), Cell{});
    EXPECT_EQ(screen.CursorRow(), 5);
    EXPECT_EQ(screen.CursorColumn(), 1);
  }
}

TEST(HalfBarTest, FullWidthBarEndsItsLineOnce) {
  ScreenModel screen;
  screen.MoveCursor(21, 1);
  // The 80th block fills the row and leaves a wrap waiting. The bar's line end takes its place, so
  // the cursor goes to row 22, not 23.
  LowerHalfBar(screen, 80);
  std::string bar;
  for (int i = 0; i < 80; ++i) bar += "▄";
  EXPECT_EQ(screen.RowText(21), bar);
  EXPECT_EQ(screen.CursorRow(), 22);

  UpperHalfBar(screen, 0);
  EXPECT_EQ(screen.CursorRow(), 23) << "an empty bar still ends the line";
}

TEST(PrinterLinesTest, SendTheirBytes) {
  const struct {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers and can stand beside
    // the named routines. A count of zero or below sends no bytes.
    void (*send)(Printer&);
    std::string bytes;
  } kCases[] = {
      {"no blank lines", [](Printer& p) { PrinterBlankLines(p, 0); }, ""},
      {"negative count", [](Printer& p) { PrinterBlankLines(p, -2); }, ""},
      {"five blank lines", [](Printer& p) { PrinterBlankLines(p, 5); }, "\r\n\r\n\r\n\r\n\r\n"},
      {"page eject", PageEject, "\x0c\r\n"},
      {"DC2 line", PrinterDC2Line, "\x12\r\n"},
      {"ESC colon line", PrinterEscColonLine, "\x1b:\r\n"},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    c.send(rig.printer);
    EXPECT_EQ(rig.printer_device.bytes(), c.bytes) << c.name;
  }
}

TEST(PrinterLinesTest, PageEjectEndsAPartlyPrintedLineFirst) {
  // The eject is a print item like any other: it joins the open line.
  TestRig rig;
  PrinterPrint(rig.printer, {"abc"}, kKeepLine);
  PageEject(rig.printer);
  EXPECT_EQ(rig.printer_device.bytes(), "abc\x0c\r\n");
}

TEST(PrinterTabTest, MovesOnTheLineOrToTheSameColumnOfTheNext) {
  TestRig rig;
  // After 19 characters the next column is 20. Tab 15 lies to the left, so it ends the line and
  // goes on at column 15 of the next; after "a" the column is 16, so tab 20 stays on that line.
  PrinterPrint(rig.printer, {std::string(19, 'x')}, kKeepLine);
  PrinterTab(rig.printer, 15);
  PrinterPrint(rig.printer, {"a"}, kKeepLine);
  PrinterTab(rig.printer, 20);
  PrinterPrint(rig.printer, {"b"}, kEndLine);
  EXPECT_EQ(PrintedLines(rig.printer_device.bytes()),
            (std::vector<std::string>{std::string(19, 'x'), At({{15, "a"}, {20, "b"}})}));
}

constexpr char kDateLine[] =
    "DATE ___/___/___  PERIOD ____  UNIT_____________  NAME _________________________";

TEST(ContinuationHeadingTest, SheetNumberStandsInTheZoneAfterTheTitle) {
  TestRig rig;
  // The title has 34 characters, so the next column is 35 and the next zone starts at 43. The
  // sheet number brings its own leading space, and the trailing space after 2 is part of the
  // printed number.
  PrintContinuationHeading(rig.printer, "ARITHMETIC - WHOLE NUMBER ADDITION", kDateLine, " 417", 2);
  EXPECT_EQ(PrintedLines(rig.printer_device.bytes()),
            (std::vector<std::string>{
                At({{1, "ARITHMETIC - WHOLE NUMBER ADDITION"}, {43, "SHEET #  417 - 2 "}}),
                "",
                kDateLine,
                "",
                "",
                "",
                "",
                "",
            }));
}

TEST(ContinuationHeadingTest, ZoneDependsOnTheTitleLength) {
  // Zones start at columns 1, 15, 29, 43 and 57. A title of 13 leaves column 14 and moves to 15,
  // but a title of 14 leaves column 15, already a zone start, and still moves on to 29. The same
  // step separates 41 (column 43) from 42 (column 57).
  const struct {
    int title_length;
    int sheet_column;
  } kCases[] = {{13, 15}, {14, 29}, {33, 43}, {41, 43}, {42, 57}};
  for (const auto& c : kCases) {
    TestRig rig;
    const std::string title(c.title_length, 'T');
    PrintContinuationHeading(rig.printer, title, kDateLine, " 5", 12);
    EXPECT_EQ(PrintedLines(rig.printer_device.bytes()).front(),
              At({{1, title}, {c.sheet_column, "SHEET #  5 - 12 "}}))
        << "title of " << c.title_length;
  }
}

TEST(IntModTest, RemainderHasTheSignOfTheDividend) {
  // The divisor's sign has no effect: 7 mod -3 is 1 and -7 mod 3 is -1. For -32768 and -1 the
  // quotient 32768 would not fit in 16 bits, yet the remainder must come out as 0.
  const struct {
    int16_t a, b, remainder;
  } kCases[] = {
      {-7, 3, -1}, {7, -3, 1}, {7, 3, 1}, {-7, -3, -1},    {6, 3, 0},
      {-6, 3, 0},  {0, 5, 0},  {2, 7, 2}, {-32768, -1, 0}, {32767, 2, 1},
  };
  for (const auto& c : kCases) EXPECT_EQ(IntMod(c.a, c.b), c.remainder) << c.a << " mod " << c.b;
}

// Integer division by zero is undefined in C++, so the routine has to raise its own fault.
TEST(IntModTest, ByZeroIsAFault) { EXPECT_THROW(IntMod(5, 0), RunFault); }

TEST(ClockTest, ClockSecondsIsTheTimeOfDayInSinglePrecision) {
  TestRig rig;
  rig.clock.Advance(0.25);
  // The rig's clock starts at 28800 seconds, 8:00 in the morning; 28800.25 is exact as a single,
  // so plain equality holds.
  EXPECT_EQ(ClockSeconds(rig.ctx), 28800.25f);
}

// The first `n` fractions after seeding from the clock `advance` seconds
// after the rig's start time.
std::vector<float> SequenceAfterSeeding(double advance, int n, uint32_t* seed) {
  TestRig rig;
  rig.clock.Advance(advance);
  *seed = SeedFromClock(rig.ctx);
  // The seed is put into the generator before the first draw; otherwise the fractions would not
  // depend on the clock.
  rig.random.Seed(*seed);
  std::vector<float> values;
  for (int i = 0; i < n; ++i) values.push_back(RandomFraction(rig.ctx));
  return values;
}

TEST(SeedFromClockTest, SameClockSameSequenceOtherClockOtherSequence) {
  uint32_t first_seed = 0, again_seed = 0, later_seed = 0;
  // Each call builds its own rig, so equal results come from equal clock readings and not from
  // shared state.
  const auto first = SequenceAfterSeeding(100, 20, &first_seed);
  const auto again = SequenceAfterSeeding(100, 20, &again_seed);
  const auto later = SequenceAfterSeeding(101, 20, &later_seed);
  EXPECT_EQ(first_seed, again_seed);
  EXPECT_EQ(first, again);
  EXPECT_NE(first_seed, later_seed);
  EXPECT_NE(first, later);
}

// Every seed the clock gives is one make --seed and reprint take: a
// reading in the day's last milliseconds that rounds up to 86400 as a
// single is the next midnight's seed, not one past the range.
TEST(SeedFromClockTest, EveryReadingOfTheDayGivesASeedInRange) {
  // Singles just below 86400 lie 1/128 apart. 86399.99 therefore rounds to 86399.9921875 and keeps
  // its own seed, while readings above about 86399.996 round to 86400 and give 0.
  const struct {
    double seconds;
    uint32_t seed;
  } kCases[] = {
      {0.0, 0},
      {28800.25, std::bit_cast<uint32_t>(28800.25f)},
      {86399.99, std::bit_cast<uint32_t>(86399.99f)},
      {86399.998, 0},  // the single nearest is 86400
      {86399.9999, 0},
  };
  for (const auto& c : kCases) {
    TestRig rig;
    rig.clock = testing::VirtualClock(c.seconds);
    const uint32_t seed = SeedFromClock(rig.ctx);
    EXPECT_EQ(seed, c.seed) << c.seconds;
    EXPECT_LT(seed, kSeedCount) << c.seconds;
  }
  // Bit patterns of non-negative singles grow with their value, so kSeedCount equals the pattern
  // of 86400.0f and seeds run from 0 to one below it.
  EXPECT_EQ(std::bit_cast<uint32_t>(std::nextafter(86400.0f, 0.0f)), kSeedCount - 1)
      << "the last reading below midnight gives the highest seed";
}

TEST(RandomWholeTest, StaysFromOneToNAndReachesBothEnds) {
  TestRig rig;
  rig.random.Seed(SeedFromClock(rig.ctx));
  // Both start values lie outside 1 to 100 on the far side, so the first draw replaces them.
  int lowest = 1000, highest = -1000;
  for (int draw = 0; draw < 20000; ++draw) {
    const int value = RandomWhole(rig.ctx, 100);
    ASSERT_GE(value, 1);
    ASSERT_LE(value, 100);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  // With about 200 draws expected for each value, the bounds still leave one value of slack at
  // either end.
  EXPECT_LE(lowest, 2);
  EXPECT_GE(highest, 99);
}

TEST(RandomWholeTest, ExtremeFractionsGiveOneAndN) {
  // The largest fraction below 1 must still give n, never n + 1.
  const float largest = std::nextafter(1.0f, 0.0f);
  for (const int16_t n : {1, 2, 10, 100, 1000, 32767}) {
    TestRig rig;
    // The first draw takes 0 and must give 1, the second takes the largest fraction and must give
    // n; for n = 1 both give 1.
    rig.random.Feed({0.0f, largest});
    EXPECT_EQ(RandomWhole(rig.ctx, n), 1) << "n = " << n;
    EXPECT_EQ(RandomWhole(rig.ctx, n), n) << "n = " << n;
  }
}

TEST(RandomBelowTest, ExtremeFractionsGiveZeroAndLimitLessOne) {
  const float largest = std::nextafter(1.0f, 0.0f);
  // At 16777216, which is 2^24, the largest fraction 1 - 2^-24 gives exactly 16777215. For 10 the
  // three draws give 0, 5 and 9.
  for (const double limit : {10.0, 100.0, 1000.0, 10000.0, 16777216.0}) {
    TestRig rig;
    rig.random.Feed({0.0f, 0.5f, largest});
    EXPECT_EQ(RandomBelow(rig.ctx, limit), 0) << limit;
    EXPECT_EQ(RandomBelow(rig.ctx, limit), static_cast<int32_t>(limit / 2)) << limit;
    EXPECT_EQ(RandomBelow(rig.ctx, limit), static_cast<int32_t>(limit) - 1) << limit;
  }
}

}  // namespace
}  // namespace drillsmith
