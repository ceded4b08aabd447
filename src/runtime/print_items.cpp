// SPDX-License-Identifier: MIT
#include "runtime/print_items.h"

namespace drillsmith {
namespace {

void PrintText(PrintTarget& target, const std::string& text) {
  const int left = kLineWidth - (target.Column() - 1);
  if (static_cast<int>(text.size()) > left && target.Column() != 1) target.EndLine();
  for (char c : text) target.Put(static_cast<uint8_t>(c));
}

void MoveToColumn(PrintTarget& target, int column) {
  if (column < 1) column = 1;
  if (column > kLineWidth) column = kLineWidth;
  if (target.Column() > column) target.EndLine();
  while (target.Column() < column) target.Put(' ');
}

void NextZone(PrintTarget& target) {
  // A zone is taken only when all of its 14 columns fit on the line, so the
  // last usable zone starts at column 57.
  const int next = ((target.Column() - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  if (next + kZoneWidth - 1 > kLineWidth) {
    target.EndLine();
    return;
  }
  while (target.Column() < next) target.Put(' ');
}

}  // namespace

void PrintItems(PrintTarget& target, std::initializer_list<PrintItem> items, LineEnd end) {
  for (const PrintItem& item : items) {
    const auto& v = item.item();
    if (const auto* text = std::get_if<std::string>(&v)) {
      PrintText(target, *text);
    } else if (const auto* tab = std::get_if<Tab>(&v)) {
      MoveToColumn(target, tab->column);
    } else {
      NextZone(target);
    }
  }
  if (end == kEndLine) target.EndLine();
}

}  // namespace drillsmith
