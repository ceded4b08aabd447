// SPDX-License-Identifier: MIT
// In-memory services for tests: a virtual clock that jumps while the program
// waits, a keyboard fed by a script of timed key presses, a watcher that
// keeps every pause with the screen it showed, a printer that keeps its
// bytes (and can be told to fail), a random source that can be fed exact
// values, and a rig that wires them into a Context.
#ifndef DRILLSMITH_TESTS_SUPPORT_FAKES_H_
#define DRILLSMITH_TESTS_SUPPORT_FAKES_H_

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/context.h"
#include "runtime/random.h"
#include "runtime/screen_model.h"
#include "runtime/services.h"

namespace drillsmith::testing {

// Seconds since midnight that move only when the program waits.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double start = 8 * 3600.0) : now_(start) {}
  double SecondsSinceMidnight() override { return now_; }
  // Moves time on, wrapping at midnight. `Elapsed` keeps the total.
  void Advance(double seconds);
  double Elapsed() const { return elapsed_; }

 private:
  double now_;
  double elapsed_ = 0;
};

// Thrown when the program waits for a key that the script never sends.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("the key script is used up while the program waits") {}
};

// A keyboard that plays a script on the virtual clock.
//  - Type(keys): the keys go down together when the program next waits for
//    a key without a time limit (WaitKey, line entry, a polling loop),
//    `delay` seconds after it starts waiting. Pauses do not receive them.
//  - PressAfter(delay, keys): the keys go down `delay` seconds after the
//    previous scripted key went down, whatever the program is doing (during
//    a pause they cut it short).
// Byte 3 (Ctrl+C) breaks the run, as it does in the terminal.
class ScriptedKeyboard : public KeySource {
 public:
  explicit ScriptedKeyboard(VirtualClock& clock) : clock_(clock) {}

  ScriptedKeyboard& Type(std::string keys, double delay = 0);
  ScriptedKeyboard& PressAfter(double delay, std::string keys);

  bool Wait(double seconds, std::deque<uint8_t>& queue) override;

  size_t PendingEvents() const { return script_.size(); }

 private:
  struct Event {
    std::string keys;
    double delay;
    bool on_demand;
  };
  void Deliver(std::deque<uint8_t>& queue);

  VirtualClock& clock_;
  std::deque<Event> script_;
  double last_press_ = 0;  // clock Elapsed() when the previous key went down
};

// A printer that keeps every byte; it can fail after a number of writes.
// It records the jobs it is told of and where each began and ended.
class MemoryPrinter : public PrinterDevice {
 public:
  struct JobMark {
    PrintJob job;
    size_t begin = 0;               // byte offset of the job's first byte
    std::optional<size_t> end;      // and one past its last, once ended
    std::optional<size_t> complete;  // where the bytes stood when the sheet was complete
    std::shared_ptr<const MadeStreams> made;  // a sheet's streams as the program made them
  };

  void BeginJob(const PrintJob& job) override { jobs_.push_back({job, bytes_.size(), {}, {}, {}}); }
  void BeginSheet(const PrintJob& job, const std::shared_ptr<const MadeStreams>& made) override {
    jobs_.push_back({job, bytes_.size(), {}, {}, made});
  }
  void SheetComplete() override {
    if (!jobs_.empty()) jobs_.back().complete = bytes_.size();
  }
  void EndJob() override;
  const std::vector<JobMark>& jobs() const { return jobs_; }

  void Write(std::string_view bytes) override;
  void FailAfterWrites(int writes, std::string fault_name);

  const std::string& bytes() const { return bytes_; }
  int writes() const { return writes_; }

  // What sets pupil pages on this printer; none unless a test gives one.
  PupilTypesetter* typesetter = nullptr;
  PupilTypesetter* Typesetter() override { return typesetter; }

 private:
  std::string bytes_;
  std::vector<JobMark> jobs_;
  int writes_ = 0;
  std::optional<int> fail_after_;
  std::string fault_name_;
};

