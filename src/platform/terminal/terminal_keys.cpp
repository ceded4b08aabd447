// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_keys.h"

#include <cstdint>
#include <optional>

#include "runtime/cp437.h"

namespace drillsmith::terminal {
namespace {

// Turns typed characters, named keys and Alt characters into a KeyAction: bytes to queue, a break,
// suspend or resize request, or nothing. TranslateCharacter takes plain characters,
// TranslateNamedKey falls back on ScanCode, and TranslateAltCharacter works out scan codes from
// the rows of the keyboard. All three build their bytes through Queue, reached by way of Extended
// when the key has no character. KeypadSequences and FunctionKey are lookups for the caller.
// Nothing here keeps changing state, so the calls need no particular order.
constexpr char32_t kCtrlC = 3;
constexpr char32_t kCtrlZ = 26;

KeyAction Queue(std::string bytes) { return {KeyAction::kQueue, std::move(bytes)}; }

// A key without a character: 0, then the PC scan code.
KeyAction Extended(uint8_t scan_code) {
  // The count-and-character constructor matters: a string built from the literal "\0" would end at
  // the null and come out empty.
  std::string bytes(1, '\0');
  bytes += static_cast<char>(scan_code);
  return Queue(std::move(bytes));
}

// F11 and F12 do not continue the run of F1 to F10 (59 to 68), so the codes are listed, not
// computed. A key without an entry gives nullopt.
std::optional<uint8_t> ScanCode(NamedKey key) {
  switch (key) {
    case NamedKey::kBackTab:
      return 15;
    case NamedKey::kF1:
      return 59;
    case NamedKey::kF2:
      return 60;
    case NamedKey::kF3:
      return 61;
    case NamedKey::kF4:
      return 62;
    case NamedKey::kF5:
      return 63;
    case NamedKey::kF6:
      return 64;
    case NamedKey::kF7:
      return 65;
    case NamedKey::kF8:
      return 66;
    case NamedKey::kF9:
      return 67;
    case NamedKey::kF10:
      return 68;
    case NamedKey::kHome:
      return 71;
    case NamedKey::kUp:
      return 72;
    case NamedKey::kPageUp:
      return 73;
    case NamedKey::kLeft:
      return 75;
    case NamedKey::kKeypadCentre:
      return 76;
    case NamedKey::kRight:
      return 77;
    case NamedKey::kEnd:
      return 79;
    case NamedKey::kDown:
      return 80;
    case NamedKey::kPageDown:
      return 81;
    case NamedKey::kInsert:
      return 82;
    case NamedKey::kDelete:
      return 83;
    case NamedKey::kF11:
      return 133;
    case NamedKey::kF12:
      return 134;
    default:
      return std::nullopt;
  }
}

}  // namespace

KeyAction TranslateCharacter(char32_t ch) {
  switch (ch) {
    case kCtrlC:
      return {KeyAction::kBreak, ""};
    case kCtrlZ:
      return {KeyAction::kSuspend, ""};
    case U'\r':
    case U'\n':
      return Queue("\r");
    case 8:
    case 127:
      return Queue("\b");
    default:
      break;
  }
  // Ctrl+Space (0) would read as the start of a two-byte key.
  if (ch == 0) return {};
  // A character outside CP437 gives nullopt and ends as kNothing, the default kind of KeyAction.
  std::optional<uint8_t> code = UnicodeToCp437(ch);
  if (!code) return {};
  return Queue(std::string(1, static_cast<char>(*code)));
}

// Keys with a fixed meaning are settled first and the rest go to ScanCode: kUp gives 72, so the
// bytes 0 and 72 are queued.
KeyAction TranslateNamedKey(NamedKey key) {
  switch (key) {
    case NamedKey::kEnter:
      return Queue("\r");
    case NamedKey::kBackspace:
      return Queue("\b");
    case NamedKey::kResize:
      return {KeyAction::kResize, ""};
    case NamedKey::kUnknown:
      return {};
    default:
      break;
  }
  std::optional<uint8_t> scan = ScanCode(key);
  if (!scan) return {};
  return Extended(*scan);
}

KeyAction TranslateAltCharacter(char32_t ch) {
  if (ch == kCtrlC) return {KeyAction::kBreak, ""};
  // Scan codes of the letter keys by row of the keyboard.
  static constexpr struct {
    const char* letters;
    uint8_t first_scan_code;
  } kLetterRows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  // Folding to lower case gives 'D' and 'd' the same code: 'd' is at index 2 of the second row, so
  // 30 + 2 = 32.
  const char32_t lower = (ch >= U'A' && ch <= U'Z') ? ch - U'A' + U'a' : ch;
  for (const auto& row : kLetterRows) {
    for (int k = 0; row.letters[k] != '\0'; ++k) {
      if (lower == static_cast<char32_t>(row.letters[k])) return Extended(row.first_scan_code + k);
    }
  }
  // '1' to '9' give 120 to 128. '0' needs its own case below: its code follows that of '9', but
  // its character comes before '1'.
  if (ch >= U'1' && ch <= U'9') return Extended(static_cast<uint8_t>(120 + (ch - U'1')));
  switch (ch) {
    case U'0':
      return Extended(129);
    case U'-':
      return Extended(130);
    case U'=':
      return Extended(131);
    case 27:
      return Extended(1);
    case 8:
    case 127:
      return Extended(14);
    default:
      return {KeyAction::kNothing, ""};
  }
}

std::span<const KeypadSequence> KeypadSequences() {
  // Static storage keeps the table alive after the return, since the span only points at it.
  static constexpr KeypadSequence kSequences[] = {
      {"\033OM", U'\r'}, {"\033Oj", U'*'}, {"\033Ok", U'+'}, {"\033Ol", U','}, {"\033Om", U'-'},
      {"\033On", U'.'},  {"\033Oo", U'/'}, {"\033OX", U'='}, {"\033Op", U'0'}, {"\033Oq", U'1'},
      {"\033Or", U'2'},  {"\033Os", U'3'}, {"\033Ot", U'4'}, {"\033Ou", U'5'}, {"\033Ov", U'6'},
      {"\033Ow", U'7'},  {"\033Ox", U'8'}, {"\033Oy", U'9'},
  };
  return kSequences;
}

NamedKey FunctionKey(int number) {
  static constexpr NamedKey kKeys[] = {
      NamedKey::kF1, NamedKey::kF2, NamedKey::kF3, NamedKey::kF4,  NamedKey::kF5,  NamedKey::kF6,
      NamedKey::kF7, NamedKey::kF8, NamedKey::kF9, NamedKey::kF10, NamedKey::kF11, NamedKey::kF12,
  };
  // Keeps number - 1 inside the table; TranslateNamedKey turns kUnknown into no action.
  if (number < 1 || number > 12) return NamedKey::kUnknown;
  return kKeys[number - 1];
}

}  // namespace drillsmith::terminal
