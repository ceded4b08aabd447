// SPDX-License-Identifier: MIT
// The real terminal: shows the screen model and reads the keyboard.
//
// The terminal holds no program logic. Before every wait it presents the
// model (the cells, the cursor, the border colour around the 80x25 screen)
// if the model changed since the last frame, and while waiting it turns the
// keys the terminal reports into PC keyboard bytes for the key queue. The
// break key (Ctrl+C) and the signals that ask the program to stop end the
// run with BreakRequested.
//
// The suspend key (Ctrl+Z) gives the terminal back as at the end of the
// run, stops the program's process group as Ctrl+Z on a cooked terminal
// would, and once the shell continues it (fg) takes the terminal again and
// draws the screen anew from the model. It is acted on by the wait that
// reads it, unless a SuspensionHold defers it to the first wait after the
// hold; SIGTSTP sent from outside (kill -TSTP) is the same request, acted
// on at the next wait in the same way. When SIGTSTP was ignored at the
// start (no shell could continue the program) Ctrl+Z does nothing.
//
// Only one Terminal exists at a time: it takes over standard input and
// output from construction until Restore() or destruction, and the terminal
// is put back on every way out (normal return, exception, exit(), a crash).
#ifndef DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_H_
#define DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_H_

#include <cstdint>
#include <deque>
#include <memory>

#include "runtime/screen_model.h"
#include "runtime/services.h"

namespace drillsmith {

class Terminal : public KeySource {
 public:
  // Takes over the terminal on standard input and output and mirrors
  // `screen` there. Throws std::runtime_error when the terminal cannot be
  // used, before anything is written to it: TERM not set, a type without
  // a terminfo entry or without cursor addressing (the message says which),
  // or another Terminal is active.
  explicit Terminal(const ScreenModel& screen);
  ~Terminal() override;

  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // KeySource. Presents the model first when it changed, then queues the
  // keys typed since the last wait (they do not count as pressed during a
  // timed wait) and waits for a new key without using the processor. A
  // wait without limit (seconds < 0) also ends when it has queued a key
  // typed since the last wait. Wait(0) only queues the keys already typed
  // and returns false.
  bool Wait(double seconds, std::deque<uint8_t>& queue) override;

  // Shows the model now if it changed since the last frame.
  void Present();

  // Puts the terminal back as it was before: screen modes left, colours
  // reset, cursor shown. Later calls do nothing.
  void Restore();

  // While one exists, a Ctrl+Z read from the keyboard does not stop the
  // program: it is acted on by the first wait after the last hold has
  // gone. The printer's calls are made under one, so that the program is
  // never stopped in the middle of a printer write (the keyboard is read
  // there while a printer takes nothing). Holds nest.
  class SuspensionHold {
   public:
    explicit SuspensionHold(Terminal& terminal);
    ~SuspensionHold();
    SuspensionHold(const SuspensionHold&) = delete;
    SuspensionHold& operator=(const SuspensionHold&) = delete;

   private:
    Terminal& terminal_;
  };

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_H_
