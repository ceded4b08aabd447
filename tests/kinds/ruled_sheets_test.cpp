// SPDX-License-Identifier: MIT
// Sheets drawn under number rules, every kind, operation and rule over
// many seeds: every problem keeps every rule of its sheet and the kind's
// own rules, counted from the problems as the draws leave them and, for a
// sample of sheets, from the printed stream read back. The checks work
// the rules out anew from the numbers (columns added digit by digit as
// text, digits counted from the printed figures), not with the draws' own
// tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "kinds/decimal/decimal_rules.h"
#include "kinds/fraction/fraction_rules.h"
#include "kinds/integer/integer_rules.h"
#include "kinds/kinds.h"
#include "kinds/whole/whole_rules.h"
#include "support/fakes.h"
#include "worksheet/sheet_maker.h"

namespace drillsmith {
namespace {

using testing::TestRig;

// A problem as the checks read it: two operands (decimals as their
// values), or two fractions as printed.
struct ReadProblem {
  // Signed: a negative integer operand keeps its sign here, and the checks take magnitudes from it
  // where they need them. Both numbers stay 0 for fraction sheets.
  double first = 0;
  double second = 0;
  // Filled only for fraction sheets, with numerator and denominator as printed and not reduced,
  // since the repeat check compares the printed form.
  Fraction first_fraction;
  Fraction second_fraction;
};

// Tells which half of ReadProblem holds the problem, and so which branch Breaks and
// PrintedProblems take.
bool IsFractionSpec(const SheetSpec& spec) { return spec.kind == "fraction"; }

// Turns a value into a whole count of its last decimal place, with the sign dropped, so that later
// checks are exact integer work. Rounding matters: 1.15 * 100 comes out just under 115 in binary,
// and truncating would give 114.
int64_t Units(double value, int places) {
  return std::llround(std::fabs(value) * std::pow(10.0, places));
}

// Digits before the point of a printed operand.
int DigitsOf(double value) {
  // A value below 1 counts as one digit, because its whole part prints as "0"; 12.75 gives 2.
  return static_cast<int>(
      std::to_string(static_cast<int64_t>(std::floor(std::fabs(value)))).size());
}

// Whether a column carries (adding) or borrows (subtracting) when the two
// figures are worked column by column as a pupil does on paper.
bool ColumnsCarry(const std::string& a, const std::string& b, bool subtract) {
  // Pads the shorter figure with zeros on the left so that equal indexes mean equal places: "403"
  // and "58" become "403" and "058".
  const size_t width = std::max(a.size(), b.size());
  const std::string x = std::string(width - a.size(), '0') + a;
  const std::string y = std::string(width - b.size(), '0') + b;
  int carry = 0;
  bool any = false;
  // Runs from the units column to the leftmost; testing before the decrement lets the unsigned
  // index stop after 0 without wrapping.
  for (size_t k = width; k-- > 0;) {
    // For 403 - 58 the columns give 3-8 = -5 (borrow), 0-5-1 = -6 (borrow), then 4-0-1 = 3, so the
    // result is true. The column's digit itself is not kept, only whether it passes something on.
    const int column =
        subtract ? (x[k] - '0') - (y[k] - '0') - carry : (x[k] - '0') + (y[k] - '0') + carry;
    carry = subtract ? (column < 0 ? 1 : 0) : (column >= 10 ? 1 : 0);
    // A carry out of the leftmost column counts too: 60 + 70 carries, though no written column
    // stands to its left.
    any = any || carry != 0;
  }
  return any;
}

// The answer and remainder of integers as a pupil works them: quotients
// truncated toward zero.
std::pair<int64_t, int64_t> IntegerAnswer(Operation op, int64_t a, int64_t b) {
  // Division is the default case and needs a nonzero `b`. C++ gives the remainder the sign of the
  // dividend: -7 by 2 is -3 with remainder -1. Breaks calls this only after turning away integer
  // magnitudes below 2.
  switch (op) {
    case Operation::kAdd:
      return {a + b, 0};
    case Operation::kSubtract:
      return {a - b, 0};
    case Operation::kMultiply:
      return {a * b, 0};
    default:
      return {a / b, a % b};
  }
}

// Compares without reducing, so 4/4 counts as one just as 1/1 does.
bool IsOne(Fraction f) { return f.numerator == f.denominator; }

// What breaks a rule of `spec` (or the kind's own rules) among
// `problems`; "" when every problem keeps them all.
std::string Breaks(const SheetSpec& spec, const std::vector<ReadProblem>& problems) {
  // The checks run problem by problem and stop at the first break, so the text names the earliest
  // bad problem and the first rule it fails. An empty list gives "", which is why callers check
  // the number of problems themselves.
  const SheetRules& rules = spec.rules;
  const SheetParameters& p = spec.parameters;
  const Operation op = spec.operation;
  const bool product = op == Operation::kMultiply || op == Operation::kDivide;
  // Lives across the whole loop, as a repeat may lie any distance back; the neighbour checks
  // further down look only one problem back.
  std::set<std::vector<int64_t>> seen;
  for (size_t k = 0; k < problems.size(); ++k) {
    const ReadProblem& q = problems[k];
    const std::string at = "problem " + std::to_string(k + 1) + ": ";
    if (IsFractionSpec(spec)) {
      const Fraction a = q.first_fraction;
      const Fraction b = q.second_fraction;
      if (a.numerator < 1 || a.denominator < 2 || IsOne(a) || b.numerator < 1 || IsOne(b)) {
        return at + "a fraction of 0 or 1, or of no denominator";
      }
      // Only the second fraction must be in lowest terms; a first fraction such as 4/6 passes.
      if (std::gcd(b.numerator, b.denominator) != 1) return at + "the second is not reduced";
      if (rules.proper && (a.numerator >= a.denominator || b.numerator >= b.denominator)) {
        return at + "not proper";
      }
      if (rules.like_denominators && a.denominator != b.denominator) {
        return at + "unlike denominators";
      }
      // Cross-multiplying compares the fractions without rounding: for 1/2 - 2/3 it is 3 < 4, a
      // negative difference. Equal fractions pass, so a difference of 0 is allowed.
      if (op == Operation::kSubtract && a.numerator * b.denominator < b.numerator * a.denominator) {
        return at + "a negative difference";
      }
      std::vector<int64_t> key = {a.numerator, a.denominator, b.numerator, b.denominator};
      std::vector<int64_t> swap = {b.numerator, b.denominator, a.numerator, a.denominator};
      // Where order does not change the answer, both orders share the smaller key: 1/3 + 1/2 and
      // 1/2 + 1/3 are both filed as {1, 2, 1, 3}. Fractions are compared unreduced, so 2/4 and 1/2
      // count as different.
      if (op == Operation::kAdd || op == Operation::kMultiply) key = std::min(key, swap);
      if (rules.no_repeats && !seen.insert(key).second) return at + "a repeat";
      continue;
    }
    const int places = p.places;
    // `a` and `b` are magnitudes in units of the last place, while `sa` and `sb` carry the signs.
    // Most rules look at magnitudes; negative answers and repeats need the signed pair.
    const int64_t a = Units(q.first, places);
    const int64_t b = Units(q.second, places);
    const int64_t sa = q.first < 0 ? -a : a;
    const int64_t sb = q.second < 0 ? -b : b;
    if (rules.exact_digits &&
        (DigitsOf(q.first) != p.first_digits || DigitsOf(q.second) != p.second_digits)) {
      return at + "not exactly " + std::to_string(p.first_digits) + " and " +
             std::to_string(p.second_digits) + " digits";
    }
    // The number 1 in the same units as `a` and `b`: with two places it is 100.
    const int64_t one = std::llround(std::pow(10.0, places));
    if (rules.no_trivial) {
      if (a == 0 || b == 0) return at + "an operand of 0";
      if (product && (a == one || b == one)) return at + "an operand of 1";
    }
    // Compares the magnitude, so -7 is on table 7. An empty list means no table was asked for, and
    // operands with decimal places are not held to one.
    if (!rules.tables.empty() && places == 0 &&
        std::find(rules.tables.begin(), rules.tables.end(), b) == rules.tables.end()) {
      return at + "a second number off the tables";
    }
    // Scaling both operands alike has lined up their decimal points: at two places 1.5 + 2.75
    // becomes 150 + 275, which carries at 5 + 7.
    if (rules.carrying != Carrying::kAny) {
      const bool carries =
          ColumnsCarry(std::to_string(a), std::to_string(b), op == Operation::kSubtract);
      if (carries != (rules.carrying == Carrying::kCarry)) return at + "carrying broken";
    }
    // Asks whether the quotient fits in the operands' own places. With one place, 7.5 / 0.4 is 75
    // and 4 units; 750 % 4 leaves 2, so 18.75 is reported. With no places this is plain
    // divisibility.
    if (rules.whole_quotients && (a * one) % b != 0) return at + "a quotient that does not end";
    if (spec.kind == "whole") {
      if (!(b >= 1 && b < a)) return at + "the second number is not below the first";
      // Only the problem just before counts as a neighbour, and the first problem, having none,
      // may not start with 2.
      if (a < 2 || (k > 0 && Units(problems[k - 1].first, 0) == a) || (k == 0 && a == 2)) {
        return at + "the first number repeats its neighbour's";
      }
    }
    if (spec.kind == "integer") {
      if (a < 2 || b < 2) return at + "a magnitude below 2";
      // Compares signed values, so 7 may follow -7 but not another 7.
      if (k > 0 && problems[k - 1].first == q.first) return at + "the first number repeats";
      const auto [answer, remainder] = IntegerAnswer(op, sa, sb);
      // The remainder is checked as well, since -7 by -2 gives quotient 3 but remainder -1.
      if (rules.no_negative && (answer < 0 || remainder < 0)) return at + "a negative answer";
    }
    // Sums and differences need a first operand above 10 and a second strictly between 1 and the
    // first. With one place, 10.0 is 100 units and fails while 10.1 passes.
    if (spec.kind == "decimal" && !product && !(a > 10 * one && b > one && b < a)) {
      return at + "sum operands out of the kind's ranges";
    }
    std::vector<int64_t> key = {sa, sb};
    // The key keeps signs, so -3 + 5 and 3 + 5 are different problems, but 5 + -3 repeats -3 + 5.
    if (op == Operation::kAdd || op == Operation::kMultiply) key = std::min(key, {sb, sa});
    if (rules.no_repeats && !seen.insert(key).second) return at + "a repeat";
  }
  return "";
}

// The problems of `spec` drawn from `seed` by the kind's ruled draws.
std::vector<ReadProblem> DrawnProblems(const SheetSpec& spec, uint32_t seed) {
  // A rig of its own and a fresh seed make the result depend only on `spec` and `seed`, whatever
  // was drawn earlier.
  TestRig rig;
  rig.random.Seed(seed);
  const Job job = JobOf(spec);
  std::vector<ReadProblem> read;
  const int count = spec.count;
  if (spec.kind == "whole") {
    // Problems are numbered from 1, hence the extra entry; entry 0 is not read back here. The same
    // table and `seen` list go to every draw of the sheet, since both the neighbour rule and the
    // repeat rule reach across problems.
    WholeProblemTable table(count + 1);
    std::vector<Operands> seen;
    for (int i = 1; i <= count; ++i) {
      MakeRuledWholeProblem(rig.ctx, job, table, seen, i);
      read.push_back({table[i].first, table[i].second, {}, {}});
    }
  } else if (spec.kind == "integer") {
    IntegerProblemTable table(count + 1);
    std::vector<Operands> seen;
    for (int i = 1; i <= count; ++i) {
      MakeRuledIntegerProblem(rig.ctx, job, table, seen, i);
      read.push_back({table[i].first, table[i].second, {}, {}});
    }
  } else if (spec.kind == "decimal") {
    std::vector<Operands> seen;
    // Sums and products of decimals have separate tables and draws, so the operation picks the
    // path.
    if (spec.operation == Operation::kAdd || spec.operation == Operation::kSubtract) {
      DecimalSumTable table(count + 1);
      for (int i = 1; i <= count; ++i) {
        MakeRuledDecimalSum(rig.ctx, job, table, seen, i);
        read.push_back({table[i].first, table[i].second, {}, {}});
      }
    } else {
      DecimalProductTable table(count + 1);
      for (int i = 1; i <= count; ++i) {
        MakeRuledDecimalProduct(rig.ctx, job, table, seen, i);
        read.push_back({table[i].first, table[i].second, {}, {}});
      }
    }
  } else {
    FractionProblemTable table(count + 1);
    std::vector<PrintedFractions> seen;
    for (int i = 1; i <= count; ++i) {
      MakeRuledFractionProblem(rig.ctx, job, table, seen, i);
      read.push_back({0, 0, table[i].first, table[i].second});
    }
  }
  return read;
}

// The commas must go first, because std::stod stops at one: "-9,998" would be read as -9. The text
// is taken by value, so the caller's copy keeps its commas.
double NumberOf(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return std::stod(text);
}

// Control bytes are dropped because one left at the start of a line would keep the anchored label
// pattern from matching. The piece after the last newline is kept even when empty.
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r' && c != '\f' && c != '\x12') {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

// The problems a printed sheet shows, read back from its stream.
std::vector<ReadProblem> PrintedProblems(const SheetSpec& spec, const std::string& bytes) {
  // The space after the point tells a label from a decimal operand: "12. " matches, "12.5" does
  // not.
  const std::regex label(R"(^ ?\d+\. )");
  // The minus must touch the figure, so an operation sign set apart by a space is not taken as
  // part of the number. A label such as "4." also matches, as 4, and the index steps below allow
  // for that.
  const std::regex number(R"(-?\d[\d,]*(?:\.\d+)?)");
  const std::regex division(R"((-?\d[\d,]*(?:\.\d+)?) *\) *(-?\d[\d,]*(?:\.\d+)?))");
  const std::vector<std::string> lines = LinesOf(bytes);
  const auto numbers_of = [&](const std::string& line) {
    std::vector<double> found;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), number);
         it != std::sregex_iterator(); ++it) {
      found.push_back(NumberOf(it->str()));
    }
    return found;
  };
  std::vector<ReadProblem> read;
  for (size_t k = 0; k + 1 < lines.size(); ++k) {
    if (!std::regex_search(lines[k], label)) continue;
    if (IsFractionSpec(spec)) {
      // Numerators after each label, denominators two lines below.
      std::vector<double> tops = numbers_of(lines[k]);
      const std::vector<double> bottoms = numbers_of(lines[k + 2]);
      // Each problem gives three numbers above (label and two numerators) and two below. With tops
      // 1, 3, 2, 2, 5, 1 and bottoms 4, 3, 6, 2, the problems read are 3/4 with 2/3, then 5/6 with
      // 1/2.
      for (size_t j = 0; j * 3 + 2 < tops.size() && j * 2 + 1 < bottoms.size(); ++j) {
        ReadProblem q;
        q.first_fraction = {static_cast<int16_t>(tops[j * 3 + 1]),
                            static_cast<int16_t>(bottoms[j * 2])};
        q.second_fraction = {static_cast<int16_t>(tops[j * 3 + 2]),
                             static_cast<int16_t>(bottoms[j * 2 + 1])};
        read.push_back(q);
      }
      // Together with the loop's own step this moves past the denominators, so no line of the row
      // is read as a new one.
      k += 2;
    } else if (spec.operation == Operation::kDivide) {
      const std::string& line = lines[k + 1];
      for (auto it = std::sregex_iterator(line.begin(), line.end(), division);
           it != std::sregex_iterator(); ++it) {
        // The divisor is printed first, so the groups are swapped: "3 ) -7" becomes first -7,
        // second 3.
        read.push_back({NumberOf((*it)[2].str()), NumberOf((*it)[1].str()), {}, {}});
      }
      k += 1;
    } else {
      const std::vector<double> firsts = numbers_of(lines[k]);
      std::vector<double> seconds = numbers_of(lines[k + 1]);
      // Labels and first operands alternate on the upper line, so operands sit at odd indexes; the
      // lower line has no labels and is read straight through.
      for (size_t j = 0; j * 2 + 1 < firsts.size() && j < seconds.size(); ++j) {
        // Only integers print a sign of their own; elsewhere a "-" next to
        // the figure is the operation's.
        const double second = spec.kind == "integer" ? seconds[j] : std::fabs(seconds[j]);
        read.push_back({firsts[j * 2 + 1], second, {}, {}});
      }
      k += 2;
    }
  }
  return read;
}

