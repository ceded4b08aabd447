// The paper the system is set up for, for PDFs whose settings name none.
//
// libpaper says which paper the system uses (the PAPERSIZE variable, then
// /etc/papersize). Drillsmith lays its pages out on letter or A4 only: A4
// when the system's paper is A4, letter when it is letter, when the system
// names no paper, and when it names any other paper (legal, A5, ...).
#ifndef DRILLSMITH_PLATFORM_PRINTERS_SYSTEM_PAPER_H_
#define DRILLSMITH_PLATFORM_PRINTERS_SYSTEM_PAPER_H_

#include <string_view>

#include "runtime/settings.h"

namespace drillsmith {

// The system's paper, looked up anew on each call.
PaperSize SystemPaper();

// The paper a system paper name stands for ("a4", "A4", "letter"); letter
// for any other name and for none.
PaperSize PaperOfName(std::string_view name);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_PRINTERS_SYSTEM_PAPER_H_
