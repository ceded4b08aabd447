// SPDX-License-Identifier: MIT
// A run without a terminal: the context make and reprint print in.
//
// The sheets are made and printed by the same job steps as on the screen;
// the screen is a scratch one nobody looks at, keys never come, the pauses
// end at once, and a stop asked for from outside (a signal) ends the run at
// the next pause, as the break key ends one on the screen.
#ifndef DRILLSMITH_APP_OFFSCREEN_H_
#define DRILLSMITH_APP_OFFSCREEN_H_

#include <deque>
#include <functional>

#include "runtime/context.h"
#include "runtime/keyboard.h"
#include "runtime/printer.h"
#include "runtime/random.h"
#include "runtime/screen_model.h"
#include "runtime/services.h"
#include "runtime/settings.h"

namespace drillsmith {

// A printer that takes everything and keeps nothing; with a typesetter, it
// lets pupil sheets be made (for their bytes) as well.
class DiscardingPrinter : public PrinterDevice {
 public:
  explicit DiscardingPrinter(PupilTypesetter* typesetter = nullptr) : typesetter_(typesetter) {}
  void Write(std::string_view) override {}
  PupilTypesetter* Typesetter() override { return typesetter_; }

 private:
  PupilTypesetter* typesetter_;
};

class Offscreen {
 public:
  // Prints on `printer`; `stopped`, when given, says whether a stop signal
  // came. The program-wide values start as the main flow sets them, with
  // no site banner yet.
  Offscreen(const Settings& settings, FileReader& files, PrinterDevice& printer,
            std::function<bool()> stopped = {});
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  Context& ctx() { return ctx_; }
  // Reads the site file's banner through the context's files (a RunFault
  // when the site file is missing or bad).
  void ReadSiteBanner();

 private:
  class NoKeys : public KeySource {
   public:
    explicit NoKeys(std::function<bool()> stopped) : stopped_(std::move(stopped)) {}
    bool Wait(double seconds, std::deque<uint8_t>& queue) override;

   private:
    std::function<bool()> stopped_;
  };
  // Nothing made off the screen reads the time; it stands at midnight.
  class StillClock : public Clock {
   public:
    double SecondsSinceMidnight() override { return 0; }
  };

  ScreenModel screen_;
  NoKeys keys_;
  Keyboard keyboard_;
  Printer printer_;
  StillClock clock_;
  SeededRandom random_;
  Context ctx_;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_APP_OFFSCREEN_H_
