#include "platform/printers/system_paper.h"

#include <paper.h>

#include <cstdlib>
#include <string>

namespace drillsmith {

PaperSize PaperOfName(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower == "a4" ? PaperSize::kA4 : PaperSize::kLetter;
}

PaperSize SystemPaper() {
  paperinit();
  char* name = systempapername();  // malloc'ed, or null when the system names none
  const PaperSize paper = name == nullptr ? PaperSize::kLetter : PaperOfName(name);
  std::free(name);
  paperdone();
  return paper;
}

}  // namespace drillsmith
