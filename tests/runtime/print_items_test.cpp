// SPDX-License-Identifier: MIT
#include "runtime/print_items.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/printer.h"
#include "runtime/screen_model.h"
#include "support/columns.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::At;
using testing::MemoryPrinter;
using testing::Padded;
using testing::PrintedLines;

using Lines = std::vector<std::string>;

// Runs the same print calls on a printer and on a fresh screen and returns
// the printed lines. The screen must agree: each printed line is a screen
// row, and both positions end in the same row and column.
Lines PrintOnBoth(const std::function<void(PrintTarget&)>& calls) {
  MemoryPrinter device;
  Printer printer(device);
  calls(printer);
  ScreenModel screen;
  calls(screen);

  const Lines lines = PrintedLines(device.bytes());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(screen.RowText(static_cast<int>(i) + 1), Padded(lines[i])) << "row " << i + 1;
  }
  int line_ends = 0;
  for (size_t at = device.bytes().find("\r\n"); at != std::string::npos;
       at = device.bytes().find("\r\n", at + 2)) {
    ++line_ends;
  }
  EXPECT_EQ(screen.CursorRow(), line_ends + 1);
  EXPECT_EQ(screen.Column(), printer.Column());
  return lines;
}

std::string Xs(int n) { return std::string(n, 'x'); }

TEST(PrintItemsTest, ItemsJoinAndTheLineEnds) {
  EXPECT_EQ(PrintOnBoth([](PrintTarget& t) {
              PrintItems(t, {"A", 12, "B", -3, 0.5f}, kEndLine);
            }),
            Lines{"A 12 B-3  .5 "});
  EXPECT_EQ(PrintOnBoth([](PrintTarget& t) {
              PrintItems(t, {"AB"}, kKeepLine);
              PrintItems(t, {"CD"}, kEndLine);
              PrintItems(t, {""}, kEndLine);
              PrintItems(t, {"E"}, kEndLine);
            }),
            (Lines{"ABCD", "", "E"}));
}

TEST(PrintItemsTest, ZoneSeparatorMovesToTheNextZoneStart) {
  const struct {
    int column;  // where the separator is given
    int next;    // where the next item starts; 0: column 1 of a new line
  } kCases[] = {
      {1, 15},  {2, 15},  {14, 15}, {15, 29}, {16, 29}, {29, 43}, {42, 43},
      {43, 57}, {56, 57}, {57, 0},  {70, 0},  {80, 0},  {81, 0},  // the line is full: still one new
                                                                  // line
  };
  for (const auto& c : kCases) {
    const std::string before = Xs(c.column - 1);
    const Lines lines = PrintOnBoth([&](PrintTarget& t) {
      PrintItems(t, {before, kZone, "Z"}, kEndLine);
    });
    const Lines expected =
        c.next == 0 ? Lines{before, "Z"} : Lines{At({{1, before}, {c.next, "Z"}})};
    EXPECT_EQ(lines, expected) << "zone separator at column " << c.column;
  }
}

TEST(PrintItemsTest, TabMovesToItsColumnOrOnToTheNextLine) {
  const struct {
    int column;
    int tab;
    bool new_line;
  } kCases[] = {
      {1, 1, false},  {1, 15, false},  {10, 15, false}, {15, 15, false}, {16, 15, true},
      {20, 15, true}, {80, 80, false}, {81, 80, true},  {5, 1, true},
  };
  for (const auto& c : kCases) {
    const std::string before = Xs(c.column - 1);
    const Lines lines = PrintOnBoth([&](PrintTarget& t) {
      PrintItems(t, {before, Tab{c.tab}, "Z"}, kEndLine);
    });
    const Lines expected =
        c.new_line ? Lines{before, At({{c.tab, "Z"}})} : Lines{At({{1, before}, {c.tab, "Z"}})};
    EXPECT_EQ(lines, expected) << "tab " << c.tab << " from column " << c.column;
  }
}

TEST(PrintItemsTest, TabToTheLeftContinuesAtThatColumnOfTheNextLine) {
  // At column 20, Tab 15 ends the line and continues at column 15.
  EXPECT_EQ(PrintOnBoth([](PrintTarget& t) {
              PrintItems(t, {Xs(19)}, kKeepLine);
              PrintItems(t, {Tab{15}, "Y"}, kEndLine);
            }),
            (Lines{Xs(19), At({{15, "Y"}})}));
}

TEST(PrintItemsTest, ItemLongerThanWhatIsLeftStartsANewLine) {
  const struct {
    int column;
    std::string item;
    bool new_line;
  } kCases[] = {
      {75, Xs(6), false},  // exactly what is left
      {75, Xs(7), true},  {2, Xs(80), true}, {71, Xs(10), false},
      {81, "y", true},    {81, "", false},  // an empty text needs no room
  };
  for (const auto& c : kCases) {
    const std::string before = Xs(c.column - 1);
    const Lines lines = PrintOnBoth([&](PrintTarget& t) {
      PrintItems(t, {before, c.item}, kEndLine);
    });
    const Lines expected = c.new_line ? Lines{before, c.item} : Lines{before + c.item};
    EXPECT_EQ(lines, expected) << c.item.size() << " characters at column " << c.column;
  }
}

TEST(PrintItemsTest, NumberItemCountsItsTrailingSpace) {
  // " 12 " takes four columns: from column 77 it fits, from 78 it does not.
  EXPECT_EQ(PrintOnBoth([](PrintTarget& t) {
              PrintItems(t, {Xs(76), 12}, kEndLine);
            }),
            Lines{Xs(76) + " 12 "});
  EXPECT_EQ(PrintOnBoth([](PrintTarget& t) {
              PrintItems(t, {Xs(77), 12}, kEndLine);
            }),
            (Lines{Xs(77), " 12 "}));
}

TEST(PrintItemsTest, ItemLongerThanALineWrapsFromColumnOne) {
  EXPECT_EQ(PrintOnBoth([](PrintTarget& t) { PrintItems(t, {Xs(100)}, kEndLine); }),
            (Lines{Xs(80), Xs(20)}));
}

TEST(PrintItemsTest, LineEndingAtColumn80WrapsOnlyOnce) {
  MemoryPrinter device;
  Printer printer(device);
  PrintItems(printer, {Xs(80)}, kEndLine);
  PrintItems(printer, {Xs(70), "0123456789"}, kEndLine);
  EXPECT_EQ(device.bytes(), Xs(80) + "\r\n" + Xs(70) + "0123456789\r\n");

  // The position after column 80 waits for the next character.
  EXPECT_EQ(PrintOnBoth([](PrintTarget& t) {
              PrintItems(t, {Xs(80)}, kKeepLine);
              EXPECT_EQ(t.Column(), kLineWidth + 1);
              PrintItems(t, {"Y"}, kEndLine);
            }),
            (Lines{Xs(80), "Y"}));
  EXPECT_EQ(PrintOnBoth([](PrintTarget& t) {
              PrintItems(t, {Xs(80), ""}, kEndLine);
            }),
            Lines{Xs(80)});
}

}  // namespace
}  // namespace drillsmith
