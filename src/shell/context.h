// The context handed down from main: the services and the program-wide
// values that every screen and job shares.
#ifndef DRILLSMITH_SHELL_CONTEXT_H_
#define DRILLSMITH_SHELL_CONTEXT_H_

#include <array>
#include <cstdint>
#include <string>

#include "shell/keyboard.h"
#include "shell/printer.h"
#include "shell/screen_model.h"
#include "shell/services.h"
#include "shell/settings.h"

namespace drillsmith {

inline constexpr int kPoolSize = 101;  // indices 0 to 100; index 0 is never read
using OperandPool = std::array<float, kPoolSize>;

// Operation codes of a worksheet job.
inline constexpr int16_t kAdd = 1;
inline constexpr int16_t kSubtract = 2;
inline constexpr int16_t kMultiply = 3;
inline constexpr int16_t kDivide = 4;
inline constexpr int16_t kMenu = 5;

// Values shared by the whole run. Jobs write Operation, SampleRule and the
// pools; the next job overwrites them before use.
struct ProgramState {
  int16_t operation = 0;
  std::string esc_key;
  std::string site_banner;
  std::string sample_rule;
  OperandPool first_pool{};
  OperandPool second_pool{};
};

struct Context {
  ScreenModel& screen;
  Keyboard& keyboard;
  Printer& printer;
  Clock& clock;
  RandomSource& random;
  const Settings& settings;
  FileReader& files;
  ProgramState state;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_SHELL_CONTEXT_H_
