// SPDX-License-Identifier: MIT
// Independent references for the decimal tests: exact decimal arithmetic
// on whole numbers of place units, the random fractions that make the
// program draw chosen values, and the drawing of multiplication and
// division problems done literally as the rules state it (binary doubles,
// the number text cut to 15 characters, the floor formula), which marks
// where that literal procedure goes wrong.
#ifndef DRILLSMITH_TESTS_KINDS_DECIMAL_EXACT_DECIMALS_H_
#define DRILLSMITH_TESTS_KINDS_DECIMAL_EXACT_DECIMALS_H_

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/number_text.h"
#include "runtime/random_draws.h"
#include "worksheet/job.h"

namespace drillsmith::decimal_test {

inline int64_t Pow10(int n) {
  int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The text of units / 10^places with exactly `places` decimals, made with
// whole-number operations only ("380.1600" for 3801600 and 4 places).
inline std::string UnitsText(int64_t units, int places) {
  const int64_t scale = Pow10(places);
  std::string fraction = std::to_string(units % scale);
  fraction.insert(0, places - fraction.size(), '0');
  return std::to_string(units / scale) + (places > 0 ? "." + fraction : "");
}

// The double nearest to units / 10^places.
inline double UnitsValue(int64_t units, int places) {
  return std::strtod(UnitsText(units, places).c_str(), nullptr);
}

// Operands as the sheet shows them, in place units, from pool entries: a
// first operand of 10 or less gains 1.1, a second operand of 0 is 1.1.
inline int64_t ShownFirst(int64_t entry, int places) {
  return entry <= 10 * Pow10(places) ? entry + 11 * Pow10(places) / 10 : entry;
}
inline int64_t ShownSecond(int64_t entry, int places) {
  return entry == 0 ? 11 * Pow10(places) / 10 : entry;
}

// The exact product in units of 10^-(2 x places).
inline int64_t ExactProductUnits(int64_t first, int64_t second) { return first * second; }

// The quotient first / second rounded half up to 2 x places decimals, in
// units of 10^-(2 x places): the whole quotient of first x 10^(2 places)
// by second, plus one when the remainder is at least half the divisor.
inline int64_t ExactQuotientUnits(int64_t first, int64_t second, int places) {
  const int64_t numerator = first * Pow10(2 * places);
  const int64_t whole = numerator / second;
  const int64_t remainder = numerator - whole * second;
  return whole + (2 * remainder >= second ? 1 : 0);
}

// Whether the quotient's fraction beyond 2 x places decimals is exactly 1/2.
inline bool IsExactTie(int64_t first, int64_t second, int places) {
  return (2 * first * Pow10(2 * places)) % (2 * second) == second;
}

// The true answer key value for operation 3 or 4.
inline double TrueAnswer(Operation operation, int64_t first, int64_t second, int places) {
  const int64_t units = operation == Operation::kMultiply
                            ? ExactProductUnits(first, second)
                            : ExactQuotientUnits(first, second, places);
  return UnitsValue(units, 2 * places);
}

// The random fraction that makes RandomWhole(100) give k.
inline float IndexDraw(int k) { return (k - 0.5f) / 100.0f; }

// The random fraction that makes floor(fraction x 10^width) give `entry`.
inline float EntryDraw(int64_t entry, int width) {
  return static_cast<float>((entry + 0.5) / static_cast<double>(Pow10(width)));
}

// The 200 fractions FillOperandPools takes to fill the pools with `firsts`
// and `seconds` at indices 1, 2, ... (entries past the lists repeat the
// last one).
inline std::vector<float> PoolDraws(const std::vector<int64_t>& firsts,
                                    const std::vector<int64_t>& seconds, int first_width,
                                    int second_width) {
  std::vector<float> draws;
  for (size_t k = 0; k < 100; ++k) {
    draws.push_back(EntryDraw(firsts[std::min(k, firsts.size() - 1)], first_width));
    draws.push_back(EntryDraw(seconds[std::min(k, seconds.size() - 1)], second_width));
  }
  return draws;
}

// One problem drawn literally.
struct LiteralProblem {
  double first = 2;
  double second = 2;
  double answer = 0;
  int64_t first_units = 0;  // the operands the sheet shows
  int64_t second_units = 0;
};

// Problems 1 to count drawn literally from the job's pools with the job's
// random source. `first_broken` is the first problem in which the literal
// procedure made a step that a correct one would not: a cleaned answer
// that is not the true one, or a comparison of first operands whose binary
// outcome differs from the decimal one (0 when none).
struct LiteralRun {
  std::vector<LiteralProblem> table;
  int first_broken = 0;
};

inline LiteralRun DrawLiterally(Context& ctx, const Job& job, int count) {
  const int places = job.decimal_places;
  const double place_scale = static_cast<double>(Pow10(places));
  const double answer_scale = static_cast<double>(Pow10(2 * places));
  LiteralRun run;
  run.table.resize(count + 1);
  const auto broken = [&](int i) {
    if (run.first_broken == 0) run.first_broken = i;
  };
  for (int i = 1; i <= count; ++i) {
    auto& t = run.table;
    t[0].first = t[0].second = 2;
    t[0].first_units = t[0].second_units = 2 * Pow10(places);
    int64_t entry = 0;
    do {
      entry = static_cast<int64_t>(DrawFromPool(ctx, job.first_pool));
      t[i].first = entry / place_scale;
      if (t[i].first <= 10) t[i].first += 1.1;
      t[i].first_units = ShownFirst(entry, places);
      if ((t[i].first == t[i - 1].first) != (t[i].first_units == t[i - 1].first_units)) {
        broken(i);
      }
    } while (t[i].first == t[i - 1].first);
    for (int tries = 0;; ++tries) {
      if (tries > 1000000) throw std::runtime_error("the literal draw does not end");
      entry = static_cast<int64_t>(DrawFromPool(ctx, job.second_pool));
      t[i].second = entry / place_scale;
      if (t[i].second <= 0) t[i].second += 1.1;
      t[i].second_units = ShownSecond(entry, places);
      double answer =
          job.operation == Operation::kMultiply
              ? t[i].first * t[i].second
              : std::floor(answer_scale * t[i].first / t[i].second + 0.5) / answer_scale;
      answer = TextValue(NumberText(answer).substr(0, 15));
      if (answer != TrueAnswer(job.operation, t[i].first_units, t[i].second_units, places)) {
        broken(i);
      }
      t[i].answer = answer;
      if (NumberText(answer).size() <= 16 && t[i].second != t[i - 1].second) break;
    }
  }
  return run;
}

}  // namespace drillsmith::decimal_test

#endif  // DRILLSMITH_TESTS_KINDS_DECIMAL_EXACT_DECIMALS_H_
