// The context handed down from main: the services and the program-wide
// values that every screen and job shares.
#ifndef DRILLSMITH_SHELL_CONTEXT_H_
#define DRILLSMITH_SHELL_CONTEXT_H_

#include <cstdint>
#include <string>

#include "shell/keyboard.h"
#include "shell/printer.h"
#include "shell/screen_model.h"
#include "shell/services.h"
#include "shell/settings.h"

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

#endif  // DRILLSMITH_SHELL_CONTEXT_H_
