// SPDX-License-Identifier: MIT
// Outside texts as the program shows them: controls and bytes that are not
// UTF-8 as "?", letters as they are, a long text cut.
#include "runtime/outside_text.h"

#include <gtest/gtest.h>

#include <string>

namespace drillsmith {
namespace {

TEST(ShownText, ControlsAndBytesThatAreNotUtf8ShowAsQuestionMarks) {
  const struct {
    std::string text;
    std::string shown;
  } kCases[] = {
      {"sheet-417.pdf", "sheet-417.pdf"},
      {"entière, Größe, 読む", "entière, Größe, 読む"},
      {"\x1b]0;title\x07", "?]0;title?"},
      {std::string("a\0b", 3), "a?b"},
      {"tab\tline\r\nend\x7f", "tab?line??end?"},
      {"csi \xc2\x9b" "31m", "csi ?31m"},            // U+009B, a C1 control
      {"\xff\xfe", "??"},                             // no UTF-8 at all
      {"\xc3", "?"},                                  // a cut character
      {"\xc0\xaf", "??"},                             // an overlong "/"
      {"\xed\xa0\x80", "???"},                        // a surrogate
      {"\xf4\x90\x80\x80", "????"},                   // past U+10FFFF
      {"\xe2\x82\xac\xf0\x9f\x99\x82", "\xe2\x82\xac\xf0\x9f\x99\x82"},
  };
  for (const auto& c : kCases) EXPECT_EQ(ShownText(c.text), c.shown) << c.text;
}

TEST(ShownText, ALongTextIsCutAfterItsCharacters) {
  EXPECT_EQ(ShownText(std::string(2'000'000, 'k')), std::string(kShownTextLength, 'k') + "...");
  EXPECT_EQ(ShownText("ééééé", 3), "ééé...");
  EXPECT_EQ(ShownText("ééé", 3), "ééé");
  EXPECT_EQ(ShownLength(ShownText("ééé\x01", 10)), 4u);
}

}  // namespace
}  // namespace drillsmith
