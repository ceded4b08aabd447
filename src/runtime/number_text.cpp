// SPDX-License-Identifier: MIT
#include "runtime/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <limits>

namespace drillsmith {

void AppendWholeDigits(std::string& out, double x) {
  const double magnitude = std::fabs(x);
  // A whole double below 2^64 is held exactly by a uint64_t, and its
  // decimal digits are the ones "%.0f" writes; integer code makes them far
  // faster than the C library's multi-precision printing. NaN fails both
  // tests.
  constexpr double kTwoTo64 = 18446744073709551616.0;
  if (magnitude < kTwoTo64 && magnitude == std::floor(magnitude)) {
    char buf[20];  // 2^64 - 1 has 20 digits
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(magnitude));
    (void)ec;  // 20 characters always suffice
    out.append(buf, end);
    return;
  }
  // Any other value as "%.0f" has always written it: a fraction rounded in
  // the current rounding mode (a half to even), a larger value cut to 63
  // characters, "inf" and "nan" as they are.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", magnitude);
  out += buf;
}

namespace {

// Significant digits of |x| rounded to `precision` digits: value =
// 0.digits x 10^(exponent + 1), digits without trailing zeros. For zero the
// digits are "0" and the exponent 0.
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits SignificantDigits(double x, int precision) {
  Digits d;
  x = std::fabs(x);
  if (x == 0) {
    d.digits = "0";
    return d;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, x);
  // buf is "d.ddddde+XX" or "de+XX" for precision 1.
  std::string text(buf);
  const size_t e_pos = text.find('e');
  for (size_t i = 0; i < e_pos; ++i) {
    if (text[i] != '.') d.digits += text[i];
  }
  d.exponent = std::atoi(text.c_str() + e_pos + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

int PrecisionOf(Number::Kind kind) {
  switch (kind) {
    case Number::Kind::kSingle:
      return 7;
    case Number::Kind::kDouble:
      return 16;
    case Number::Kind::kWhole:
      break;
  }
  return 0;
}

// Integer and fraction digit strings of a value, before any field rounding.
struct Decimal {
  bool negative = false;
  std::string integer;   // no leading zeros; empty for a value below 1
  std::string fraction;  // as many digits as the precision gives
};

Decimal ToDecimal(Number x) {
  Decimal d;
  d.negative = x.value() < 0;
  if (x.kind() == Number::Kind::kWhole) {
    AppendWholeDigits(d.integer, x.value());
    if (d.integer == "0") d.integer.clear();
    return d;
  }
  const Digits s = SignificantDigits(x.value(), PrecisionOf(x.kind()));
  if (s.digits == "0") return d;
  const int n = static_cast<int>(s.digits.size());
  if (s.exponent >= 0) {
    if (n <= s.exponent + 1) {
      d.integer = s.digits + std::string(s.exponent + 1 - n, '0');
    } else {
      d.integer = s.digits.substr(0, s.exponent + 1);
      d.fraction = s.digits.substr(s.exponent + 1);
    }
  } else {
    d.fraction = std::string(-s.exponent - 1, '0') + s.digits;
  }
  return d;
}

// Adds one unit in the last place of a digit string; returns the carry-out.
bool IncrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return false;
    }
  }
  return true;
}

// Rounds to `places` decimals, an exact half away from zero.
void RoundDecimal(Decimal& d, int places) {
  if (static_cast<int>(d.fraction.size()) <= places) {
    d.fraction.append(places - d.fraction.size(), '0');
    return;
  }
  const bool up = d.fraction[places] >= '5';
  d.fraction.resize(places);
  if (!up) return;
  std::string all = d.integer + d.fraction;
  if (IncrementDigits(all)) all.insert(all.begin(), '1');
  d.integer = all.substr(0, all.size() - places);
  d.fraction = all.substr(all.size() - places);
  size_t first = d.integer.find_first_not_of('0');
  d.integer = first == std::string::npos ? "" : d.integer.substr(first);
}

