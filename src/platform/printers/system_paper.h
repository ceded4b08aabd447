// SPDX-License-Identifier: MIT
// The paper the system is set up for, for PDFs whose settings name none.
//
// The system's paper is the PAPERSIZE variable (as libpaper reads it),
// else the first word of the system's paper file (the file PAPERCONF
// names, /etc/papersize by default; "#" starts a comment), else libpaper's
// default. Drillsmith lays its pages out on letter or A4 only: A4 when the
// system's paper is A4, letter when it is letter, when the system names no
// paper, and when it names any other paper (legal, A5, ...).
//
// The paper file is judged before a byte of it is read, as the site file
// is: it must be a regular file of at most 64 KiB, opened without waiting
// (a named pipe with no writer, or a device such as /dev/zero, would hang
// the run or feed it forever). A file that fails (or that exists but
// cannot be read) gives letter, and the run is told why in one line on
// standard error. A missing file is no fault: the system names no paper.
#ifndef DRILLSMITH_PLATFORM_PRINTERS_SYSTEM_PAPER_H_
#define DRILLSMITH_PLATFORM_PRINTERS_SYSTEM_PAPER_H_

#include <string>
#include <string_view>

#include "runtime/settings.h"

namespace drillsmith {

// The largest paper file read; a real one is a word and perhaps a comment.
constexpr size_t kMaxPaperFileBytes = 64 * 1024;

// The system's paper and, when its paper file could not be used, why (""
// when it could, or was not needed).
struct SystemPaperReading {
  PaperSize paper = PaperSize::kLetter;
  std::string problem;
};

// The system's paper with `paper_file` as the system's paper file; the
// PAPERSIZE variable still comes first.
SystemPaperReading ReadSystemPaper(const std::string& paper_file);

// The system's paper file: PAPERCONF when it is set, else /etc/papersize.
std::string SystemPaperFile();

// The system's paper, looked up anew on each call (ReadSystemPaper of
// SystemPaperFile); a problem is written to standard error as a line of
// its own.
PaperSize SystemPaper();

// The paper a system paper name stands for ("a4", "A4", "letter"); letter
// for any other name and for none.
PaperSize PaperOfName(std::string_view name);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_SYSTEM_PAPER_H_