struct KindCase {
  const char* kind;
  std::vector<SheetParameters> parameters;
};

// Order matters: the read-back test uses only the first parameters of each kind and the same-bytes
// test only the last, which must leave room for 99 different problems.
const KindCase kKindCases[] = {
    {"whole",
     {{2, 1, 0, 0, 0}, {2, 2, 0, 0, 0}, {3, 2, 0, 0, 0}, {4, 1, 0, 0, 0}, {4, 4, 0, 0, 0}}},
    {"integer", {{1, 1, 0, 0, 0}, {2, 2, 0, 0, 0}, {3, 1, 0, 0, 0}, {4, 4, 0, 0, 0}}},
    {"decimal", {{2, 1, 1, 0, 0}, {3, 3, 2, 0, 0}, {3, 2, 3, 0, 0}, {4, 4, 2, 0, 0}}},
    {"fraction", {{0, 0, 0, 10, 10}, {0, 0, 0, 20, 12}, {0, 0, 0, 50, 50}}},
};

// The tables that fit the second number's digits.
std::vector<int> TablesFor(int second_digits) {
  return second_digits == 1 ? std::vector<int>{3, 7} : std::vector<int>{7, 11, 12};
}

// Every rule the kind takes alone, then all of them together (with carry,
// with no-carry, and without no-repeats, which small ranges cannot meet).
// The tables of a set of all rules have the second number's digits.
std::vector<SheetRules> RuleSetsFor(const WorksheetKind& kind, Operation op, int second_digits) {
  const RuleSet taken = kind.RulesTaken(op);
  std::vector<SheetRules> sets;
  for (Rule rule : kAllRules) {
    if (!taken.Has(rule)) continue;
    SheetRules one;
    one.Set(rule);
    // The table rule means nothing without numbers, so it gets them here.
    if (rule == Rule::kTable) one.SetTables(TablesFor(second_digits));
    sets.push_back(one);
  }
  const struct {
    Rule carrying;
    bool no_repeats;
  } kAlls[] = {{Rule::kCarry, true}, {Rule::kNoCarry, true}, {Rule::kCarry, false}};
  for (const auto& variant : kAlls) {
    SheetRules all;
    for (Rule rule : kAllRules) {
      // Carry and no-carry exclude each other, so neither is set in this loop; the variant adds
      // its own below when the kind takes it.
      if (!taken.Has(rule) || rule == Rule::kCarry || rule == Rule::kNoCarry) continue;
      if (rule == Rule::kNoRepeats && !variant.no_repeats) continue;
      all.Set(rule);
    }
    if (taken.Has(variant.carrying)) all.Set(variant.carrying);
    if (taken.Has(Rule::kTable) && second_digits <= 2) {
      // Narrower than TablesFor: 7 is left out for two digits because exact digits may be in the
      // same set, and a one-digit table could not meet it.
      all.SetTables(second_digits == 1 ? std::vector<int>{7} : std::vector<int>{11, 12});
    }
    sets.push_back(all);
  }
  return sets;
}

