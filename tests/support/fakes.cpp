// SPDX-License-Identifier: MIT
#include "support/fakes.h"

#include <algorithm>
#include <cmath>

#include "runtime/fault.h"
#include "app/main_flow.h"

namespace drillsmith::testing {

// Lets a program run with no real time, keys, paper or chance. Time moves when the keyboard's Wait
// calls Advance: it works out when the next scripted event is due, jumps the clock there and
// queues the bytes. Due times are counted in elapsed seconds, which do not wrap at midnight. The
// watcher stands in front of that keyboard and saves the screen before passing a pause on. The
// printer, random source and file reader answer from memory and record what they were asked.
void VirtualClock::Advance(double seconds) {
  if (seconds <= 0) return;
  // Whole days drop out: 86399.5 + 1 gives 0.5.
  now_ = std::fmod(now_ + seconds, 86400.0);
  elapsed_ += seconds;
}

ScriptedKeyboard& ScriptedKeyboard::Type(std::string keys, double delay) {
  script_.push_back({std::move(keys), delay, true});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::PressAfter(double delay, std::string keys) {
  script_.push_back({std::move(keys), delay, false});
  return *this;
}

// The script must not be empty. The event leaves it before its bytes are queued, so a break uses
// up the whole event; the bytes before the break are already in the queue.
void ScriptedKeyboard::Deliver(std::deque<uint8_t>& queue) {
  Event event = std::move(script_.front());
  script_.pop_front();
  // A timed key went down when it was due, even if the program was busy
  // then and collects it only now; the next timed key counts from there.
  last_press_ = event.on_demand ? clock_.Elapsed() : last_press_ + event.delay;
  for (char c : event.keys) {
    if (c == '\x03') throw BreakRequested();
    queue.push_back(static_cast<uint8_t>(c));
  }
}

// Negative `seconds` waits without limit, zero only polls and a positive value is a pause. True
// means an event went down during this wait.
bool ScriptedKeyboard::Wait(double seconds, std::deque<uint8_t>& queue) {
  // Timed keys that went down while the program was busy are already in
  // the type-ahead queue; they do not count as pressed during this wait.
  while (!script_.empty() && !script_.front().on_demand &&
         last_press_ + script_.front().delay <= clock_.Elapsed()) {
    Deliver(queue);
  }
  // A poll leaves the clock alone and the typed events in the script.
  if (seconds == 0) return false;
  if (script_.empty()) {
    // Nothing could ever end this wait, so the run is stopped by an exception.
    if (seconds < 0) throw ScriptExhausted();
    clock_.Advance(seconds);
    return false;
  }
  const Event& next = script_.front();
  double due;
  if (next.on_demand) {
    if (seconds > 0) {  // a pause: typed keys wait for a reader
      clock_.Advance(seconds);
      return false;
    }
    due = clock_.Elapsed() + next.delay;
  } else {
    due = last_press_ + next.delay;
  }
  // A key due exactly when the pause ends still counts: due in 2 seconds, it ends a 2 second pause
  // with true.
  if (seconds > 0 && due > clock_.Elapsed() + seconds) {
    clock_.Advance(seconds);
    return false;
  }
  clock_.Advance(due - clock_.Elapsed());
  Deliver(queue);
  return true;
}

void MemoryPrinter::Write(std::string_view bytes) {
  // The limit counts from the printer's first write, not from the call that set it. A refused
  // write is neither kept nor counted, so the next one fails too.
  if (fail_after_ && writes_ >= *fail_after_) throw RunFault(fault_name_, "the test printer");
  bytes_.append(bytes);
  ++writes_;
}

void MemoryPrinter::EndJob() {
  if (jobs_.empty() || jobs_.back().end) throw std::logic_error("EndJob without BeginJob");
  jobs_.back().end = bytes_.size();
}

void MemoryPrinter::FailAfterWrites(int writes, std::string fault_name) {
  fail_after_ = writes;
  fault_name_ = std::move(fault_name);
}

void ScriptedRandom::Seed(uint32_t seed) {
  // Seeding leaves fed values in place; they are still given first.
  seeds_.push_back(seed);
  fallback_.Seed(seed);
}

float ScriptedRandom::Fraction() {
  if (!fed_.empty()) {
    const float value = fed_.front();
    fed_.pop_front();
    return value;
  }
  return fallback_.Fraction();
}

void ScriptedRandom::Feed(std::vector<float> values) {
  for (float v : values) fed_.push_back(v);
}

bool PauseWatcher::Wait(double seconds, std::deque<uint8_t>& queue) {
  // Saved before the wait, because keys may change the screen afterwards. The length is the one
  // asked for, even if a key cuts the pause short.
  if (seconds > 0) pauses.push_back({seconds, screen_});
  return inner_.Wait(seconds, queue);
}

std::vector<std::string> PauseWatcher::Pause::Rows() const {
  std::vector<std::string> rows;
  for (int r = 1; r <= ScreenModel::kRows; ++r) rows.push_back(screen.RowText(r));
  return rows;
}

std::vector<double> PauseWatcher::Lengths() const {
  std::vector<double> lengths;
  for (const Pause& p : pauses) lengths.push_back(p.seconds);
  return lengths;
}

// `ctx` is declared last, so the members it is built from exist by now.
TestRig::TestRig() { InitProgramState(ctx.state); }

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  // `<=` lets a trailing space yield a last empty word: "a " gives "a" and "".
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find(' ', start), text.size());
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::vector<std::string> PrintedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  // Bytes after the last CR LF form a line of their own; with none left, no empty line is added.
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

void MemoryFileReader::Put(const std::string& name, std::string bytes) {
  files_[name] = Entry{std::move(bytes), std::nullopt};
}

void MemoryFileReader::Refuse(const std::string& name, std::string fault_name,
                              std::string problem) {
  files_[name] = Entry{"", std::make_pair(std::move(fault_name), std::move(problem))};
}

std::optional<std::string> MemoryFileReader::Read(const std::string& name) {
  // Noted before the lookup, so missing and refused names are recorded too.
  reads_.push_back(name);
  const auto it = files_.find(name);
  if (it == files_.end()) return std::nullopt;
  if (it->second.refusal) {
    throw RunFault(it->second.refusal->first, Where(name) + " " + it->second.refusal->second);
  }
  return it->second.bytes;
}

std::string MemoryFileReader::Where(const std::string& name) {
  return name + " in directory " + directory_;
}

}  // namespace drillsmith::testing
