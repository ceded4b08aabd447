// SPDX-License-Identifier: MIT
#include "kinds/whole/whole_problems.h"

#include "worksheet/job.h"

namespace drillsmith {

// Draws a problem's two numbers from the job's pools and picks the print formats by digit count.
// Problems must be made in order from 1, since each first number is compared with the row before,
// and row i must already exist.
void MakeWholeProblem(Context& ctx, Job& job, WholeProblemTable& table, int i) {
  table[0].first = 2;
  const float previous = table[i - 1].first;
  const auto fits_first = [previous](float v) { return v > 1 && v != previous; };
  for (;;) {
    // The check comes before the draw, so DrawUntil is asked only for a value the pool holds.
    if (!PoolCanServe(job.first_pool, fits_first)) {
      FillOperandPools(ctx, job, job.first_digits, job.second_digits);
      continue;
    }
    float first = DrawUntil(ctx, job.first_pool, fits_first);
    // With a first number of 12 and a second pool of only 40 and 57, there is no partner.
    const auto has_partner = [&job](float f) {
      return PoolCanServe(job.second_pool, [f](float v) { return v >= 1 && v < f; });
    };
    if (!has_partner(first)) {
      // No second number fits this first number: draw first numbers again,
      // by the same rule, until one has a partner.
      const auto fits_with_partner = [&](float v) { return fits_first(v) && has_partner(v); };
      if (!PoolCanServe(job.first_pool, fits_with_partner)) {
        FillOperandPools(ctx, job, job.first_digits, job.second_digits);
        continue;
      }
      first = DrawUntil(ctx, job.first_pool, fits_with_partner);
    }
    const float second =
        DrawUntil(ctx, job.second_pool, [first](float v) { return v >= 1 && v < first; });
    SetWholeOperands(table[i], job.operation, static_cast<int64_t>(first),
                     static_cast<int64_t>(second));
    return;
  }
}

// The answer fields hold the largest product: 99 * 98 = 9,702 for two digits, 999 * 998 = 997,002
// for three.
StackedFormats BuildWholeFormats(int first_digits) {
  StackedFormats f;
  switch (first_digits) {
    case 2:
      f.operand_format = "###";
      f.answer_format = "##,###";
      break;
    case 3:
      f.operand_format = "####,";
      f.answer_format = "#,###,###";
      break;
    default:
      f.operand_format = "#,###";
      f.answer_format = "###,###,###";
      break;
  }
  f.operand_width = static_cast<int>(f.operand_format.size());
  // For two digits the width is 3, giving five underscores here and four in the division bar.
  f.answer_rule = std::string(5, ' ') + std::string(f.operand_width + 2, '_');
  f.division_bar = std::string(f.operand_width + 1, '_');
  return f;
}

std::string WholeNumberPad(int problem) { return problem <= 9 ? "  " : "   "; }

}  // namespace drillsmith
