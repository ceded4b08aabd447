// SPDX-License-Identifier: MIT
#include "kinds/decimal/decimal_sums.h"

#include <cmath>
#include <string>

#include "kinds/decimal/decimal_formats.h"
#include "runtime/random_draws.h"

namespace drillsmith {
namespace {

// Whether some entry 1 to 100 of the second pool, scaled, is above 1.
bool HasSecondAboveOne(const OperandPool& pool, float place_scale) {
  for (int k = 1; k < kPoolSize; ++k) {
    if (pool[k] / place_scale > 1) return true;
  }
  return false;
}

// The second pool filled anew, its entries drawn as FillOperandPools draws
// them.
void RefillSecondPool(Context& ctx, Job& job) {
  const double limit = std::pow(10.0, SecondWidth(job));
  for (int k = 1; k < kPoolSize; ++k) {
    job.second_pool[k] = static_cast<float>(RandomBelow(ctx, limit));
  }
}

}  // namespace

float RaisedSumFirst(float entry, float place_scale) {
  float first = entry / place_scale;
  while (first <= 10) first += 1;
  return first;
}

float DecimalSumAnswer(Operation operation, float first, float second) {
  return operation == Operation::kSubtract ? first - second : first + second;
}

int64_t PrintedUnits(float operand, int places) {
  // The digits of the printed field, without its spaces, commas and point.
  int64_t units = 0;
  for (char c : FormatField(BuildSumFormats(places).operand_format, operand)) {
    if (c >= '0' && c <= '9') units = 10 * units + (c - '0');
  }
  return units;
}

double DecimalSumKey(Operation operation, float first, float second, int places) {
  const int64_t a = PrintedUnits(first, places);
  const int64_t b = PrintedUnits(second, places);
  const int64_t units = operation == Operation::kSubtract ? a - b : a + b;
  return static_cast<double>(units) / static_cast<double>(PlaceScale(places));
}

void MakeDecimalSum(Context& ctx, Job& job, DecimalSumTable& table, int i) {
  const auto place_scale = static_cast<float>(PlaceScale(job.decimal_places));
  DecimalSum& problem = table[i];
  problem.first = RaisedSumFirst(DrawFromPool(ctx, job.first_pool), place_scale);

  float second = DrawFromPool(ctx, job.second_pool) / place_scale;
  if (!(second > 1)) {
    while (!HasSecondAboveOne(job.second_pool, place_scale)) RefillSecondPool(ctx, job);
    do {
      second = DrawFromPool(ctx, job.second_pool) / place_scale;
    } while (!(second > 1));
  }
  // Each step gives a smaller value (a fraction below 1 times a positive
  // single), so the scaling ends.
  while (second >= problem.first) second = RandomFraction(ctx) * second;
  problem.second = second;
  problem.answer = DecimalSumAnswer(job.operation, problem.first, second);
  problem.key = DecimalSumKey(job.operation, problem.first, second, job.decimal_places);
}

}  // namespace drillsmith
