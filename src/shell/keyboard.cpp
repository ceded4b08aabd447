/*
 * Turns the source's key queue into single-key reads. Only PollKey takes a key off, so one that
 * cuts PauseOrKey short stays queued for the next read.
 */
#include "shell/keyboard.h"

namespace drillsmith {

std::string Keyboard::PollKey() {
  source_.Wait(0, queue_);
  if (queue_.empty()) return "";
  std::string key(1, static_cast<char>(queue_.front()));
  queue_.pop_front();
  return key;
}

std::string Keyboard::WaitKey() {
  WaitUntilQueued();
  return PollKey();
}

void Keyboard::WaitUntilQueued() {
  source_.Wait(0, queue_);
  while (queue_.empty()) source_.Wait(-1, queue_);
}

void Keyboard::PauseOrKey(int seconds) {
  if (seconds <= 0) return;
  source_.Wait(seconds, queue_);
}

}  // namespace drillsmith
