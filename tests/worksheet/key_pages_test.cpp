// SPDX-License-Identifier: MIT
// Answer keys on paper: packing whole keys onto pages in sheet-number
// order, and a key longer than a page continued between rows only.
#include "worksheet/key_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/make_command.h"
#include "kinds/kinds.h"
#include "support/fakes.h"

namespace drillsmith {
namespace {

using testing::MemoryFileReader;
using testing::MemoryPrinter;
using testing::PrintedLines;

// A key of sheet `number` with `rows` rows of `lines_per_row` lines each.
AnswerKeyText Key(int number, int rows, int lines_per_row) {
  AnswerKeyText key;
  key.sheet_number = number;
  const std::string n = std::to_string(number);
  key.heading = {"", "ANSWER KEY", "", "SHEET # " + n + " - 1", ""};
  key.continued_sheet_line = "SHEET # " + n + " - 2 (continued)";
  for (int r = 0; r < rows; ++r) {
    std::vector<std::string> row;
    for (int l = 0; l < lines_per_row; ++l) {
      row.push_back("key " + n + " row " + std::to_string(r) + " line " + std::to_string(l));
    }
    key.rows.push_back(row);
  }
  return key;
}

TEST(KeyPages, ShortKeysArePackedInNumberOrderAndNeverSplit) {
  // 5 + 8 = 13 lines a key: five fit a page of 65 lines, the sixth starts
  // the next page.
  std::vector<AnswerKeyText> keys;
  for (int number : {900, 17, 417, 5, 333, 642, 88}) keys.push_back(Key(number, 4, 2));
  const auto pages = PackKeyPages(keys);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 65u);
  EXPECT_EQ(pages[1].size(), 26u);
  std::vector<std::string> sheet_lines;
  for (const auto& page : pages) {
    for (const std::string& line : page) {
      if (line.rfind("SHEET # ", 0) == 0) sheet_lines.push_back(line);
    }
  }
  EXPECT_EQ(sheet_lines, (std::vector<std::string>{
                             "SHEET # 5 - 1", "SHEET # 17 - 1", "SHEET # 88 - 1", "SHEET # 333 - 1",
                             "SHEET # 417 - 1", "SHEET # 642 - 1", "SHEET # 900 - 1"}));
  // A key that does not fit on what is left of a page moves whole.
  const auto moved = PackKeyPages({Key(1, 25, 2), Key(2, 10, 2)});  // 55 lines, then 25
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[0].size(), 55u);
  EXPECT_EQ(moved[1][3], "SHEET # 2 - 1");
}

TEST(KeyPages, AKeyLongerThanAPageGoesOnUnderItsHeadingBetweenRows) {
  // 33 rows of 3 lines (a fraction key of 99 problems) and 5 heading lines.
  const AnswerKeyText key = Key(417, 33, 3);
  const auto pages = PackKeyPages({Key(12, 2, 2), key, Key(500, 2, 2)});
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 9u) << "the short key before it keeps its own page";
  EXPECT_EQ(pages[1][3], "SHEET # 417 - 1");
  EXPECT_EQ(pages[1].size(), 65u) << "heading and 20 rows";
  EXPECT_EQ(pages[2][3], "SHEET # 417 - 2 (continued)");
  ASSERT_EQ(pages[2].size(), 5u + 13 * 3 + 9) << "13 rows, then the next key where it fits";
  EXPECT_EQ(pages[2][5 + 39 + 3], "SHEET # 500 - 1");
  // Every row stands whole on one page, and every row is there once.
  int rows_seen = 0;
  for (size_t p = 1; p <= 2; ++p) {
    EXPECT_LE(pages[p].size(), static_cast<size_t>(kKeyPageLines));
    const size_t end = p == 1 ? pages[p].size() : 5 + 13 * 3;  // key 500 follows on page 3
    for (size_t l = 5; l < end && rows_seen < 33; l += 3) {
      ASSERT_LT(l + 2, end) << "a row split across pages";
      EXPECT_EQ(pages[p][l], key.rows[rows_seen][0]);
      EXPECT_EQ(pages[p][l + 2], key.rows[rows_seen][2]);
      ++rows_seen;
    }
  }
  EXPECT_EQ(rows_seen, 33);
}

