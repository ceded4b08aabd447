// SPDX-License-Identifier: MIT
// The context handed down from main: the services and the program-wide
// values that every screen and job shares.
#ifndef DRILLSMITH_RUNTIME_CONTEXT_H_
#define DRILLSMITH_RUNTIME_CONTEXT_H_

#include <cstdint>
#include <string>

#include "runtime/keyboard.h"
#include "runtime/printer.h"
#include "runtime/screen_model.h"
#include "runtime/services.h"
#include "runtime/settings.h"

namespace drillsmith {

// Values shared by the whole run: the key that leaves a prompt and the site
// banner over every screen and sheet.
struct ProgramState {
  std::string esc_key;
  std::string site_banner;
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

#endif  // DRILLSMITH_RUNTIME_CONTEXT_H_
