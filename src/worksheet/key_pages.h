// SPDX-License-Identifier: MIT
// Answer keys on paper: each key line for line as the screen showed it,
// several keys packed onto a page where they fit, a key longer than a page
// continued under its heading.
//
// A key on paper is a print job of its own, after the sheets it belongs to,
// so that a teacher gets the pupils' stack and the keys apart. Keys go in
// sheet-number order. A page takes whole keys while they fit; a key that
// does not fit on what is left of a page starts the next one; a key longer
// than a page breaks only between rows of answers (never inside one
// problem's lines, such as a fraction's numerator, bar and denominator) and
// goes on under its heading, its sheet number and "(continued)".
#ifndef DRILLSMITH_WORKSHEET_KEY_PAGES_H_
#define DRILLSMITH_WORKSHEET_KEY_PAGES_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/printer.h"

namespace drillsmith {

// The lines of one key as the screen showed them.
struct AnswerKeyText {
  int sheet_number = 0;
  std::vector<std::string> heading;            // blank, title, blank, sheet line, blank
  std::string continued_sheet_line;            // the sheet line of a page it continues on
  std::vector<std::vector<std::string>> rows;  // each row of answers with its blank line

  int LineCount() const;
};

// A key held compactly while a set's sheets print and their keys wait for
// the key job: every line in one text, a few bytes of bookkeeping per line,
// so that a set of a thousand 99-problem keys stays a few megabytes.
class KeptKey {
 public:
  explicit KeptKey(const AnswerKeyText& key);

  int sheet_number() const { return sheet_number_; }
  // The key as it was given.
  AnswerKeyText Text() const;

 private:
  int sheet_number_;
  std::string text_;                   // every line, one after the other
  std::vector<uint16_t> line_lengths_;  // heading, continued line, then the rows' lines
  uint16_t heading_lines_;
  std::vector<uint16_t> row_lines_;
};

// The lines of a key page: a form feed's line end takes a page's first
// line, so every page holds this many lines of keys.
inline constexpr int kKeyPageLines = 65;

// Lays keys out on pages one key at a time, in the order they are added,
// so that a long run of keys (a class set's) is never held at once: each
// line goes to `line` as soon as its place is known, and `page_end` is told
// when a page is full or at Finish. A page that would hold nothing is never
// started.
class KeyPageLayout {
 public:
  KeyPageLayout(std::function<void(const std::string&)> line, std::function<void()> page_end)
      : line_(std::move(line)), page_end_(std::move(page_end)) {}

  void Add(const AnswerKeyText& key);
  // Ends the last page, if a key was added since the last page ended.
  void Finish() { NextPage(); }

 private:
  void Lines(const std::vector<std::string>& lines);
  void NextPage();
  int Room() const { return kKeyPageLines - lines_on_page_; }

  std::function<void(const std::string&)> line_;
  std::function<void()> page_end_;
  int lines_on_page_ = 0;
};

// Prints keys on `printer` as they are added, packed onto pages as
// PrintAnswerKeys packs them; add them in sheet-number order. `on_new_page`
// as for PrintAnswerKeys. Nothing is printed when no key is added.
class KeyPagePrinter {
 public:
  KeyPagePrinter(Printer& printer, bool on_new_page);

  void Add(const AnswerKeyText& key) { layout_.Add(key); }
  void Finish() { layout_.Finish(); }

 private:
  Printer& printer_;
  bool at_top_;  // the printer stands at the top of a page
  bool started_ = false;
  KeyPageLayout layout_;
};

// The printer lines of `keys` in sheet-number order, packed onto pages;
// every page ends with a page eject. `on_new_page` says whether the
// printer already stands at the top of a page; if not, an eject comes
// first.
void PrintAnswerKeys(Printer& printer, std::vector<AnswerKeyText> keys, bool on_new_page);

// The pages `keys` fill: each page's lines, in order.
std::vector<std::vector<std::string>> PackKeyPages(std::vector<AnswerKeyText> keys);

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_KEY_PAGES_H_
