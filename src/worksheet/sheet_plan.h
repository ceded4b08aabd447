// SPDX-License-Identifier: MIT
// How a sheet is laid out and paced, as values the page frame reads.
//
// Every kind prints the same frame: the first-page header, rows of three
// problems with page ejects and continuation headings, the pause while the
// printer works, then the answer key scrolling onto the screen and the
// closing pauses. What differs from kind to kind and operation to operation
// is only a value in this plan, so the frame is written once.
#ifndef DRILLSMITH_WORKSHEET_SHEET_PLAN_H_
#define DRILLSMITH_WORKSHEET_SHEET_PLAN_H_

#include <string_view>

namespace drillsmith {

// The date line of whole-number and integer worksheets (80 characters).
inline constexpr std::string_view kWorksheetDateLine =
    "DATE ___/___/___  PERIOD ____  UNIT_____________  NAME _________________________";

// What the printer gets once the answer key has been shown.
enum class AfterKey {
  kNothing,
  kPageEject,         // an empty page comes out
  kEscColonAndEject,  // the ESC ":" line, then a page eject
};

struct SheetPlan {
  // The drawing: the progress box before the clock is read (instead of after).
  bool working_box_before_clock = false;

  // The worksheet.
  int worksheet_status_column = 1;
  std::string_view date_line = kWorksheetDateLine;
  int header_blank_lines = 5;    // under the first page's sheet line
  bool dc2_before_rows = false;  // a line holding DC2 before the first row
  bool paged = true;             // page ejects and continuation headings
  int problems_per_page = 12;
  int blank_lines_after_row = 8;
  // A continuation heading follows a page eject when i < count - margin,
  // i being the first problem of the row that ended the page.
  int continuation_margin = 3;
  // A pause before the printing pause (seconds; 0 for none).
  int pause_before_printing_pause = 0;

  // The answer key on the screen.
  bool key_in_black_on_white = true;  // else it keeps the status line's colours
  std::string_view key_sheet_label = "SHEET # ";
  bool key_blank_line_after_row = true;
  bool key_count_pause = true;  // the pause by count after the 12 seconds
  AfterKey after_key = AfterKey::kNothing;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_SHEET_PLAN_H_