TEST(RuledSheets, EveryProblemKeepsEveryRuleOfItsSheet) {
  int sheets = 0;
  for (const KindCase& kc : kKindCases) {
    const KindEntry* entry = ShippedKinds().Find(kc.kind);
    ASSERT_NE(entry, nullptr) << kc.kind;
    const auto kind = entry->make();
    for (const Operation op : kOperations) {
      for (const SheetParameters& parameters : kc.parameters) {
        for (const SheetRules& rules : RuleSetsFor(*kind, op, parameters.second_digits)) {
          SheetSpec spec{kc.kind, op, parameters, 45, 0, rules};
          const std::string trace = std::string(kc.kind) + " " + std::string(OperationWord(op)) +
                                    " " + ParametersText(parameters) + " " + RulesText(rules);
          // A set the ranges cannot meet is refused (the refusals have a
          // test of their own); every other one must be drawn.
          if (!RulesProblem(*kind, spec).empty()) continue;
          // Multiplying by 7919 spreads the thirty seeds apart instead of using neighbouring
          // values.
          for (uint32_t seed = 1; seed <= 30; ++seed) {
            const std::vector<ReadProblem> problems = DrawnProblems(spec, seed * 7919);
            ASSERT_EQ(problems.size(), 45u);
            const std::string breaks = Breaks(spec, problems);
            ASSERT_EQ(breaks, "") << trace << " seed " << seed * 7919;
            ++sheets;
          }
        }
      }
    }
  }
  // Guards against the skip above hiding everything: each accepted rule set adds 30 sheets, so
  // passing takes more than 100 accepted sets.
  EXPECT_GT(sheets, 3000);
}