std::string Grouped(const std::string& digits) {
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

struct Field {
  int integer_positions = 0;
  bool grouping = false;
  bool has_point = false;
  int decimals = 0;
};

// Finds the next field at or after `pos`; returns its start and end (one
// past it) or npos when the format holds no further field.
size_t FindField(std::string_view format, size_t pos, size_t* end, Field* field) {
  for (size_t start = pos; start < format.size(); ++start) {
    const char c = format[start];
    const bool opens =
        c == '#' || (c == '.' && start + 1 < format.size() && format[start + 1] == '#');
    if (!opens) continue;
    Field f;
    size_t i = start;
    while (i < format.size() && (format[i] == '#' || (format[i] == ',' && i > start))) {
      ++f.integer_positions;
      if (format[i] == ',') f.grouping = true;
      ++i;
    }
    if (i < format.size() && format[i] == '.') {
      f.has_point = true;
      ++i;
      while (i < format.size() && format[i] == '#') {
        ++f.decimals;
        ++i;
      }
    }
    *end = i;
    *field = f;
    return start;
  }
  return std::string_view::npos;
}

std::string FormatOne(const Field& field, Number x) {
  Decimal d = ToDecimal(x);
  RoundDecimal(d, field.decimals);
  const bool zero = d.integer.empty() && d.fraction.find_first_not_of('0') == std::string::npos;
  const bool negative = d.negative && !zero;
  std::string integer = field.grouping ? Grouped(d.integer) : d.integer;
  const int sign_width = negative ? 1 : 0;
  if (integer.empty()) {
    // A value below 1 gets a single 0 before the point when there is room;
    // a whole field always shows its 0.
    if (!field.has_point || field.integer_positions >= sign_width + 1) integer = "0";
  }
  std::string body = (negative ? "-" : "") + integer;
  if (field.has_point) body += "." + d.fraction;
  const int needed = sign_width + static_cast<int>(integer.size());
  if (needed > field.integer_positions) return "%" + body;
  return std::string(field.integer_positions - needed, ' ') + body;
}

}  // namespace

std::string NumberText(Number x) {
  if (x.kind() == Number::Kind::kWhole) {
    std::string text(1, x.value() < 0 ? '-' : ' ');
    AppendWholeDigits(text, x.value());
    return text;
  }
  const std::string sign = x.value() < 0 ? "-" : " ";
  const int precision = PrecisionOf(x.kind());
  const Digits s = SignificantDigits(x.value(), precision);
  if (s.digits == "0") return " 0";
  const int n = static_cast<int>(s.digits.size());
  const bool plain = s.exponent >= 0 ? s.exponent < precision : (-s.exponent - 1) + n <= precision;
  if (plain) {
    const Decimal d = ToDecimal(x);
    std::string text = d.integer;
    if (!d.fraction.empty()) text += "." + d.fraction;
    return sign + text;
  }
  std::string text = s.digits.substr(0, 1);
  if (n > 1) text += "." + s.digits.substr(1);
  text += x.kind() == Number::Kind::kDouble ? 'D' : 'E';
  text += s.exponent < 0 ? '-' : '+';
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", std::abs(s.exponent));
  return sign + text + buf;
}

std::string NumberItemText(Number x) { return NumberText(x) + " "; }

std::string FormatField(std::string_view format, std::initializer_list<Number> values) {
  std::string out;
  size_t pos = 0;
  bool any_field = false;
  for (const Number& value : values) {
    size_t end = 0;
    Field field;
    size_t start = FindField(format, pos, &end, &field);
    if (start == std::string_view::npos) {
      out.append(format.substr(pos));
      start = FindField(format, 0, &end, &field);
      pos = 0;
      if (start == std::string_view::npos) break;  // no field at all: nothing to format with
    }
    any_field = true;
    out.append(format.substr(pos, start - pos));
    out += FormatOne(field, value);
    pos = end;
  }
  // Literal text after the last field used, up to the next field.
  if (any_field || values.size() == 0) {
    size_t end = 0;
    Field field;
    const size_t next = FindField(format, pos, &end, &field);
    out.append(format.substr(pos, next == std::string_view::npos ? format.npos : next - pos));
  }
  return out;
}

std::string FormatField(std::string_view format, Number value) { return FormatField(format, {value}); }

namespace {

// The value of the number at the start of `text` as TextValue reads it,
// but infinite when it lies beyond every double (1e400).
double LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    number += text[i++];
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      number += text[i++];
      digits = true;
    }
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool exponent_digits = false;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      exponent += text[j++];
      exponent_digits = true;
    }
    if (exponent_digits) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace

double TextValue(std::string_view text) {
  const double value = LeadingNumber(text);
  return std::isfinite(value) ? value : 0;
}

bool ParseNumberEntry(std::string_view text, float* value) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) {
    *value = 0;
    return true;
  }
  size_t end = text.find_last_not_of(' ') + 1;
  std::string_view s = text.substr(begin, end - begin);
  size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool exponent_digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, exponent_digits = true;
    if (!exponent_digits) return false;
  }
  if (i != s.size()) return false;
  // A number too large for a single, even one too large for a double, is
  // refused like any other entry that is not a number the program can hold.
  const double parsed = LeadingNumber(s);
  if (!std::isfinite(parsed) || std::fabs(parsed) > std::numeric_limits<float>::max()) return false;
  *value = static_cast<float>(parsed);
  return true;
}

int32_t RoundToWhole(double x) {
  const double r = std::nearbyint(x);
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

int32_t FloorOf(double x) { return RoundToWhole(std::floor(x)); }

}  // namespace drillsmith
