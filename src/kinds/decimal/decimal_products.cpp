// SPDX-License-Identifier: MIT
#include "kinds/decimal/decimal_products.h"

#include <cstdio>
#include <cstdlib>

#include "kinds/decimal/decimal_formats.h"
#include "runtime/number_text.h"

namespace drillsmith {
namespace {

// 1.1 in place units.
int64_t OnePointOne(int places) { return 11 * PlaceScale(places) / 10; }

}  // namespace

// Raises small first operands by 1.1: with 1 place an entry of 100 (10.0) becomes 111 (11.1),
// while 101 stays 10.1.
int64_t FirstUnits(float entry, int places) {
  const auto units = static_cast<int64_t>(entry);
  return units <= 10 * PlaceScale(places) ? units + OnePointOne(places) : units;
}

// An entry of 0 becomes 1.1, so the result is at least 1 and can serve as a divisor.
int64_t SecondUnits(float entry, int places) {
  const auto units = static_cast<int64_t>(entry);
  return units <= 0 ? OnePointOne(places) : units;
}

// Drops the tail of double arithmetic: 1.1 * 1.1 gives 1.2100000000000002, which comes back as
// 1.21 with 2 places.
double CleanAnswer(double value, int places) {
  // printf rounds the binary value exactly and strtod gives the double
  // nearest to the decimal text, so no floating-point tail survives and no
  // exponent is lost, however small or large the value.
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return std::strtod(text, nullptr);
}

int64_t RoundedQuotientUnits(int64_t first_units, int64_t second_units, int places) {
  // first / second = first_units / second_units (both carry the same
  // scale). Whole numbers stay below 2^42 here, far from overflow.
  const int64_t answer_scale = PlaceScale(2 * places);
  // Adding half the divisor before the truncating division rounds half up, for operands that are
  // not negative. With 1 place, 12.1 / 0.8 is (2 * 121 * 100 + 8) / 16 = 1513, so 15.125 becomes
  // 15.13.
  return (2 * first_units * answer_scale + second_units) / (2 * second_units);
}

double DecimalProductAnswer(Operation operation, int64_t first_units, int64_t second_units,
                            int places) {
  const auto scale = static_cast<double>(PlaceScale(places));
  const int answer_places = 2 * places;
  if (operation == Operation::kMultiply) {
    return CleanAnswer((first_units / scale) * (second_units / scale), answer_places);
  }
  const int64_t quotient = RoundedQuotientUnits(first_units, second_units, places);
  return CleanAnswer(quotient / static_cast<double>(PlaceScale(answer_places)), answer_places);
}

bool IsShortAnswer(double answer) { return NumberText(answer).size() <= 16; }

// Needs i of at least 1 and a table that reaches i, with problem i - 1 already made. Each operand
// must differ from the one in the same position of that problem, and the answer must be short.
void MakeDecimalProduct(Context& ctx, Job& job, DecimalProductTable& table, int i) {
  const int places = job.decimal_places;
  const auto scale = static_cast<double>(PlaceScale(places));
  // Entry 0 is no problem of the sheet; its 2 and 2 give problem 1 a predecessor to differ from.
  table[0].first = table[0].second = 2;
  table[0].first_units = table[0].second_units = 2 * PlaceScale(places);
  const int64_t previous_first = table[i - 1].first_units;
  const int64_t previous_second = table[i - 1].second_units;

  // Compares units, not pool entries, since two entries can give the same operand: with 1 place
  // both 90 and 101 become 101.
  const auto fits_first = [&](float entry) { return FirstUnits(entry, places) != previous_first; };
  const auto fits_second = [&](int64_t first_units) {
    // first_units is copied because the returned test outlives the parameter it came from.
    return [&, first_units](float entry) {
      const int64_t second_units = SecondUnits(entry, places);
      return second_units != previous_second &&
             IsShortAnswer(DecimalProductAnswer(job.operation, first_units, second_units, places));
    };
  };
  const auto has_partner = [&](float first_entry) {
    return PoolCanServe(job.second_pool, fits_second(FirstUnits(first_entry, places)));
  };

  for (;;) {
    float first_entry = DrawFromPool(ctx, job.first_pool);
    if (!fits_first(first_entry)) {
      // PoolCanServe is asked before DrawUntil; when no entry fits, both pools are refilled and
      // the problem starts over.
      if (!PoolCanServe(job.first_pool, fits_first)) {
        FillOperandPools(ctx, job, FirstWidth(job), SecondWidth(job));
        continue;
      }
      first_entry = DrawUntil(ctx, job.first_pool, fits_first);
    }
    int64_t first_units = FirstUnits(first_entry, places);

    float second_entry = DrawFromPool(ctx, job.second_pool);
    if (!fits_second(first_units)(second_entry)) {
      if (!has_partner(first_entry)) {
        // No second operand can go with this first one: draw first
        // operands again, by the same rule, until one has a partner.
        const auto fits_with_partner = [&](float e) { return fits_first(e) && has_partner(e); };
        if (!PoolCanServe(job.first_pool, fits_with_partner)) {
          FillOperandPools(ctx, job, FirstWidth(job), SecondWidth(job));
          continue;
        }
        first_entry = DrawUntil(ctx, job.first_pool, fits_with_partner);
        // The units must follow the new first operand, because the test for the second one
        // computes the answer from them.
        first_units = FirstUnits(first_entry, places);
      }
      // The second entry drawn earlier is dropped even if the first operand has changed since.
      second_entry = DrawUntil(ctx, job.second_pool, fits_second(first_units));
    }

    DecimalProduct& problem = table[i];
    problem.first_units = first_units;
    problem.second_units = SecondUnits(second_entry, places);
    problem.first = problem.first_units / scale;
    problem.second = problem.second_units / scale;
    problem.answer =
        DecimalProductAnswer(job.operation, problem.first_units, problem.second_units, places);
    return;
  }
}

}  // namespace drillsmith
