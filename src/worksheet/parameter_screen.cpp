#include "worksheet/parameter_screen.h"

#include <cmath>

#include "shell/routines.h"

namespace drillsmith {
namespace {

// A key read until its digit value lies in [low, high].
int16_t ReadDigitKey(Context& ctx, int low, int high) {
  for (;;) {
    const int value = RoundToWhole(TextValue(ctx.keyboard.WaitKey()));
    if (value >= low && value <= high) return static_cast<int16_t>(value);
  }
}

// A sample with exactly `digits` digits, its last digit in column 67. Like
// the longer samples, a one-digit sample is never 0.
void PrintSample(Context& ctx, int row, int digits) {
  const double limit = std::pow(10.0, digits);
  std::string sample;
  do {
    sample = NumberText(static_cast<float>(RandomBelow(ctx, limit)));
  } while (static_cast<int>(sample.size()) != digits + 1 || sample == " 0");
  ctx.screen.MoveCursor(row, 67 - digits);
  ScreenPrint(ctx.screen, {sample}, kEndLine);
}

// The digit count taken for `row` in yellow on red at column 45, and a
// sample number of that many digits in the box.
void ShowDigitChoice(Context& ctx, int row, int digits) {
  ScreenModel& screen = ctx.screen;
  screen.MoveCursor(row, 45);
  ColorYellowOnRed(screen);
  ScreenPrint(screen, {Number(digits)}, kKeepLine);
  screen.MoveCursor(row, 55);
  BoxBlank(screen);
  PrintSample(ctx, row, digits);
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

float ReadProblemCount(Context& ctx, int row) {
  ScreenModel& screen = ctx.screen;
  for (;;) {
    screen.MoveCursor(row, 44);
    ColorYellowOnRed(screen);
    ScreenPrint(screen, {"    "}, kEndLine);
    screen.MoveCursor(row, 45);
    const float value = ReadLineNumber(screen, ctx.keyboard);
    if (value == 0) return 0;
    if (IsAcceptedCount(value)) return value;
  }
}

bool ReadDigitParameters(Context& ctx, Job& job, int min_first_digits) {
  ScreenModel& screen = ctx.screen;
  screen.MoveCursor(5, 5);
  ScreenPrint(screen, {"Digits of the first number: (" + std::to_string(min_first_digits) + " - 4) "},
              kEndLine);
  job.first_digits = ReadDigitKey(ctx, min_first_digits, 4);
  SeedFromClock(ctx);

  ColorYellowOnBlue(screen);
  screen.MoveCursor(4, 4);
  UpperHalfBar(screen, 47);
  screen.MoveCursor(4, 55);
  ColorBlackOnWhite(screen);
  ScreenPrint(screen, {std::string(20, ' ')}, kEndLine);
  ColorWhiteOnBlue(screen);

  ShowDigitChoice(ctx, 5, job.first_digits);

  ColorWhiteOnBlue(screen);
  screen.MoveCursor(6, 55);
  BoxBlank(screen);
  screen.MoveCursor(6, 60);
  ScreenPrint(screen, {job.sample_symbol}, kEndLine);
  ColorWhiteOnBlue(screen);

  screen.MoveCursor(7, 5);
  ScreenPrint(screen,
              {"Digits of the second number: (1 - " + NumberText(job.first_digits).substr(1) + ")"},
              kEndLine);
  job.second_digits = ReadDigitKey(ctx, 1, job.first_digits);

  ShowDigitChoice(ctx, 7, job.second_digits);

  screen.MoveCursor(8, 55);
  ColorBlackOnWhite(screen);
  ScreenPrint(screen, {ctx.state.sample_rule}, kKeepLine);
  screen.SetColors(0, 0);
  ScreenPrint(screen, {" "}, kEndLine);
  ColorBlackOnWhite(screen);
  screen.MoveCursor(9, 55);
  BoxBlank(screen);

  ColorYellowOnBlue(screen);
  screen.MoveCursor(8, 4);
  LowerHalfBar(screen, 47);
  ColorWhiteOnBlue(screen);

  const struct {
    int row, column;
    const char* text;
  } kCountTexts[] = {
      {9, 5, "Problems you want?"},
      {10, 8, "(Multiples of 3 up to 99)"},
      {11, 14, "12 per page"},
      {12, 14, "0 TO EXIT"},
      {13, 14, "DEMO PRINTS ANSWERS TO SCREEN"},
  };
  for (const auto& t : kCountTexts) {
    screen.MoveCursor(t.row, t.column);
    ScreenPrint(screen, {t.text}, kEndLine);
  }

  job.problem_count = ReadProblemCount(ctx, 10);
  if (job.problem_count == 0) return false;

  screen.MoveCursor(10, 55);
  BoxBlank(screen);
  screen.MoveCursor(10, 60);
  ScreenPrint(screen, {" (1 - ", Number(job.problem_count), ")"}, kEndLine);

  ColorYellowOnBlue(screen);
  screen.MoveCursor(11, 4);
  LowerHalfBar(screen, 47);
  screen.MoveCursor(11, 55);
  BoxBlank(screen);
  screen.MoveCursor(12, 56);
  screen.SetColors(0, 1);
  UpperHalfBar(screen, 20);
  ColorWhiteOnBlue(screen);
  return true;
}

}  // namespace drillsmith
