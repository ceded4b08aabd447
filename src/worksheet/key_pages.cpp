#include "worksheet/key_pages.h"

#include <algorithm>

#include "shell/printer_lines.h"

namespace drillsmith {
namespace {

void Append(std::vector<std::string>& page, const std::vector<std::string>& lines) {
  page.insert(page.end(), lines.begin(), lines.end());
}

// The heading of a page a long key goes on to.
std::vector<std::string> ContinuedHeading(const AnswerKeyText& key) {
  std::vector<std::string> heading = key.heading;
  if (heading.size() > 3) heading[3] = key.continued_sheet_line;
  return heading;
}

}  // namespace

int AnswerKeyText::LineCount() const {
  int count = static_cast<int>(heading.size());
  for (const auto& row : rows) count += static_cast<int>(row.size());
  return count;
}

std::vector<std::vector<std::string>> PackKeyPages(std::vector<AnswerKeyText> keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const AnswerKeyText& a, const AnswerKeyText& b) {
    return a.sheet_number < b.sheet_number;
  });
  std::vector<std::vector<std::string>> pages;
  std::vector<std::string> page;
  const auto room = [&page] { return kKeyPageLines - static_cast<int>(page.size()); };
  const auto next_page = [&] {
    if (!page.empty()) pages.push_back(std::move(page));
    page.clear();
  };
  for (const AnswerKeyText& key : keys) {
    if (key.LineCount() <= kKeyPageLines) {
      if (key.LineCount() > room()) next_page();
      Append(page, key.heading);
      for (const auto& row : key.rows) Append(page, row);
      continue;
    }
    // Longer than a page: from a page of its own, breaking between rows.
    next_page();
    Append(page, key.heading);
    for (const auto& row : key.rows) {
      if (static_cast<int>(row.size()) > room() && page.size() > key.heading.size()) {
        next_page();
        Append(page, ContinuedHeading(key));
      }
      Append(page, row);
    }
  }
  next_page();
  return pages;
}

void PrintAnswerKeys(Printer& printer, std::vector<AnswerKeyText> keys, bool on_new_page) {
  const std::vector<std::vector<std::string>> pages = PackKeyPages(std::move(keys));
  if (pages.empty()) return;
  if (!on_new_page) PageEject(printer);
  for (const auto& page : pages) {
    for (const std::string& line : page) PrinterPrint(printer, {line}, kEndLine);
    PageEject(printer);
  }
}

}  // namespace drillsmith
