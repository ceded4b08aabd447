// SPDX-License-Identifier: MIT
// The type-ahead key queue and the ways the program reads it.
//
// Keys are queued as they are pressed and read one byte at a time, so a key
// pressed during a pause or while a job is busy is read later by whoever
// reads the keyboard next.
#ifndef DRILLSMITH_RUNTIME_KEYBOARD_H_
#define DRILLSMITH_RUNTIME_KEYBOARD_H_

#include <cstdint>
#include <deque>
#include <string>

#include "runtime/services.h"

namespace drillsmith {

class Keyboard {
 public:
  explicit Keyboard(KeySource& source) : source_(source) {}

  // The oldest queued key, or "" when none is queued: a one-character text,
  // or for a key without a character its two bytes (0 and the scan code).
  // Never waits.
  std::string PollKey();

  // Waits for a key and returns its first byte as a one-character text,
  // without echo; the scan code of a key without a character is read by
  // the next call.
  std::string WaitKey();

  // Waits until at least one key is queued, without taking it. Loops that
  // poll the keyboard call this first, so that they sleep instead of
  // spinning while nobody types; a poll that finds nothing changes nothing.
  void WaitUntilQueued();

  // Waits `seconds`, or less if a key goes down meanwhile. The key stays
  // queued. Keys queued before the pause do not end it.
  void PauseOrKey(int seconds);

  // Queues the keys pressed so far, without waiting. Code that waits on
  // something else (a printer that takes nothing) calls this between short
  // waits, so that the break key and stop signals end the run as they do
  // anywhere else (the key source throws BreakRequested).
  void Collect() { source_.Wait(0, queue_); }

  bool HasQueued() const { return !queue_.empty(); }

 private:
  KeySource& source_;
  std::deque<uint8_t> queue_;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_KEYBOARD_H_
