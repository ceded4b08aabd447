// SPDX-License-Identifier: MIT
#include "worksheet/key_pages.h"

#include <algorithm>

#include "runtime/printer_lines.h"

namespace drillsmith {
namespace {

// The heading of a page a long key goes on to.
std::vector<std::string> ContinuedHeading(const AnswerKeyText& key) {
  std::vector<std::string> heading = key.heading;
  // Index 3 is the sheet line, after a blank, the title and a blank. It is replaced, not added, so
  // the heading keeps its length, which the test in KeyPageLayout::Add relies on. A shorter
  // heading is repeated unchanged.
  if (heading.size() > 3) heading[3] = key.continued_sheet_line;
  return heading;
}

}  // namespace

// Stores the lines in one fixed order: heading, continued line, rows. With a heading of 5 lines,
// length 5 belongs to the continued line and the rows start at 6. Lengths and counts are held in
// 16 bits, so each must stay below 65536.
KeptKey::KeptKey(const AnswerKeyText& key)
    : sheet_number_(key.sheet_number), heading_lines_(static_cast<uint16_t>(key.heading.size())) {
  const auto keep = [this](const std::string& line) {
    text_ += line;
    line_lengths_.push_back(static_cast<uint16_t>(line.size()));
  };
  for (const std::string& line : key.heading) keep(line);
  keep(key.continued_sheet_line);
  for (const auto& row : key.rows) {
    row_lines_.push_back(static_cast<uint16_t>(row.size()));
    for (const std::string& line : row) keep(line);
  }
  text_.shrink_to_fit();
  line_lengths_.shrink_to_fit();
  row_lines_.shrink_to_fit();
}

// Reads the lines back in exactly the order the constructor stored them. The two cursors, one into
// the text and one into the lengths, move together, so a change of order in one place needs the
// same change in the other.
AnswerKeyText KeptKey::Text() const {
  AnswerKeyText key;
  key.sheet_number = sheet_number_;
  size_t at = 0;
  size_t line = 0;
  const auto next = [&] {
    const size_t length = line_lengths_[line++];
    std::string text = text_.substr(at, length);
    at += length;
    return text;
  };
  for (uint16_t k = 0; k < heading_lines_; ++k) key.heading.push_back(next());
  key.continued_sheet_line = next();
  for (const uint16_t lines : row_lines_) {
    std::vector<std::string>& row = key.rows.emplace_back();
    for (uint16_t k = 0; k < lines; ++k) row.push_back(next());
  }
  return key;
}

// Leaves out continued_sheet_line, which takes the place of a heading line and adds none.
int AnswerKeyText::LineCount() const {
  int count = static_cast<int>(heading.size());
  for (const auto& row : rows) count += static_cast<int>(row.size());
  return count;
}

void KeyPageLayout::Lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) line_(line);
  lines_on_page_ += static_cast<int>(lines.size());
}

void KeyPageLayout::NextPage() {
  // An empty page is not ended, so Finish does nothing when no line has been laid out since the
  // last page end.
  if (lines_on_page_ == 0) return;
  page_end_();
  lines_on_page_ = 0;
}

// A key of 40 lines after 30 used ones finds room for 35 and moves whole to the next page.
void KeyPageLayout::Add(const AnswerKeyText& key) {
  if (key.LineCount() <= kKeyPageLines) {
    if (key.LineCount() > Room()) NextPage();
    Lines(key.heading);
    for (const auto& row : key.rows) Lines(row);
    return;
  }
  // Longer than a page: from a page of its own, breaking between rows.
  NextPage();
  Lines(key.heading);
  for (const auto& row : key.rows) {
    // The second condition keeps a row directly under the heading even if it is too tall, as
    // another page would give it no more room. With 5 heading lines and rows of 6, ten rows fill
    // the page exactly (5 + 60 = 65) and the eleventh goes on to the next.
    if (static_cast<int>(row.size()) > Room() &&
        lines_on_page_ > static_cast<int>(key.heading.size())) {
      NextPage();
      Lines(ContinuedHeading(key));
    }
    Lines(row);
  }
}

namespace {

void SortBySheetNumber(std::vector<AnswerKeyText>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const AnswerKeyText& a, const AnswerKeyText& b) {
    return a.sheet_number < b.sheet_number;
  });
}

}  // namespace

std::vector<std::vector<std::string>> PackKeyPages(std::vector<AnswerKeyText> keys) {
  SortBySheetNumber(keys);
  // One page is open from the start and each page end opens another, so there is one too many at
  // the end, also when there are no keys.
  std::vector<std::vector<std::string>> pages(1);
  KeyPageLayout layout([&pages](const std::string& line) { pages.back().push_back(line); },
                       [&pages] { pages.emplace_back(); });
  for (const AnswerKeyText& key : keys) layout.Add(key);
  layout.Finish();
  pages.pop_back();  // the page after the last one ended
  return pages;
}

// Both callbacks hold `this`, so the object must stay where it was built while keys are added.
KeyPagePrinter::KeyPagePrinter(Printer& printer, bool on_new_page)
    : printer_(printer),
      at_top_(on_new_page),
      layout_(
          [this](const std::string& line) {
            // The first line of the first key: the printer goes to the top
            // of a page first.
            if (!started_ && !at_top_) PageEject(printer_);
            started_ = true;
            PrinterPrint(printer_, {line}, kEndLine);
          },
          [this] { PageEject(printer_); }) {}

void PrintAnswerKeys(Printer& printer, std::vector<AnswerKeyText> keys, bool on_new_page) {
  SortBySheetNumber(keys);
  KeyPagePrinter pages(printer, on_new_page);
  for (const AnswerKeyText& key : keys) pages.Add(key);
  pages.Finish();
}

}  // namespace drillsmith
