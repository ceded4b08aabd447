// SPDX-License-Identifier: MIT
#include "runtime/line_entry.h"

#include <cstdint>

#include "runtime/number_text.h"
#include "runtime/screen_routines.h"

namespace drillsmith {

std::string ReadLineText(ScreenModel& screen, Keyboard& keyboard) {
  const bool was_visible = screen.CursorVisible();
  screen.SetCursorVisible(true);
  std::string entry;
  for (;;) {
    const auto key = static_cast<uint8_t>(keyboard.WaitKey()[0]);
    if (key == '\r' || key == '\n') break;
    if (key == 0) {
      keyboard.PollKey();  // the scan code of a key without a character
    } else if (key == 8) {
      if (!entry.empty()) {
        entry.pop_back();
        screen.EraseBack();
      }
    } else if (key == 27) {
      for (; !entry.empty(); entry.pop_back()) screen.EraseBack();
    } else if (key >= 32 && screen.Column() <= ScreenModel::kColumns) {
      // The entry stays on its row: keys past the last column are ignored.
      entry += static_cast<char>(key);
      screen.Put(key);
    }
  }
  screen.EndLine();
  screen.SetCursorVisible(was_visible);
  return entry;
}

float ReadLineNumber(ScreenModel& screen, Keyboard& keyboard) {
  for (;;) {
    float value = 0;
    if (ParseNumberEntry(ReadLineText(screen, keyboard), &value)) return value;
    ScreenPrint(screen, {"Redo from start"}, kEndLine);
  }
}

}  // namespace drillsmith