// Sets pupil "PDFs" as short texts naming what they hold, and keeps the
// sheets it was given.
class FakeTypesetter : public PupilTypesetter {
 public:
  explicit FakeTypesetter(PaperSize paper = PaperSize::kLetter) : paper_(paper) {}
  PaperSize Paper() const override { return paper_; }
  std::string SheetPdf(const PupilSheet& sheet, bool) override {
    sheets.push_back(sheet);
    return "%PDF pupil sheet " + std::to_string(sheet.sheet_number) + "\n";
  }
  std::string KeysPdf(const std::vector<std::shared_ptr<const PupilSheet>>& keys, bool) override {
    std::string pdf = "%PDF pupil keys";
    for (const auto& key : keys) pdf += " " + std::to_string(key->sheet_number);
    return pdf + "\n";
  }
  std::string SheetsPdf(const std::vector<std::shared_ptr<const PupilSheet>>& all, bool) override {
    std::string pdf;
    for (const auto& sheet : all) pdf += SheetPdf(*sheet, false);
    return pdf;
  }

  std::vector<PupilSheet> sheets;

 private:
  PaperSize paper_;
};

// Gives the fed values first, then the values of a seeded generator.
class ScriptedRandom : public RandomSource {
 public:
  void Seed(uint32_t seed) override;
  float Fraction() override;
  void Feed(std::vector<float> values);
  // How many fed values have not been taken yet.
  size_t fed_left() const { return fed_.size(); }

  const std::vector<uint32_t>& seeds() const { return seeds_; }

 private:
  std::deque<float> fed_;
  SeededRandom fallback_;
  std::vector<uint32_t> seeds_;
};

// Passes every wait through to the script and keeps, for every timed wait
// (a pause), its length and a copy of the screen as the pause began: a
// test reads what showed during a pause (the answer key during its 12
// seconds, before the last status line covers row 23) after the job has
// run to its end.
class PauseWatcher : public KeySource {
 public:
  PauseWatcher(KeySource& inner, const ScreenModel& screen) : inner_(inner), screen_(screen) {}

  bool Wait(double seconds, std::deque<uint8_t>& queue) override;

  struct Pause {
    double seconds;
    ScreenModel screen;
    // The screen's rows 1 to 25 as text, at indices 0 to 24.
    std::vector<std::string> Rows() const;
  };
  std::vector<Pause> pauses;

  // The length of each pause, in order.
  std::vector<double> Lengths() const;

 private:
  KeySource& inner_;
  const ScreenModel& screen_;
};

// Files held in memory by name, in a pretend directory that fault reports
// name. A file can be made unreadable: reading it then throws the fault
// given, as the real reader does for a named pipe or a file without
// permission. Every name read is recorded.
class MemoryFileReader : public FileReader {
 public:
  explicit MemoryFileReader(std::string directory = "/home/teacher")
      : directory_(std::move(directory)) {}

  void Put(const std::string& name, std::string bytes);
  // Reading `name` throws RunFault(fault_name, Where(name) + " " + problem).
  void Refuse(const std::string& name, std::string fault_name, std::string problem);

  std::optional<std::string> Read(const std::string& name) override;
  std::string Where(const std::string& name) override;

  const std::vector<std::string>& reads() const { return reads_; }

 private:
  struct Entry {
    std::string bytes;
    std::optional<std::pair<std::string, std::string>> refusal;  // fault name, problem
  };
  std::string directory_;
  std::map<std::string, Entry> files_;
  std::vector<std::string> reads_;
};

// All the fakes wired into a Context, with the program-wide values set.
// The keyboard reads the script through `watcher`, so every pause of a run
// on `ctx` is in `watcher.pauses`.
struct TestRig {
  TestRig();

  VirtualClock clock;
  ScriptedKeyboard keys{clock};
  MemoryPrinter printer_device;
  ScriptedRandom random;
  Settings settings;
  MemoryFileReader files;
  ScreenModel screen;
  PauseWatcher watcher{keys, screen};
  Keyboard keyboard{watcher};
  Printer printer{printer_device};
  Context ctx{screen, keyboard, printer, clock, random, settings, files, {}};
};

// The printed bytes as lines: each CR LF ends a line; control bytes are kept.
std::vector<std::string> PrintedLines(const std::string& bytes);

// A command line's words, split at each space: "" is one empty word.
std::vector<std::string> Words(const std::string& text);

}  // namespace drillsmith::testing

#endif  // DRILLSMITH_TESTS_SUPPORT_FAKES_H_
