// SPDX-License-Identifier: MIT
#include "runtime/keyboard.h"

namespace drillsmith {

std::string Keyboard::PollKey() {
  source_.Wait(0, queue_);
  if (queue_.empty()) return "";
  // A key without a character is its two bytes together, so that its scan
  // code is never taken for a character of its own (Alt+D's 32 for Space).
  const size_t length = queue_.front() == 0 && queue_.size() >= 2 ? 2 : 1;
  std::string key(queue_.begin(), queue_.begin() + length);
  queue_.erase(queue_.begin(), queue_.begin() + length);
  return key;
}

std::string Keyboard::WaitKey() {
  WaitUntilQueued();
  std::string key(1, static_cast<char>(queue_.front()));
  queue_.pop_front();
  return key;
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
