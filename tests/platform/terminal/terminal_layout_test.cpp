// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace drillsmith::terminal {
namespace {

// The fields follow LayoutFor's argument order, rows before columns, while the sizes in the
// failure texts are written columns first.
struct LayoutCase {
  int rows;
  int columns;
  Layout expected;
};

TEST(LayoutForTest, CentresTheScreenInALargerWindow) {
  // The screen is 80 columns by 25 rows, and each offset is half the spare space, rounded down: 30
  // rows leave 5 spare, so 2, and 100 columns leave 20, so 10. One short dimension is enough for
  // no fit, with both offsets zero, however large the other is.
  const LayoutCase kCases[] = {
      {25, 80, {true, 0, 0}},   {30, 100, {true, 2, 10}},
      {26, 81, {true, 0, 0}},  // the odd row and column go below and right
      {27, 82, {true, 1, 1}},   {50, 200, {true, 12, 60}},
      {24, 80, {false, 0, 0}},  {25, 79, {false, 0, 0}},
      {10, 200, {false, 0, 0}}, {0, 0, {false, 0, 0}},
  };
  for (const LayoutCase& c : kCases) {
    EXPECT_EQ(LayoutFor(c.rows, c.columns), c.expected) << c.columns << "x" << c.rows;
  }
}

// Each line gets a space after it, so a size broken across two lines is not found by the searches
// below.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + " ";
  return text;
}

TEST(TooSmallMessageTest, NamesTheSizeNeededAndTheCurrentSize) {
  const std::string text = Joined(TooSmallMessage(20, 70));
  EXPECT_NE(text.find("80x25"), std::string::npos) << text;
  EXPECT_NE(text.find("70x20"), std::string::npos) << text;
}

// Whatever the window, the message fits in it and shows something.
TEST(TooSmallMessageTest, FitsEveryWindowTooSmallForTheScreen) {
  // The ranges run past 25 and 80, so windows short in only one dimension are covered too.
  for (int rows = 1; rows <= 30; ++rows) {
    for (int columns = 1; columns <= 90; ++columns) {
      if (LayoutFor(rows, columns).fits) continue;
      const auto lines = TooSmallMessage(rows, columns);
      ASSERT_FALSE(lines.empty()) << columns << "x" << rows;
      EXPECT_LE(lines.size(), static_cast<size_t>(rows)) << columns << "x" << rows;
      for (const std::string& line : lines) {
        EXPECT_LE(line.size(), static_cast<size_t>(columns)) << columns << "x" << rows;
        EXPECT_FALSE(line.empty());
      }
      // Below 8 rows or 16 columns the message may leave the sizes out.
      if (rows >= 8 && columns >= 16) {
        const std::string text = Joined(lines);
        const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
        EXPECT_NE(text.find("80x25"), std::string::npos) << columns << "x" << rows;
        EXPECT_NE(text.find(size), std::string::npos) << columns << "x" << rows;
      }
    }
  }
}

}  // namespace
}  // namespace drillsmith::terminal
