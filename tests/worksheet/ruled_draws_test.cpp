// SPDX-License-Identifier: MIT
// The column rules of carrying and borrowing, and the operand ranges of
// exact digit counts.
#include "worksheet/ruled_draws.h"

#include <gtest/gtest.h>

namespace drillsmith {
namespace {

TEST(Carrying, IsSeenInAnyColumn) {
  const struct {
    int64_t a, b;
    bool add_carries;
  } kAdds[] = {
      {25, 14, false},     {25, 15, true},  {509, 490, false}, {590, 410, true},
      {1000, 8999, false}, {1, 9999, true}, {0, 0, false},     {4444, 5555, false},
  };
  for (const auto& c : kAdds) {
    EXPECT_EQ(AddingCarries(c.a, c.b), c.add_carries) << c.a << " + " << c.b;
    EXPECT_EQ(AddingCarries(c.b, c.a), c.add_carries) << c.b << " + " << c.a;
  }
  const struct {
    int64_t a, b;
    bool borrows;
  } kSubtractions[] = {
      {58, 23, false},   {52, 23, true},   {900, 1, true},  {999, 999, false},
      {1000, 999, true}, {4321, 1, false}, {4320, 1, true}, {70, 7, true},
  };
  for (const auto& c : kSubtractions) {
    EXPECT_EQ(SubtractingBorrows(c.a, c.b), c.borrows) << c.a << " - " << c.b;
  }
  EXPECT_TRUE(KeepsCarrying(Carrying::kNoCarry, Operation::kMultiply, 99, 99));
  EXPECT_FALSE(KeepsCarrying(Carrying::kNoCarry, Operation::kAdd, 15, 15));
  EXPECT_FALSE(KeepsCarrying(Carrying::kCarry, Operation::kSubtract, 58, 23));
}

TEST(DigitsRange, IsExactOrAnUpperBound) {
  const struct {
    int digits;
    bool exact;
    int64_t low, high;
  } kCases[] = {
      {1, true, 1, 9},       {1, false, 0, 9},   {2, true, 10, 99},
      {4, true, 1000, 9999}, {3, false, 0, 999},
  };
  for (const auto& c : kCases) {
    const OperandRange r = DigitsRange(c.digits, c.exact);
    EXPECT_EQ(r.low, c.low) << c.digits << (c.exact ? " exact" : "");
    EXPECT_EQ(r.high, c.high) << c.digits << (c.exact ? " exact" : "");
  }
}

}  // namespace
}  // namespace drillsmith