TEST(RuledSheets, PrintedSheetsKeepTheirRulesAsTheyAreReadBack) {
  int plain_sheets_breaking = 0;
  for (const KindCase& kc : kKindCases) {
    const KindEntry* entry = ShippedKinds().Find(kc.kind);
    const auto kind = entry->make();
    for (const Operation op : kOperations) {
      const SheetParameters& parameters = kc.parameters.front();
      for (const SheetRules& rules : RuleSetsFor(*kind, op, parameters.second_digits)) {
        // A rules text without a space names a single rule, which the test above covers from the
        // draws.
        if (RulesText(rules).find(' ') == std::string::npos) continue;  // the sets of all rules
        for (uint32_t seed : {11u, 4096u, 86399u}) {
          const SheetSpec spec{kc.kind, op, parameters, 30, seed, rules};
          if (!RulesProblem(*kind, spec).empty()) continue;
          const std::string trace = std::string(kc.kind) + " " + std::string(OperationWord(op)) +
                                    " " + RulesText(rules) + " seed " + std::to_string(seed);
          TestRig rig;
          const auto made_kind = entry->make();
          const MadeSheet made = MakeSheetFrom(rig.ctx, *made_kind, spec);
          const std::vector<ReadProblem> printed = PrintedProblems(spec, made.streams.pages);
          // Must come before Breaks, which would find nothing wrong in an empty or short reading.
          ASSERT_EQ(printed.size(), 30u) << trace;
          EXPECT_EQ(Breaks(spec, printed), "") << trace;
          // The same sheet drawn without its rules breaks them, read the
          // same way: the reading sees what the rules change.
          SheetSpec plain = spec;
          plain.rules = {};
          TestRig plain_rig;
          const auto plain_kind = entry->make();
          const MadeSheet plain_made = MakeSheetFrom(plain_rig.ctx, *plain_kind, plain);
          const std::vector<ReadProblem> plain_printed =
              PrintedProblems(spec, plain_made.streams.pages);
          ASSERT_EQ(plain_printed.size(), 30u) << trace;
          // Counted rather than expected sheet by sheet, since a sheet drawn without rules can
          // still happen to keep them.
          if (!Breaks(spec, plain_printed).empty()) ++plain_sheets_breaking;
        }
      }
    }
  }
  EXPECT_GT(plain_sheets_breaking, 60);
}

