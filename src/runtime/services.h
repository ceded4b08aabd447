// SPDX-License-Identifier: MIT
// The services the program runs on: keyboard, clock, random source, printer,
// file reader.
//
// Each is a small interface so that tests can run the program on in-memory
// stand-ins (a scripted keyboard on a virtual clock, a printer that keeps
// its bytes). main() builds the real ones once and hands them down in the
// Context; nothing below main reads the time, draws random numbers, reads
// keys, opens a printer or reads a file on its own.
#ifndef DRILLSMITH_RUNTIME_SERVICES_H_
#define DRILLSMITH_RUNTIME_SERVICES_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/operation.h"
#include "runtime/pupil_sheet.h"
#include "runtime/sheet_value.h"

namespace drillsmith {

// Where key presses come from. Keys are bytes: a character key is its CP437
// code, a key without a character (arrow, function key) is 0 followed by its
// PC scan code.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits at most `seconds` (a negative value: without limit) for keys and
  // appends the bytes of keys pressed to `queue`. Returns as soon as a key
  // went down (true) or the time is over (false); with 0 it only collects
  // keys already pressed. Waiting must not use the processor. Throws
  // BreakRequested when the user breaks the run.
  virtual bool Wait(double seconds, std::deque<uint8_t>& queue) = 0;
};

// Time of day.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since midnight, with fractions (0 <= s < 86400).
  virtual double SecondsSinceMidnight() = 0;
};

// A pseudo-random source.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(uint32_t seed) = 0;
  // Uniform in [0, 1): a single-precision value that is never 1.0.
  virtual float Fraction() = 0;
};

// The streams a sheet was made with, for whoever checks what a destination
// received against them (the sheet journal): the sheet's printer stream as
// its job prints it, and its answer key's stream as a job of that one key
// prints it.
struct MadeStreams {
  std::string sheet;
  std::string key;
  // The sheet's own bytes are its first `pages`: its pages, up to where the
  // job tells the printer the sheet is complete. What follows goes out
  // after the key has been shown (a page eject, an ESC ":" line).
  size_t pages = 0;
};

// What one worksheet job prints, told to the printer before its first byte.
struct PrintJob {
  int sheet_number = 0;     // 0 to 999
  SheetSpec spec;           // the sheet (for a job of keys: the first key's sheet)
  std::string sheet_title;  // e.g. "ARITHMETIC - WHOLE NUMBER ADDITION"
  std::string description;  // e.g. "whole-number addition"
  // A job of answer keys, not a worksheet: the keys of these sheets, in
  // order (sheet_number is the first of them).
  bool answer_keys = false;
  std::vector<int> key_sheet_numbers;
  // A job of keys: the number of its set's first sheet, after whose file
  // its own is named; unset for keys without their set (a reprint's).
  std::optional<int> set_first_sheet;
  // The class the sheet is made for, named in the titles; "" for none.
  std::string class_name;
  // Given by whoever tells the job to the printer, to find the job again in
  // what the destination reports about it; 0 when nobody asks.
  uint64_t serial = 0;
  // A sheet in the pupil layout: its pages are set from this, and the bytes
  // the job sends are its PDF alone. Null for the classic layout.
  std::shared_ptr<const PupilSheet> pupil;
  // A job of answer keys in the pupil layout: the sheets whose keys it
  // holds, in order.
  std::vector<std::shared_ptr<const PupilSheet>> pupil_keys;

  bool IsPupil() const { return pupil != nullptr || !pupil_keys.empty(); }
};

// The printer takes the byte stream of the worksheet.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // A worksheet job starts: every Write until EndJob belongs to it.
  virtual void BeginJob(const PrintJob& job) { (void)job; }
  // The same for a worksheet made by the program, with the streams it was
  // made with (`made`, never null) for whoever checks what goes through;
  // the destinations are told of the job alone. A device that passes jobs
  // on passes this on too.
  virtual void BeginSheet(const PrintJob& job, const std::shared_ptr<const MadeStreams>& made) {
    (void)made;
    BeginJob(job);
  }
  // Sends bytes (CP437 text and control codes) and returns once the printer
  // has taken them. A printer that cannot take them throws a RunFault named
  // "Device timeout", "Device fault" or "Out of paper".
  virtual void Write(std::string_view bytes) = 0;
  // Every page of the job's worksheet has been sent; what may follow in the
  // job (the answer key, closing control lines) does not make the sheet
  // unfinished when the run ends before it.
  virtual void SheetComplete() {}
  // The job's last byte has been sent. Not called when the run ends in the
  // middle of a job; a destination then finishes what it has on its own.
  virtual void EndJob() {}
  // What sets pupil pages for this destination, or null when it takes only
  // the classic byte stream (a text file, a device). A device that passes
  // jobs on passes this on too.
  virtual PupilTypesetter* Typesetter() { return nullptr; }
};

// Reads the small text files the program starts from (the site file, the
// settings file), by name relative to the directory the program runs in.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // The file's bytes, or nullopt when there is no such file. Returns at
  // once whatever the name stands for. A file that cannot be read (not a
  // regular file, too large, no permission, a read error) throws a RunFault
  // naming it as Where does.
  virtual std::optional<std::string> Read(const std::string& name) = 0;
  // How fault reports name the file: «CDE.DAT in directory /home/ann».
  virtual std::string Where(const std::string& name) = 0;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_SERVICES_H_
