// SPDX-License-Identifier: MIT
#include "pupil/page_plan.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace drillsmith {
namespace {

constexpr double kLetterWidth = 612.0, kLetterHeight = 792.0;
constexpr double kA4Width = 595.276, kA4Height = 841.89;
// Banner, title with the sheet and page numbers, the name and date line.
constexpr double kHeaderHeight = 56.0;
constexpr double kFooterHeight = 14.0;
// Around each problem: its number's line above it, and air between it and
// the next one. A cell is never narrower than kNarrowestCellEms, so that
// small sums do not crowd each other.
constexpr double kLabelLines = 0.7;
constexpr double kCellPaddingLines = 0.35;
constexpr double kCellPaddingEms = 0.8;
constexpr double kNarrowestCellEms = 4.0;
// The answers of a key, and the line that names its sheet.
constexpr double kKeyTypeSize = 12.0;
constexpr double kLargeKeyTypeSize = 16.0;
constexpr double kKeyRowLines = 1.45;
constexpr double kKeyHeadingLines = 2.0;
constexpr double kKeyGapLines = 0.8;

// The width of a number of `digits` digits before its point and `places`
// after, with its commas, a minus sign and parentheses when asked.
double NumberEms(int digits, int places, bool negative, bool parentheses) {
  digits = std::max(digits, 1);
  double width = digits * kDigitEm + (digits - 1) / 3 * kCommaEm;
  if (places > 0) width += kCommaEm + places * kDigitEm;
  if (negative) width += kMinusEm;
  if (parentheses) width += 2 * kParenthesisEm;
  return width;
}

int DigitsOf(int value) {
  int digits = 1;
  while (value >= 10) value /= 10, ++digits;
  return digits;
}

CellNeeds StackedNeeds(const SheetSpec& spec) {
  const SheetParameters& p = spec.parameters;
  const bool signed_numbers = spec.kind == "integer";
  const int d1 = p.first_digits, d2 = p.second_digits, places = p.places;
  int answer_digits = d1 + 1;
  int answer_places = places;
  if (spec.operation == Operation::kMultiply) {
    answer_digits = d1 + d2;
    answer_places = 2 * places;
  }
  // The answer stands under the rule, which runs under the sign too: the
  // answer may be as wide as the sign and the operands together.
  const double operands = std::max(NumberEms(d1, places, signed_numbers, false),
                                   NumberEms(d2, places, signed_numbers, signed_numbers));
  const double answer = NumberEms(answer_digits, answer_places, signed_numbers, false);
  CellNeeds needs;
  needs.number_ems = std::max(operands, answer - kSignEm);
  // A line over the numbers for what is carried, the two numbers, the
  // rule, the answer; a product of a number of several digits a line for
  // each partial product and a rule under them.
  double lines = 0.6 + 2 + 0.3 + 1;
  const int multiplier_digits = d2 + places;
  if (spec.operation == Operation::kMultiply && multiplier_digits > 1) {
    needs.work_lines = multiplier_digits;
    lines += multiplier_digits + 0.3;
  }
  needs.width_ems = kSignEm + needs.number_ems;
  needs.lines = lines;
  return needs;
}

CellNeeds LongDivisionNeeds(const SheetSpec& spec) {
  const SheetParameters& p = spec.parameters;
  const bool signed_numbers = spec.kind == "integer";
  const int d1 = p.first_digits, d2 = p.second_digits, places = p.places;
  CellNeeds needs;
  needs.divisor_ems = NumberEms(d2, places, signed_numbers, false);
  // The dividend with room for the zeros a decimal quotient's places need.
  const double dividend = NumberEms(d1, places, signed_numbers, false) + places * kDigitEm;
  double quotient = 0;
  int steps = 0;
  if (places > 0) {
    // A quotient of twice the places, its whole part as long as the
    // dividend's and the divisor's places together.
    quotient = NumberEms(d1 + places, 2 * places, false, false);
    steps = std::max(d1 - d2 + 1, 1) + 2 * places;
  } else {
    quotient = NumberEms(d1, 0, signed_numbers, false) + 1.1 +
               NumberEms(d2, 0, signed_numbers, false);  // " R " and the remainder
    steps = std::max(d1 - d2 + 1, 1);
  }
  needs.number_ems = std::max(dividend, quotient);
  needs.width_ems = needs.divisor_ems + kBracketEm + needs.number_ems;
  // The quotient's line, the dividend's, and for each digit of the
  // quotient a product and what is left under it.
  needs.work_lines = 2 * steps;
  needs.lines = 2 + needs.work_lines;
  return needs;
}

CellNeeds FractionNeeds(const SheetSpec& spec) {
  const int digits = DigitsOf(std::max(spec.parameters.max_denominator, 1));
  const double fraction = NumberEms(digits, 0, false, false) + 0.4;
  // The answer blank: room for a whole part and a fraction of four digits.
  const double blank = 1.4 + NumberEms(4, 0, false, false) + 0.4;
  CellNeeds needs;
  needs.number_ems = fraction;
  needs.width_ems = fraction + kSignEm + fraction + kSignEm + blank;
  // Numerator, bar, denominator; room for a common denominator below a
  // sum or difference, for cancelling below a product or quotient.
  needs.work_lines =
      spec.operation == Operation::kAdd || spec.operation == Operation::kSubtract ? 2 : 1;
  needs.lines = 3 + needs.work_lines;
  return needs;
}

void PaperSizeOf(PaperSize paper, double& width, double& height) {
  width = paper == PaperSize::kA4 ? kA4Width : kLetterWidth;
  height = paper == PaperSize::kA4 ? kA4Height : kLetterHeight;
}

// The header, body and footer boxes of a page.
void FramePage(double width, double height, PageBox& header, PageBox& body, PageBox& footer) {
  const double inner_width = width - 2 * kPageMargin;
  header = {kPageMargin, kPageMargin, inner_width, kHeaderHeight};
  footer = {kPageMargin, height - kPageMargin - kFooterHeight, inner_width, kFooterHeight};
  body = {kPageMargin, header.y + header.height, inner_width, footer.y - header.y - header.height};
}

// The columns for `n` problems in a grid of at most `columns` by `rows`
// whose cells come closest to the shape the problem needs.
int ColumnsFor(int n, int columns, int rows, double body_width, double body_height, double aspect) {
  int best = std::min(columns, n);
  double best_score = INFINITY;
  for (int c = 1; c <= std::min(columns, n); ++c) {
    const int r = (n + c - 1) / c;
    if (r > rows) continue;
    const double score =
        std::abs(std::log((body_width / c) / (body_height / r)) - std::log(aspect));
    if (score < best_score) best = c, best_score = score;
  }
  return best;
}

struct Fit {
  PagePlan plan;
  int requested = 0;
};

Fit FitPage(const SheetSpec& spec, const PupilOptions& options, PaperSize paper) {
  Fit fit;
  PagePlan& plan = fit.plan;
  PaperSizeOf(paper, plan.page_width, plan.page_height);
  FramePage(plan.page_width, plan.page_height, plan.header, plan.body, plan.footer);
  plan.type_size = options.large ? kLargeProblemTypeSize : kProblemTypeSize;
  plan.line = plan.type_size * kLineEms;
  plan.needs = NeedsOf(spec);
  const double padding_lines = kLabelLines + kCellPaddingLines;
  // A long division never takes more than half a page: its lowest steps
  // are worked below the room it has.
  if (ShapeOf(spec) == ProblemShape::kLongDivision) {
    const int most_lines =
        static_cast<int>(std::floor(plan.body.height / 2 / plan.line - padding_lines));
    const int most_work = std::max(2, (most_lines - 2) / 2 * 2);
    if (plan.needs.work_lines > most_work) {
      plan.needs.work_lines = most_work;
      plan.needs.lines = 2 + most_work;
    }
  }
  const double need_width =
      std::max(plan.needs.width_ems + kCellPaddingEms, kNarrowestCellEms) * plan.type_size;
  const double need_height = (plan.needs.lines + padding_lines) * plan.line;
  const int columns = std::max(1, static_cast<int>(plan.body.width / need_width));
  const int rows = std::max(1, static_cast<int>(plan.body.height / need_height));
  plan.most_per_page = columns * rows;
  fit.requested = options.per_page > 0 ? options.per_page : plan.most_per_page;
  plan.per_page = std::min({fit.requested, plan.most_per_page, spec.count});
  plan.columns = ColumnsFor(plan.per_page, columns, rows, plan.body.width, plan.body.height,
                            need_width / need_height);
  plan.rows = (plan.per_page + plan.columns - 1) / plan.columns;
  plan.cell_width = plan.body.width / plan.columns;
  plan.cell_height = plan.body.height / plan.rows;
  plan.pages = (spec.count + plan.per_page - 1) / plan.per_page;
  return fit;
}

}  // namespace