// Sheets that use up (nearly) every different problem their ranges hold:
// the last ones are still found, and each sheet keeps its rules.
TEST(RuledSheets, NoRepeatsDrawsARangeToItsLastProblems) {
  const struct {
    const char* kind;
    Operation operation;
    SheetParameters parameters;
    const char* rules;
    // Close to what the range holds. In the whole case the first number runs from 10 to 99 against
    // 7, exactly 90 problems. In the integer case 11 has 9 two-digit multiples and 12 has 8; with
    // both signs alike that makes 34, and 33 are asked for.
    int count;
  } kCases[] = {
      {"whole", Operation::kMultiply, {2, 1, 0, 0, 0}, "exact-digits no-repeats table 7", 90},
      {"integer",
       Operation::kDivide,
       {2, 2, 0, 0, 0},
       "exact-digits no-repeats whole-quotients no-negative table 11,12",
       33},
      {"fraction",
       Operation::kSubtract,
       {0, 0, 0, 10, 10},
       "no-repeats like-denominators proper",
       87},
      {"decimal", Operation::kAdd, {2, 1, 1, 0, 0}, "exact-digits no-repeats no-carry", 99},
  };
  for (const auto& c : kCases) {
    std::string error;
    const SheetSpec spec{c.kind,  c.operation, c.parameters,
                         c.count, 0,           *ParseRulesText(c.rules, &error)};
    // Shows that the rules can be met at this count, so a break found below comes from the draws
    // and not from an impossible request.
    ASSERT_EQ(RulesProblem(*ShippedKinds().Find(c.kind)->make(), spec), "") << c.rules;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      EXPECT_EQ(Breaks(spec, DrawnProblems(spec, seed)), "") << c.kind << " " << c.rules;
    }
  }
}

