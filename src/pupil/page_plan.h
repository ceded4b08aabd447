// SPDX-License-Identifier: MIT
// The plan of pupil pages: how big each problem's cell is, how many cells
// a page holds, where each problem and each key stands.
//
// A cell is sized to what its operation needs, from the largest numbers
// the sheet's parameters allow (so every sheet of the same parameters has
// the same pages): a sum of two small numbers gets a few lines, a product
// of several digits a line for each partial product, a long division two
// lines for each digit of its quotient. The page is the system's paper
// less margins of 15.2 mm, less a header (banner, title, sheet and page
// numbers, name and date line) and a footer (the command that makes the
// sheet again). Cells fill the page in rows, left to right; a page never
// holds part of a problem. Fewer problems than fit may be asked for; the
// cells then grow to fill the page.
//
// Lengths are in points. Text widths are estimated from the type size
// with room to spare, so the typesetter's text always fits its cell.
#ifndef DRILLSMITH_PUPIL_PAGE_PLAN_H_
#define DRILLSMITH_PUPIL_PAGE_PLAN_H_

#include <string>
#include <vector>

#include "runtime/layout_choice.h"
#include "runtime/settings.h"
#include "runtime/sheet_value.h"

namespace drillsmith {

// The type of the problems' digits: at least 14 pt, 20 pt in large type.
inline constexpr double kProblemTypeSize = 14.0;
inline constexpr double kLargeProblemTypeSize = 20.0;
// 15.2 mm: at least the 15 mm every office printer can print inside.
inline constexpr double kPageMargin = 43.0;

// Widths of the characters of numbers, in ems of the problems' type (a
// little wider than the font's own, so that estimates never fall short).
inline constexpr double kDigitEm = 0.6;   // Andika's digits are 0.59 em, all alike
inline constexpr double kCommaEm = 0.33;  // and the point
inline constexpr double kMinusEm = 0.65;
inline constexpr double kParenthesisEm = 0.4;
inline constexpr double kSignEm = 1.0;     // an operator and the room after it
inline constexpr double kBracketEm = 0.7;  // the long-division bracket's curve
inline constexpr double kLineEms = 1.25;   // a line of the problems' type

// What a problem looks like on the page.
enum class ProblemShape {
  kStacked,       // the numbers one under the other, the sign before the second
  kLongDivision,  // the divisor, the bracket, the dividend under the quotient
  kFractions,     // two stacked fractions, the sign between, an answer blank
};

// The shape of the problems of `spec`: fractions for fraction sheets, long
// division for every other division, else stacked.
ProblemShape ShapeOf(const SheetSpec& spec);

// What a cell must hold, in ems across and lines of the problems' type
// down (the problem's number above it included).
struct CellNeeds {
  double width_ems = 0;
  double lines = 0;
  // The widest number of the problem's column (stacked), or of the
  // dividend, in ems; the divisor's (long division).
  double number_ems = 0;
  double divisor_ems = 0;
  int work_lines = 0;  // lines of room to work below the problem
};
CellNeeds NeedsOf(const SheetSpec& spec);

struct PageBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct PagePlan {
  double page_width = 0;
  double page_height = 0;
  double type_size = kProblemTypeSize;  // of the problems' digits
  double line = 0;                      // a line of that type
  PageBox header;                       // the top of each page
  PageBox body;                         // where the cells stand
  PageBox footer;                       // the recipe line
  CellNeeds needs;
  int columns = 0;
  int rows = 0;
  int per_page = 0;       // problems on a full page
  int most_per_page = 0;  // the most that fit with room to work
  int pages = 0;
  double cell_width = 0;
  double cell_height = 0;

  // Problem `index` (0 for the first): its page (0 for the first) and its
  // cell on that page.
  int PageOf(int index) const { return index / per_page; }
  PageBox CellOf(int index) const;
};

// Where a cell's problem starts, right of the cell's left edge, in ems.
inline constexpr double kCellInsetEms = 0.2;

// The plan of the pupil pages of `spec` with `options` on `paper`. Throws
// std::invalid_argument when options.per_page asks for more problems than
// fit a page with room to work, with the range that works (PerPageProblem).
PagePlan PlanPupilPages(const SheetSpec& spec, const PupilOptions& options, PaperSize paper);

// "" when `options` can be laid out for `spec` on `paper`; else why not,
// naming what asked (`asked_by`): «--per-page must be 1 to 35 for this
// sheet (got 40)».
std::string PerPageProblem(const SheetSpec& spec, const PupilOptions& options, PaperSize paper,
                           const std::string& asked_by = "--per-page");

// The most problems a page of `spec` holds with room to work.
int MostPerPage(const SheetSpec& spec, bool large, PaperSize paper);

// The pages of answer keys: each key is a block (its sheet's line, then
// rows of answers on the grid of its sheet's problems: the same columns,
// so answer k stands where problem k stood), blocks packed onto pages in
// the order given; a key that does not fit what is left of a page starts
// the next one, and one longer than a page goes on over the next ones,
// breaking only between rows.
struct KeyBlock {
  int key = 0;        // which key (its place in the order given)
  int first_row = 0;  // its rows on this page
  int row_count = 0;
  bool continued = false;  // its earlier rows are on an earlier page
  double y = 0;            // the top of its sheet line
};
struct KeyPagesPlan {
  double page_width = 0;
  double page_height = 0;
  double type_size = 0;  // of the answers
  double row_height = 0;
  double heading_height = 0;  // a block's sheet line
  PageBox header;
  PageBox body;
  PageBox footer;
  std::vector<std::vector<KeyBlock>> pages;
};

// The key pages of sheets whose problem plans are `plans` and counts
// `counts`, in that order, in large type when asked.
KeyPagesPlan PlanKeyPages(const std::vector<PagePlan>& plans, const std::vector<int>& counts,
                          bool large, PaperSize paper);

}  // namespace drillsmith

#endif  // DRILLSMITH_PUPIL_PAGE_PLAN_H_