ProblemShape ShapeOf(const SheetSpec& spec) {
  if (spec.parameters.max_denominator > 0) return ProblemShape::kFractions;
  if (spec.operation == Operation::kDivide) return ProblemShape::kLongDivision;
  return ProblemShape::kStacked;
}

CellNeeds NeedsOf(const SheetSpec& spec) {
  switch (ShapeOf(spec)) {
    case ProblemShape::kFractions:
      return FractionNeeds(spec);
    case ProblemShape::kLongDivision:
      return LongDivisionNeeds(spec);
    case ProblemShape::kStacked:
      break;
  }
  return StackedNeeds(spec);
}

PageBox PagePlan::CellOf(int index) const {
  const int on_page = index % per_page;
  const int row = on_page / columns, column = on_page % columns;
  return {body.x + column * cell_width, body.y + row * cell_height, cell_width, cell_height};
}

std::string PerPageProblem(const SheetSpec& spec, const PupilOptions& options, PaperSize paper,
                           const std::string& asked_by) {
  if (options.per_page <= 0) return "";
  const int most = MostPerPage(spec, options.large, paper);
  if (options.per_page <= most) return "";
  return asked_by + " must be 1 to " + std::to_string(most) + " for this sheet (got " +
         std::to_string(options.per_page) + ")";
}

