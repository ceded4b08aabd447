// SPDX-License-Identifier: MIT
// The pupil page plan over every kind, operation and size of numbers a
// sheet can have, on both papers and in both sizes of type: how many
// problems a page takes against the limits the layout promises, that the
// cells stay inside the page's body and never overlap, and which
// --per-page values are refused.
#include "pupil/page_plan.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace drillsmith {
namespace {

SheetSpec Digits(const std::string& kind, Operation operation, int first, int second,
                 int count = 99, int places = 0) {
  SheetSpec spec;
  spec.kind = kind;
  spec.operation = operation;
  spec.parameters.first_digits = first;
  spec.parameters.second_digits = second;
  spec.parameters.places = places;
  spec.count = count;
  return spec;
}

SheetSpec Fractions(Operation operation, int max_denominator, int count = 99) {
  SheetSpec spec;
  spec.kind = "fraction";
  spec.operation = operation;
  spec.parameters.max_denominator = max_denominator;
  spec.parameters.max_numerator = max_denominator;
  spec.count = count;
  return spec;
}

// Every sheet the parameter forms allow, at 99 problems.
std::vector<SheetSpec> EverySheet() {
  std::vector<SheetSpec> sheets;
  for (Operation operation : kOperations) {
    for (int first = 1; first <= 4; ++first) {
      for (int second = 1; second <= first; ++second) {
        if (first >= 2) sheets.push_back(Digits("whole", operation, first, second));
        sheets.push_back(Digits("integer", operation, first, second));
        for (int places = 1; places <= 3; ++places) {
          if (first >= 2 && !(places == 3 && first == 4)) {
            sheets.push_back(Digits("decimal", operation, first, second, 99, places));
          }
        }
      }
    }
    for (int max_denominator : {10, 25, 50})
      sheets.push_back(Fractions(operation, max_denominator));
  }
  return sheets;
}

std::string Name(const SheetSpec& spec, PaperSize paper, bool large) {
  return spec.kind + " " + std::string(OperationWord(spec.operation)) + " " +
         ParametersText(spec.parameters) + (paper == PaperSize::kA4 ? " a4" : " letter") +
         (large ? " large" : "");
}

constexpr PaperSize kPapers[] = {PaperSize::kLetter, PaperSize::kA4};

TEST(PupilPagePlan, NoSheetTakesMorePagesThanItsClassicPage) {
  for (const SheetSpec& spec : EverySheet()) {
    // The classic decimal division is one long page without room to work.
    if (spec.kind == "decimal" && spec.operation == Operation::kDivide) continue;
    const int classic_per_page = spec.kind == "fraction" ? 15 : 12;
    for (PaperSize paper : kPapers) {
      const PagePlan plan = PlanPupilPages(spec, {}, paper);
      EXPECT_GE(plan.per_page, classic_per_page) << Name(spec, paper, false);
    }
  }
}

TEST(PupilPagePlan, NinetyNineSmallWholeNumberProblemsTakeAtMostThreePages) {
  for (Operation operation : kOperations) {
    for (PaperSize paper : kPapers) {
      const SheetSpec spec = Digits("whole", operation, 2, 1);
      EXPECT_LE(PlanPupilPages(spec, {}, paper).pages, 3) << Name(spec, paper, false);
    }
  }
}

TEST(PupilPagePlan, TwentyFourTwoDigitAdditionsFitOnePage) {
  for (PaperSize paper : kPapers) {
    EXPECT_EQ(PlanPupilPages(Digits("whole", Operation::kAdd, 2, 2, 24), {}, paper).pages, 1);
  }
}

TEST(PupilPagePlan, RoomFollowsWhatTheOperationNeeds) {
  const CellNeeds sum = NeedsOf(Digits("whole", Operation::kAdd, 2, 2));
  const CellNeeds product = NeedsOf(Digits("whole", Operation::kMultiply, 3, 3));
  const CellNeeds division = NeedsOf(Digits("whole", Operation::kDivide, 4, 1));
  EXPECT_EQ(sum.work_lines, 0);
  EXPECT_EQ(product.work_lines, 3);   // a partial product per digit of the multiplier
  EXPECT_EQ(division.work_lines, 8);  // a product and a difference per quotient digit
  EXPECT_LT(sum.lines, product.lines);
  EXPECT_LT(product.lines, division.lines);
}

TEST(PupilPagePlan, LargeTypeIsLargerAndTakesFewerProblems) {
  for (const SheetSpec& spec : EverySheet()) {
    for (PaperSize paper : kPapers) {
      const PagePlan normal = PlanPupilPages(spec, {}, paper);
      const PagePlan large = PlanPupilPages(spec, {.large = true}, paper);
      EXPECT_GE(normal.type_size, 14.0);
      EXPECT_GE(large.type_size, 20.0);
      EXPECT_LE(large.most_per_page, normal.most_per_page) << Name(spec, paper, true);
      EXPECT_GE(large.pages, normal.pages) << Name(spec, paper, true);
    }
  }
  // Below the longest divisions (which both sizes give half a page each),
  // large type takes fewer problems.
  for (PaperSize paper : kPapers) {
    for (Operation operation : kOperations) {
      const SheetSpec spec = Digits("whole", operation, 2, 1);
      EXPECT_LT(MostPerPage(spec, true, paper), MostPerPage(spec, false, paper))
          << Name(spec, paper, true);
    }
  }
}

// Every problem's cell lies inside the body of its page, below the header
// and above the footer, and no two cells of a page overlap: no problem is
// split across pages or drawn over another.
TEST(PupilPagePlan, CellsStayInsideThePageBodyAndApart) {
  for (const SheetSpec& base : EverySheet()) {
    for (int count : {3, 24, 99}) {
      SheetSpec spec = base;
      spec.count = count;
      for (PaperSize paper : kPapers) {
        for (bool large : {false, true}) {
          const PagePlan plan = PlanPupilPages(spec, {.large = large}, paper);
          const std::string name = Name(spec, paper, large) + " of " + std::to_string(count);
          ASSERT_EQ(plan.pages, (count + plan.per_page - 1) / plan.per_page) << name;
          EXPECT_GE(plan.header.x, 42.5) << name;  // 15 mm margins
          EXPECT_LE(plan.body.x + plan.body.width, plan.page_width - 42.5) << name;
          EXPECT_LE(plan.footer.y + plan.footer.height, plan.page_height - 42.5) << name;
          EXPECT_GE(plan.body.y, plan.header.y + plan.header.height) << name;
          // The cell is at least as large as the problem needs.
          EXPECT_GE(plan.cell_width + 1e-9, (plan.needs.width_ems + kCellInsetEms) * plan.type_size)
              << name;
          std::vector<PageBox> placed;
          for (int i = 0; i < count; ++i) {
            const PageBox cell = plan.CellOf(i);
            EXPECT_GE(cell.x, plan.body.x - 1e-9) << name << " problem " << i + 1;
            EXPECT_GE(cell.y, plan.body.y - 1e-9) << name << " problem " << i + 1;
            EXPECT_LE(cell.x + cell.width, plan.body.x + plan.body.width + 1e-6)
                << name << " problem " << i + 1;
            EXPECT_LE(cell.y + cell.height, plan.footer.y + 1e-6) << name << " problem " << i + 1;
            if (i % plan.per_page == 0) placed.clear();
            for (const PageBox& other : placed) {
              const bool apart =
                  cell.x >= other.x + other.width - 1e-6 || cell.y >= other.y + other.height - 1e-6;
              EXPECT_TRUE(apart) << name << " problem " << i + 1;
            }
            placed.push_back(cell);
            EXPECT_EQ(plan.PageOf(i), i / plan.per_page);
          }
        }
      }
    }
  }
}

TEST(PupilPagePlan, PerPageAsksForFewerNeverMore) {
  const SheetSpec spec = Digits("whole", Operation::kDivide, 2, 1);
  for (PaperSize paper : kPapers) {
    const int most = MostPerPage(spec, false, paper);
    struct {
      int per_page;
      bool refused;
    } const kCases[] = {{1, false}, {8, false}, {most, false}, {most + 1, true}, {99, true}};
    for (const auto& c : kCases) {
      const PupilOptions options{.per_page = c.per_page};
      const std::string problem = PerPageProblem(spec, options, paper);
      if (c.refused) {
        EXPECT_EQ(problem, "--per-page must be 1 to " + std::to_string(most) +
                               " for this sheet (got " + std::to_string(c.per_page) + ")");
        EXPECT_THROW(PlanPupilPages(spec, options, paper), std::invalid_argument);
      } else {
        EXPECT_EQ(problem, "") << c.per_page;
        const PagePlan plan = PlanPupilPages(spec, options, paper);
        EXPECT_EQ(plan.per_page, c.per_page);
        EXPECT_EQ(plan.pages, (99 + c.per_page - 1) / c.per_page);
      }
    }
  }
  EXPECT_EQ(
      PerPageProblem(spec, {.per_page = 99}, PaperSize::kA4, "per_page").rfind("per_page must", 0),
      0u);
}

TEST(PupilPagePlan, KeysShareTheGridAndPackSeveralToAPage) {
  const SheetSpec spec = Digits("whole", Operation::kAdd, 2, 1, 24);
  const PagePlan plan = PlanPupilPages(spec, {}, PaperSize::kLetter);
  // Thirty keys of 24 answers: several to a page, each whole, in order.
  const std::vector<PagePlan> plans(30, plan);
  const std::vector<int> counts(30, 24);
  const KeyPagesPlan keys = PlanKeyPages(plans, counts, false, PaperSize::kLetter);
  ASSERT_GT(keys.pages.size(), 1u);
  ASSERT_LT(keys.pages.size(), 30u);
  int next = 0;
  for (const auto& page : keys.pages) {
    for (const KeyBlock& block : page) {
      EXPECT_EQ(block.key, next++);
      EXPECT_FALSE(block.continued);
      EXPECT_EQ(block.row_count, (24 + plan.columns - 1) / plan.columns);
      EXPECT_LE(block.y + keys.heading_height + block.row_count * keys.row_height,
                keys.footer.y + 1e-6);
    }
  }
  EXPECT_EQ(next, 30);
}

TEST(PupilPagePlan, AKeyLongerThanAPageGoesOnBetweenRows) {
  SheetSpec spec = Digits("whole", Operation::kAdd, 2, 1);
  PagePlan plan = PlanPupilPages(spec, {.per_page = 1}, PaperSize::kLetter);  // one column
  const KeyPagesPlan keys = PlanKeyPages({plan}, {99}, true, PaperSize::kLetter);
  ASSERT_GE(keys.pages.size(), 2u);
  int rows = 0;
  for (size_t p = 0; p < keys.pages.size(); ++p) {
    ASSERT_EQ(keys.pages[p].size(), 1u);
    EXPECT_EQ(keys.pages[p][0].first_row, rows);
    EXPECT_EQ(keys.pages[p][0].continued, p > 0);
    rows += keys.pages[p][0].row_count;
  }
  EXPECT_EQ(rows, 99);
}

}  // namespace
}  // namespace drillsmith