TEST(KeyPages, PrintedWithAnEjectAfterEveryPage) {
  MemoryPrinter device;
  Printer printer(device);
  PrintAnswerKeys(printer, {Key(3, 1, 1), Key(2, 1, 1)}, /*on_new_page=*/false);
  EXPECT_EQ(PrintedLines(device.bytes()),
            (std::vector<std::string>{"\x0c", "", "ANSWER KEY", "", "SHEET # 2 - 1", "",
                                      "key 2 row 0 line 0", "", "ANSWER KEY", "", "SHEET # 3 - 1",
                                      "", "key 3 row 0 line 0", "\x0c"}));
}

// A 99-problem fraction key from make: its second page repeats the heading
// with "(continued)", and no answer is split (each answer's three lines,
// numerator, bar and denominator, stay on one page).
TEST(KeyPages, ANinetyNineProblemFractionKeyAcrossAPageBreak) {
  MemoryPrinter device;
  MemoryFileReader files;
  files.Put("CDE.DAT", "SCHOOL01Maplewood School\r\nNorth District\r\n");
  const MakeParse parse =
      ParseMakeArguments({"fraction", "add", "--max-denominator", "50", "--max-numerator", "50",
                          "--count", "99", "--key", "--seed", "9"},
                         ShippedKinds());
  ASSERT_TRUE(parse.request) << parse.error;
  RunMake(*parse.request, ShippedKinds(), Settings{}, files, device);
  ASSERT_EQ(device.jobs().size(), 2u);
  const auto& key_job = device.jobs()[1];
  ASSERT_TRUE(key_job.job.answer_keys);
  const std::string key_bytes = device.bytes().substr(key_job.begin);
  std::vector<std::vector<std::string>> pages(1);
  for (const std::string& line : PrintedLines(key_bytes)) {
    if (line == "\x0c") {
      pages.emplace_back();
    } else {
      pages.back().push_back(line);
    }
  }
  pages.pop_back();  // after the last eject
  ASSERT_GE(pages.size(), 2u);
  const std::string sheet = "SHEET #  " + std::to_string(key_job.job.sheet_number);
  EXPECT_EQ(pages[0][3].rfind(sheet + " - 1", 0), 0u) << pages[0][3];
  EXPECT_EQ(pages[1][3], sheet + " - 2 (continued)");
  for (const auto& page : pages) {
    EXPECT_LE(page.size(), static_cast<size_t>(kKeyPageLines));
    // The page ends on an answer's last line or a blank line, never on a
    // numerator or a bar.
    const std::string& last = page.back();
    EXPECT_TRUE(last.find_first_not_of(' ') == std::string::npos ||
                last.find('-') == std::string::npos)
        << "a page ends on a bar: \"" << last << '"';
  }
}

}  // namespace
}  // namespace drillsmith

namespace drillsmith {
namespace {

bool SameKey(const AnswerKeyText& a, const AnswerKeyText& b) {
  return a.sheet_number == b.sheet_number && a.heading == b.heading &&
         a.continued_sheet_line == b.continued_sheet_line && a.rows == b.rows;
}

// A set keeps its keys compactly until its key job: each comes back line
// for line, rows and all, whatever its lines hold (empty lines, rows of
// one line, CP437 bytes above 127).
TEST(KeptKeys, GiveBackTheKeyAsItWasKept) {
  AnswerKeyText odd = Key(0, 0, 0);
  odd.heading = {};
  odd.continued_sheet_line = "";
  AnswerKeyText wide = Key(999, 33, 4);
  wide.rows[5][1] = std::string("\xf6 \xc4\xc4 17/3", 9);
  wide.rows[7] = {""};
  for (const AnswerKeyText& key : {Key(417, 4, 2), odd, wide}) {
    const KeptKey kept(key);
    EXPECT_EQ(kept.sheet_number(), key.sheet_number);
    EXPECT_TRUE(SameKey(kept.Text(), key)) << key.sheet_number;
  }
}

}  // namespace
}  // namespace drillsmith
