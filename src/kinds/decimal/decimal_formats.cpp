#include "kinds/decimal/decimal_formats.h"

namespace drillsmith {
namespace {

DecimalFormats OperandFormats(int places) {
  DecimalFormats f;
  f.operand_format = "####,." + std::string(places, '#');
  f.operand_width = static_cast<int>(f.operand_format.size());
  f.answer_rule = std::string(f.operand_width + 1, '_');
  return f;
}

}  // namespace

int FirstWidth(const Job& job) { return job.first_digits + job.decimal_places; }

int SecondWidth(const Job& job) { return job.second_digits + job.decimal_places; }

int64_t PlaceScale(int places) {
  int64_t scale = 1;
  for (int k = 0; k < places; ++k) scale *= 10;
  return scale;
}

DecimalFormats BuildSumFormats(int places) {
  DecimalFormats f = OperandFormats(places);
  f.answer_format = "##" + f.operand_format;
  return f;
}

DecimalFormats BuildProductFormats(int places) {
  DecimalFormats f = OperandFormats(places);
  const std::string integer_part = places == 3 ? "#########,." : "########,.";
  f.answer_format = integer_part + std::string(2 * places, '#');
  return f;
}

}  // namespace drillsmith