TEST(RuledSheets, TheSameSeedAndRulesGiveTheSameBytes) {
  for (const KindCase& kc : kKindCases) {
    const KindEntry* entry = ShippedKinds().Find(kc.kind);
    for (const Operation op : kOperations) {
      SheetRules rules;
      rules.Set(Rule::kNoRepeats);
      const SheetSpec spec{kc.kind, op, kc.parameters.back(), 99, 31337, rules};
      // Separate rigs and kinds keep anything left by the first sheet from reaching the second, so
      // equal bytes can only come from the spec.
      TestRig first_rig;
      TestRig second_rig;
      const auto first_kind = entry->make();
      const auto second_kind = entry->make();
      const MadeSheet first = MakeSheetFrom(first_rig.ctx, *first_kind, spec);
      const MadeSheet second = MakeSheetFrom(second_rig.ctx, *second_kind, spec);
      EXPECT_EQ(first.made_streams->sheet, second.made_streams->sheet) << kc.kind << " " << op;
      EXPECT_EQ(first.made_streams->key, second.made_streams->key) << kc.kind << " " << op;
      // The rules change the sheet, not its number.
      TestRig plain_rig;
      SheetSpec plain = spec;
      plain.rules = {};
      const auto plain_kind = entry->make();
      const MadeSheet without = MakeSheetFrom(plain_rig.ctx, *plain_kind, plain);
      EXPECT_EQ(without.sheet_number, first.sheet_number) << kc.kind << " " << op;
      // Expected for every kind and operation, even where the plain sheet happens to hold no
      // repeat: with a rule set, the problems themselves must come out differently.
      EXPECT_NE(without.made_streams->sheet, first.made_streams->sheet) << kc.kind << " " << op;
    }
  }
}

}  // namespace
}  // namespace drillsmith
