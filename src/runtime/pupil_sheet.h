// SPDX-License-Identifier: MIT
// A sheet as the pupil layout prints it: the made sheet's problems as
// data, with what heads and ends its pages, and the typesetter that turns
// it into a PDF.
//
// The pupil layout is a second layout of the same made sheet: the same
// problems in the same order, the same sheet number and answers; only the
// typesetting differs. Its pages are set by the destinations that make
// PDFs (a file, the print queue); a byte-stream destination (text, device)
// has no typesetter and cannot print it.
#ifndef DRILLSMITH_RUNTIME_PUPIL_SHEET_H_
#define DRILLSMITH_RUNTIME_PUPIL_SHEET_H_

#include <memory>
#include <string>
#include <vector>

#include "runtime/layout_choice.h"
#include "runtime/problem_data.h"
#include "runtime/settings.h"
#include "runtime/sheet_value.h"

namespace drillsmith {

// One sheet for the pupil layout.
struct PupilSheet {
  SheetSpec spec;
  int sheet_number = 0;
  std::string banner;     // the school's banner (the site file's), as the classic page has it
  std::string title;      // e.g. "ARITHMETIC - WHOLE NUMBER ADDITION"
  std::string key_title;  // e.g. "ANSWER KEY - WHOLE NUMBER ADDITION"
  SheetProblems problems;
  PupilOptions options;
  PaperSize paper = PaperSize::kLetter;
  // The command that makes this sheet again, for the footer of its pages.
  std::string recipe;
  // The class it was made for, named in its PDF's title; "" for none.
  std::string class_name;
};

// Sets pupil pages as PDF. The same sheets give the same bytes: nothing
// that changes from run to run (a date) goes into the file.
class PupilTypesetter {
 public:
  virtual ~PupilTypesetter() = default;
  // The paper its pages are laid out on (the destination's).
  virtual PaperSize Paper() const = 0;
  // The PDF of one sheet's pages (with `blank_pad`, padded with an empty
  // page to an even count). Throws std::runtime_error when it cannot (its
  // font is not installed), saying why.
  virtual std::string SheetPdf(const PupilSheet& sheet, bool blank_pad = false) = 0;
  // The PDF of the answer keys of `sheets`, in the order given, as many to
  // a page as fit.
  virtual std::string KeysPdf(const std::vector<std::shared_ptr<const PupilSheet>>& sheets,
                              bool blank_pad = false) = 0;
  // The PDF of several sheets one after the other, each from a page of its
  // own (copies of a set in one file).
  virtual std::string SheetsPdf(const std::vector<std::shared_ptr<const PupilSheet>>& sheets,
                                bool blank_pad = false) = 0;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_PUPIL_SHEET_H_
