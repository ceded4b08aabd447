// SPDX-License-Identifier: MIT
// How fraction problems are laid out: each fraction is a numerator line, a
// bar line and a denominator line, three problems to a row, on the
// worksheet; the answers in the same three lines on the screen.
//
// Every numerator and denominator goes through the five-position field
// "####,", so the fields of a fraction stand in the same five columns on
// its three lines, and each bar starts one column right of its fields.
#ifndef DRILLSMITH_KINDS_FRACTION_FRACTION_LAYOUT_H_
#define DRILLSMITH_KINDS_FRACTION_FRACTION_LAYOUT_H_

#include <string>
#include <string_view>

#include "kinds/fraction/fraction_problems.h"
#include "runtime/printer.h"
#include "runtime/screen_model.h"

namespace drillsmith {

// The field of every numerator and denominator.
inline constexpr std::string_view kFractionField = "####,";

// The date line of fraction worksheets (79 characters).
inline constexpr std::string_view kFractionDateLine =
    "DATE ___/___/___  PERIOD ____  UNIT______________  NAME _______________________";

// The worksheet's bar: as many "-" as the text of the maximum denominator
// is long, plus 2 (five for every maximum from 10 to 50). The answer key's
// bar has one more.
std::string FractionBar(float max_denominator);

// Spaces before the bar and the denominators: the length of the problem
// number's text plus 1 (three for problems 1 to 9, four for 10 to 99).
std::string FractionNumberBlank(int problem);

// Problems i, i + 1, i + 2 on three printer lines: label and numerators,
// bars with the operator sign between them, denominators.
void PrintFractionRow(Printer& printer, const FractionProblemTable& table, std::string_view bar,
                      std::string_view sign, int i);

// The answers of problems i to i + 2 on three screen lines from columns 1,
// 30 and 61: "k. " and the numerator, the bar, the denominator.
void ShowFractionAnswerRow(ScreenModel& screen, const FractionProblemTable& table,
                           std::string_view bar, int i);

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_FRACTION_FRACTION_LAYOUT_H_
