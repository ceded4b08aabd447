// SPDX-License-Identifier: MIT
// Line entry on the screen: a typed line, and a typed number that is asked
// for again until it is one.
#ifndef DRILLSMITH_RUNTIME_LINE_ENTRY_H_
#define DRILLSMITH_RUNTIME_LINE_ENTRY_H_

#include <string>

#include "runtime/keyboard.h"
#include "runtime/screen_model.h"

namespace drillsmith {

// Line entry at the cursor. Typed characters echo in the current colours,
// Backspace takes the last one back, Esc clears the entry, Enter ends it and
// moves the cursor to the start of the next line. The cursor shows while
// the entry is open.
std::string ReadLineText(ScreenModel& screen, Keyboard& keyboard);
// The number form: an empty entry gives 0; an entry that is not a number
// gets "Redo from start" on the next line and is read again below it.
float ReadLineNumber(ScreenModel& screen, Keyboard& keyboard);

}  // namespace drillsmith

#endif  // DRILLSMITH_RUNTIME_LINE_ENTRY_H_