int MostPerPage(const SheetSpec& spec, bool large, PaperSize paper) {
  return FitPage(spec, PupilOptions{large, 0, false}, paper).plan.most_per_page;
}

PagePlan PlanPupilPages(const SheetSpec& spec, const PupilOptions& options, PaperSize paper) {
  if (const std::string problem = PerPageProblem(spec, options, paper); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
  return FitPage(spec, options, paper).plan;
}

KeyPagesPlan PlanKeyPages(const std::vector<PagePlan>& plans, const std::vector<int>& counts,
                          bool large, PaperSize paper) {
  KeyPagesPlan keys;
  PaperSizeOf(paper, keys.page_width, keys.page_height);
  FramePage(keys.page_width, keys.page_height, keys.header, keys.body, keys.footer);
  keys.type_size = large ? kLargeKeyTypeSize : kKeyTypeSize;
  keys.row_height = keys.type_size * kKeyRowLines;
  keys.heading_height = keys.type_size * kKeyHeadingLines;
  const double gap = keys.type_size * kKeyGapLines;
  const double bottom = keys.body.y + keys.body.height;
  double y = keys.body.y;
  keys.pages.emplace_back();
  for (size_t k = 0; k < plans.size(); ++k) {
    const int rows = (counts[k] + plans[k].columns - 1) / plans[k].columns;
    const double height = keys.heading_height + rows * keys.row_height;
    // A key that fits a page but not what is left of this one starts the
    // next page.
    if (y + height > bottom && !keys.pages.back().empty() && height <= keys.body.height) {
      keys.pages.emplace_back();
      y = keys.body.y;
    }
    int row = 0;
    while (row < rows) {
      const int room = static_cast<int>((bottom - y - keys.heading_height) / keys.row_height);
      if (room < 1) {
        if (keys.pages.back().empty()) throw std::logic_error("a key's row is taller than a page");
        keys.pages.emplace_back();
        y = keys.body.y;
        continue;
      }
      const int taken = std::min(room, rows - row);
      keys.pages.back().push_back({static_cast<int>(k), row, taken, row > 0, y});
      y += keys.heading_height + taken * keys.row_height + gap;
      row += taken;
    }
  }
  return keys;
}

}  // namespace drillsmith
