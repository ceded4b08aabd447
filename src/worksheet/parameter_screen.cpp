// SPDX-License-Identifier: MIT
#include "worksheet/parameter_screen.h"

#include <cmath>
#include <string>

#include "runtime/line_entry.h"
#include "runtime/random_draws.h"
#include "runtime/screen_routines.h"
#include "worksheet/job.h"

namespace drillsmith {
namespace {

// The texts of the kind and operation that the form shows in its sample box.
struct Texts {
  std::string_view sample_symbol;
  std::string_view sample_rule;
};

// A range as the questions show it: "(low - high)".
std::string Bounds(int low, int high) {
  return "(" + std::to_string(low) + " - " + std::to_string(high) + ")";
}

// A key read until its digit value lies in [low, high].
int16_t ReadDigitKey(Context& ctx, int low, int high) {
  for (;;) {
    const int value = RoundToWhole(TextValue(ctx.keyboard.WaitKey()));
    if (value >= low && value <= high) return static_cast<int16_t>(value);
  }
}

// The text of a sample number with exactly `digits` digits before the
// point and `places` after it (none: a whole number), with no leading and
// no trailing 0, as it stands in the sample box.
std::string SampleText(Context& ctx, int digits, int places) {
  const int width = digits + places;
  const double limit = std::pow(10.0, width);
  if (places == 0) {
    // Like the longer samples, a one-digit sample is never 0.
    std::string sample;
    do {
      sample = NumberText(static_cast<float>(RandomBelow(ctx, limit)));
    } while (static_cast<int>(sample.size()) != digits + 1 || sample == " 0");
    return sample;
  }
  // Trailing zeros drop out of the text and a leading 0 shortens it, so a
  // text of exactly width + 2 characters (space, digits, point, places)
  // has every digit it should.
  const float place_scale = static_cast<float>(std::pow(10.0, places));
  std::string sample;
  do {
    sample = NumberText(static_cast<float>(RandomBelow(ctx, limit)) / place_scale);
  } while (static_cast<int>(sample.size()) != width + 2);
  return sample;
}

// The digit count taken for `row` in yellow on red at column 45, and a
// sample number of that size in the box, its last digit in column 67 (68
// with a point).
void ShowDigitChoice(Context& ctx, int row, int digits, int places) {
  ScreenModel& screen = ctx.screen;
  screen.MoveCursor(row, 45);
  ColorYellowOnRed(screen);
  ScreenPrint(screen, {Number(digits)}, kKeepLine);
  screen.MoveCursor(row, 55);
  BoxBlank(screen);
  const std::string sample = SampleText(ctx, digits, places);
  screen.MoveCursor(row, 67 - digits - places);
  ScreenPrint(screen, {sample}, kEndLine);
}

// Decimal places, 1 to 3, typed at row 4. An entry of 0 (or an empty one)
// is read again in place; one out of range blanks the field first.
int16_t ReadDecimalPlaces(Context& ctx, const DigitsForm& form) {
  ScreenModel& screen = ctx.screen;
  screen.MoveCursor(4, 5);
  ScreenPrint(screen, {"Decimal places ? " + Bounds(form.min_places, form.max_places)}, kEndLine);
  int32_t places;
  do {
    screen.MoveCursor(4, 45);
    ColorYellowOnRed(screen);
    ScreenPrint(screen, {"   "}, kEndLine);
    places = 0;
    while (places == 0) {
      screen.MoveCursor(4, 46);
      places = RoundToWhole(ReadLineNumber(screen, ctx.keyboard));
    }
    ColorWhiteOnBlue(screen);
  } while (places > form.max_places || places < form.min_places);
  return static_cast<int16_t>(places);
}

// The digit questions and the sample box; `shift` is 1 when the places
// question stands above them.
void ReadDigits(Context& ctx, Job& job, const DigitsForm& form, const Texts& texts) {
  ScreenModel& screen = ctx.screen;
  const int shift = form.asks_places ? 1 : 0;
  if (form.asks_places) job.decimal_places = ReadDecimalPlaces(ctx, form);
  const int max_first = form.MaxFirstDigits(job.decimal_places);

  screen.MoveCursor(5 + shift, 5);
  const std::string bounds = Bounds(form.min_first_digits, max_first);
  ScreenPrint(screen, {"Digits of the first number: " + bounds + (form.asks_places ? "" : " ")},
              kEndLine);
  job.first_digits = ReadDigitKey(ctx, form.min_first_digits, max_first);
  ctx.random.Seed(SeedFromClock(ctx));  // the sample numbers

  ColorYellowOnBlue(screen);
  screen.MoveCursor(4 + shift, 4);
  UpperHalfBar(screen, 47);
  screen.MoveCursor(4 + shift, 55);
  ColorBlackOnWhite(screen);
  ScreenPrint(screen, {std::string(20, ' ')}, kEndLine);
  ColorWhiteOnBlue(screen);

  ShowDigitChoice(ctx, 5 + shift, job.first_digits, job.decimal_places);

  ColorWhiteOnBlue(screen);
  screen.MoveCursor(6 + shift, 55);
  BoxBlank(screen);
  screen.MoveCursor(6 + shift, form.symbol_column);
  ScreenPrint(screen, {texts.sample_symbol}, kEndLine);
  ColorWhiteOnBlue(screen);

  screen.MoveCursor(7 + shift, 5);
  ScreenPrint(screen,
              {"Digits of the second number: (1 - " + NumberText(job.first_digits).substr(1) + ")"},
              kEndLine);
  job.second_digits = ReadDigitKey(ctx, 1, job.first_digits);

  ShowDigitChoice(ctx, 7 + shift, job.second_digits, job.decimal_places);

  screen.MoveCursor(8 + shift, 55);
  ColorBlackOnWhite(screen);
  ScreenPrint(screen, {texts.sample_rule}, kKeepLine);
  screen.SetColors(0, 0);
  ScreenPrint(screen, {" "}, kEndLine);
  ColorBlackOnWhite(screen);
  screen.MoveCursor(9 + shift, 55);
  BoxBlank(screen);

  ColorYellowOnBlue(screen);
  screen.MoveCursor(8 + shift, 4);
  LowerHalfBar(screen, 47);
  ColorWhiteOnBlue(screen);
}

// A number typed in the four-column field at `row` (columns 44 to 47, the
// entry from column 45, yellow on red): the field is blanked and the entry
// read again until `accepted` takes it.
template <typename Accepted>
float ReadEntryField(Context& ctx, int row, Accepted accepted) {
  ScreenModel& screen = ctx.screen;
  for (;;) {
    screen.MoveCursor(row, 44);
    ColorYellowOnRed(screen);
    ScreenPrint(screen, {"    "}, kEndLine);
    screen.MoveCursor(row, 45);
    const float value = ReadLineNumber(screen, ctx.keyboard);
    if (accepted(value)) return value;
  }
}

// A maximum typed at `row`: a whole number from `low` to `high`.
float ReadMaximum(Context& ctx, int row, float low, float high) {
  return ReadEntryField(ctx, row, [&](float v) { return IsAcceptedMaximum(v, low, high); });
}

// A sample from 1 to below `maximum`, through "##" at row, column 63.
void ShowSampleTerm(Context& ctx, int row, float maximum) {
  int32_t sample;
  do {
    sample = RandomBelow(ctx, maximum);
  } while (sample < 1);
  ctx.screen.MoveCursor(row, 63);
  ScreenPrint(ctx.screen, {FormatField("##", sample)}, kEndLine);
}

// The maxima questions, the whole sample box (rows 4 to 11 with its
// shadow) and a sample fraction in it.
void ReadMaxima(Context& ctx, Job& job, const MaximaForm& form, const Texts& texts) {
  ScreenModel& screen = ctx.screen;
  screen.MoveCursor(5, 5);
  ScreenPrint(screen,
              {"Enter maximum denominator " + Bounds(form.min_denominator, form.max_denominator)},
              kEndLine);
  ctx.random.Seed(SeedFromClock(ctx));  // the sample numbers

  ColorYellowOnBlue(screen);
  screen.MoveCursor(4, 4);
  UpperHalfBar(screen, 47);
  for (int row = 4; row <= 11; ++row) {
    screen.MoveCursor(row, 55);
    BoxBlank(screen);
  }
  screen.MoveCursor(4, 75);
  ColorWhiteOnBlue(screen);
  ScreenPrint(screen, {" "}, kEndLine);
  screen.MoveCursor(12, 56);
  screen.SetColors(0, 1);
  UpperHalfBar(screen, 20);

  job.max_denominator = ReadMaximum(ctx, 5, form.min_denominator, form.max_denominator);
  ColorBlackOnWhite(screen);
  ShowSampleTerm(ctx, 7, job.max_denominator);
  ColorWhiteOnBlue(screen);

  screen.MoveCursor(7, 5);
  ScreenPrint(screen,
              {"Enter maximum numerator (" + std::to_string(form.min_numerator) + " - ",
               Number(job.max_denominator), ")"},
              kEndLine);
  job.max_numerator = ReadMaximum(ctx, 7, form.min_numerator, job.max_denominator);
  ColorBlackOnWhite(screen);
  ShowSampleTerm(ctx, 5, job.max_numerator);
  screen.MoveCursor(6, 55);
  ColorBlackOnWhite(screen);
  ScreenPrint(screen, {texts.sample_rule}, kEndLine);

  ColorYellowOnBlue(screen);
  screen.MoveCursor(8, 4);
  LowerHalfBar(screen, 47);
  ColorWhiteOnBlue(screen);
}

// The count block from row `top`: the prompt texts, the count entry one row
// below, the count shown in the box, the bar under it and the bottom of the
// box's shadow.
bool ReadCountBlock(Context& ctx, Job& job, int top) {
  ScreenModel& screen = ctx.screen;
  const struct {
    int row, column;
    const char* text;
  } kCountTexts[] = {
      {0, 5, "Problems you want?"},
      {1, 8, "(Multiples of 3 up to 99)"},
      {2, 14, "12 per page"},
      {3, 14, "0 TO EXIT"},
      {4, 14, "DEMO PRINTS ANSWERS TO SCREEN"},
  };
  // The same 29 columns when the key goes to the printer too.
  constexpr char kKeyPrintedToo[] = "ANSWERS PRINTED AND ON SCREEN";
  for (const auto& t : kCountTexts) {
    screen.MoveCursor(top + t.row, t.column);
    const bool key_line = t.row == 4 && ctx.settings.answer_key_on_printer;
    ScreenPrint(screen, {key_line ? kKeyPrintedToo : t.text}, kEndLine);
  }

  const int count_row = top + 1;
  job.progress_row = count_row;
  job.problem_count = ReadProblemCount(ctx, count_row);
  if (job.problem_count == 0) return false;

  screen.MoveCursor(count_row, 55);
  BoxBlank(screen);
  screen.MoveCursor(count_row, 60);
  ScreenPrint(screen, {" (1 - ", Number(job.problem_count), ")"}, kEndLine);

  ColorYellowOnBlue(screen);
  screen.MoveCursor(top + 2, 4);
  LowerHalfBar(screen, 47);
  screen.MoveCursor(top + 2, 55);
  BoxBlank(screen);
  screen.MoveCursor(top + 3, 56);
  screen.SetColors(0, 1);
  UpperHalfBar(screen, 20);
  ColorWhiteOnBlue(screen);
  return true;
}

}  // namespace

void BoxBlank(ScreenModel& screen) {
  ColorBlackOnWhite(screen);
  ScreenPrint(screen, {std::string(20, ' ')}, kKeepLine);
  screen.SetColors(0, 0);
  ScreenPrint(screen, {" "}, kEndLine);
  ColorBlackOnWhite(screen);
}

bool IsAcceptedCount(float value) {
  return value >= 0 && value <= 99 && value == std::floor(value) && RoundToWhole(value) % 3 == 0;
}

bool IsAcceptedMaximum(float value, float low, float high) {
  return value >= low && value <= high && value == std::floor(value);
}

float ReadProblemCount(Context& ctx, int row) {
  return ReadEntryField(ctx, row, [](float v) { return v == 0 || IsAcceptedCount(v); });
}

bool ReadParameters(Context& ctx, const WorksheetKind& kind, Job& job) {
  const Texts texts{kind.Labels(job.operation).sample_symbol, kind.Texts().sample_rule};
  const ParameterForm form = kind.Form(job.operation);
  if (const auto* digits = std::get_if<DigitsForm>(&form)) {
    ReadDigits(ctx, job, *digits, texts);
    return ReadCountBlock(ctx, job, digits->asks_places ? 10 : 9);
  }
  ReadMaxima(ctx, job, std::get<MaximaForm>(form), texts);
  return ReadCountBlock(ctx, job, 9);
}

}  // namespace drillsmith
