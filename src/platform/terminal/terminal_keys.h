// SPDX-License-Identifier: MIT
// What a key read from the terminal means to the program.
//
// The program reads keys as PC keyboard bytes: a character key is its CP437
// code, a key without a character is 0 followed by its PC scan code. The
// terminal delivers typed characters as Unicode and the other keys as curses
// key codes; the backend names those keys (NamedKey) and this module turns
// both kinds into the bytes to queue. It holds no curses state.
#ifndef DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_KEYS_H_
#define DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_KEYS_H_

#include <span>
#include <string>

namespace drillsmith::terminal {

// The keys without a character that the terminal can report.
enum class NamedKey {
  kEnter,
  kBackspace,
  kBackTab,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kKeypadCentre,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kResize,   // the window changed size
  kUnknown,  // a key the program has no code for
};

struct KeyAction {
  enum Kind {
    kQueue,    // queue `bytes`
    kBreak,    // the break key: end the run
    kSuspend,  // the suspend key: give the terminal back and stop the process
    kResize,   // repaint for the new size; nothing is queued
    kNothing,  // a key went down but has no code: nothing is queued
  };
  Kind kind = kNothing;
  std::string bytes;

  bool operator==(const KeyAction&) const = default;
};

// A typed character (a Unicode code point). Ctrl+C (3) is the break key and
// Ctrl+Z (26) the suspend key (the terminal is read raw, so they arrive as
// characters, not as the signals a cooked terminal would send); Enter
// arrives as 13 (or 10), Backspace as 8 or 127, Escape as 27, Tab as 9.
// Characters the PC character set lacks queue nothing.
KeyAction TranslateCharacter(char32_t ch);

// A key without a character.
KeyAction TranslateNamedKey(NamedKey key);

// A character that came right behind Escape, within the escape delay: the
// terminal's way of sending Alt and that key. On the PC keyboard such a key
// has no character: Alt and a letter or a digit is 0 and its scan code, and
// other Alt keys queue nothing. Ctrl+C stays the break key.
KeyAction TranslateAltCharacter(char32_t ch);

// How long a character may follow Escape to count as Alt and that key
// (the same delay curses gives the other Escape sequences).
inline constexpr int kEscapeDelayMilliseconds = 25;

// F1 .. F12 by number (1 to 12).
NamedKey FunctionKey(int number);

// What the keys of the numeric keypad send while the terminal is in keypad
// application mode (curses turns it on to read the arrow keys): ESC O and a
// letter. Many terminal descriptions lack these, and without them keypad
// Enter or a keypad digit would read as Escape and two letters; the backend
// teaches curses the ones its terminal description does not define.
struct KeypadSequence {
  const char* sequence;
  char32_t character;  // the character the key types
};
std::span<const KeypadSequence> KeypadSequences();

}  // namespace drillsmith::terminal

#endif  // DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_KEYS_H_
