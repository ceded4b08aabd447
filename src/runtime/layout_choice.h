// SPDX-License-Identifier: MIT
// The layouts a sheet's pages can have: the line printer's (classic), and
// the pupil layout with its options.
#ifndef DRILLSMITH_RUNTIME_LAYOUT_CHOICE_H_
#define DRILLSMITH_RUNTIME_LAYOUT_CHOICE_H_

namespace drillsmith {

// Which layout a sheet's pages have.
enum class SheetLayout { kClassic, kPupil };

// How the teacher asked for the pupil pages.
struct PupilOptions {
  bool large = false;          // type for young pupils, fewer problems to a page
  int per_page = 0;            // at most this many problems to a page; 0: as many as fit
  bool mixed_numbers = false;  // fraction answers above 1 as mixed numbers (2 1/3)

  bool operator==(const PupilOptions&) const = default;
};

// The layout a sheet is printed in, and its options (pupil only).
struct LayoutChoice {
  SheetLayout layout = SheetLayout::kClassic;
  PupilOptions pupil;

  bool IsPupil() const { return layout == SheetLayout::kPupil; }
  bool operator==(const LayoutChoice&) const = default;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_LAYOUT_CHOICE_H_
