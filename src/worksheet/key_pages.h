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

#include <string>
#include <vector>

#include "shell/printer.h"

namespace drillsmith {

// The lines of one key as the screen showed them.
struct AnswerKeyText {
  int sheet_number = 0;
  std::vector<std::string> heading;            // blank, title, blank, sheet line, blank
  std::string continued_sheet_line;            // the sheet line of a page it continues on
  std::vector<std::vector<std::string>> rows;  // each row of answers with its blank line

  int LineCount() const;
};

// The lines of a key page: a form feed's line end takes a page's first
// line, so every page holds this many lines of keys.
inline constexpr int kKeyPageLines = 65;

// The printer lines of `keys` in sheet-number order, packed onto pages;
// every page ends with a page eject. `on_new_page` says whether the
// printer already stands at the top of a page; if not, an eject comes
// first.
void PrintAnswerKeys(Printer& printer, std::vector<AnswerKeyText> keys, bool on_new_page);

// The pages `keys` fill: each page's lines, in order.
std::vector<std::vector<std::string>> PackKeyPages(std::vector<AnswerKeyText> keys);

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_KEY_PAGES_H_
