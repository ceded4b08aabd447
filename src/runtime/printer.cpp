// SPDX-License-Identifier: MIT
#include "runtime/printer.h"

namespace drillsmith {

void Printer::Put(uint8_t code) {
  // A full line wraps: the printer gets a line end before the next character.
  if (column_ > kLineWidth) EndLine();
  line_ += static_cast<char>(code);
  ++column_;
}

void Printer::EndLine() {
  line_ += "\r\n";
  column_ = 1;
  std::string line;
  line.swap(line_);
  device_.Write(line);
}

}  // namespace drillsmith
