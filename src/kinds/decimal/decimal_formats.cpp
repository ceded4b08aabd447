// SPDX-License-Identifier: MIT
#include "kinds/decimal/decimal_formats.h"

namespace drillsmith {
namespace {

// Fills the parts that both builders below share and leaves answer_format to them. With 2 places
// the operand field is "####,.##", 8 positions wide, so the rule and the bar are 9 underscores.
StackedFormats OperandFormats(int places) {
  StackedFormats f;
  f.operand_format = "####,." + std::string(places, '#');
  f.operand_width = static_cast<int>(f.operand_format.size());
  f.answer_rule = std::string(f.operand_width + 1, '_');
  f.division_bar = f.answer_rule;
  return f;
}

}  // namespace

int FirstWidth(const Job& job) { return job.first_digits + job.decimal_places; }

int SecondWidth(const Job& job) { return job.second_digits + job.decimal_places; }

// Multiplies whole numbers, so the power stays exact; 0 places gives 1.
int64_t PlaceScale(int places) {
  int64_t scale = 1;
  for (int k = 0; k < places; ++k) scale *= 10;
  return scale;
}

StackedFormats BuildSumFormats(int places) {
  StackedFormats f = OperandFormats(places);
  f.answer_format = "##" + f.operand_format;
  return f;
}

// With 2 places the answer field is "########,.####", with 3 places "#########,.######".
StackedFormats BuildProductFormats(int places) {
  StackedFormats f = OperandFormats(places);
  const std::string integer_part = places == 3 ? "#########,." : "########,.";
  f.answer_format = integer_part + std::string(2 * places, '#');
  return f;
}

}  // namespace drillsmith
