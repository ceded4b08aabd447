// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace drillsmith::terminal {
namespace {

using namespace std::string_literals;

// Checks how terminal input becomes the key bytes of a PC keyboard. Typed characters, characters
// after Escape and named keys each have their own translator, and all of them answer with a
// KeyAction, which the tables compare with one built by Queued or with kNothingQueued. The keypad
// tests join two steps: the character that KeypadSequences gives for an escape sequence goes on
// through TranslateCharacter.
KeyAction Queued(std::string bytes) { return {KeyAction::kQueue, std::move(bytes)}; }
const KeyAction kNothingQueued{KeyAction::kNothing, ""};

struct CharacterCase {
  const char* name;
  char32_t typed;
  KeyAction expected;
};

TEST(TranslateCharacterTest, TypedCharactersBecomeTheirPcCodes) {
  // Carriage return and line feed must both give \r, and 127 and 8 must both give \b, since
  // terminals differ in what they send for these keys. Beyond ASCII the PC set's own code is
  // queued, so U+00E9 becomes 0x82. Code 0 is dropped because a 0 byte opens the two-byte keys.
  const CharacterCase kCases[] = {
      {"letter", U'a', Queued("a")},
      {"digit", U'7', Queued("7")},
      {"space", U' ', Queued(" ")},
      {"Enter as carriage return", U'\r', Queued("\r")},
      {"Enter as line feed", U'\n', Queued("\r")},
      {"Backspace as DEL", 127, Queued("\b")},
      {"Backspace as Ctrl+H", 8, Queued("\b")},
      {"Escape", 27, Queued("\x1b")},
      {"Tab", U'\t', Queued("\t")},
      {"Ctrl+A keeps its control code", 1, Queued("\x01")},
      {"accented letter in the PC set", U'\u00e9', Queued("\x82")},
      {"division sign", U'\u00f7', Queued("\xf6")},
      {"pound sign", U'\u00a3', Queued("\x9c")},
      {"a character the PC set lacks", U'\u4e2d', kNothingQueued},
      {"euro sign, not in the PC set", U'\u20ac', kNothingQueued},
      {"Ctrl+Space would read as a two-byte key", 0, kNothingQueued},
  };
  for (const CharacterCase& c : kCases)
    EXPECT_EQ(TranslateCharacter(c.typed), c.expected) << c.name;
}

TEST(TranslateCharacterTest, CtrlCIsTheBreakKey) {
  // Only the kind is compared, so the test leaves open what bytes a break carries.
  EXPECT_EQ(TranslateCharacter(3).kind, KeyAction::kBreak);
}

// Ctrl+Z suspends the program instead of reaching it as key 26; the other
// control keys keep their codes.
TEST(TranslateCharacterTest, CtrlZIsTheSuspendKey) {
  EXPECT_EQ(TranslateCharacter(26), (KeyAction{KeyAction::kSuspend, ""}));
  // The neighbours 25 and 27 fail if the special case for 26 is ever widened to a range.
  EXPECT_EQ(TranslateCharacter(25), Queued("\x19"));
  EXPECT_EQ(TranslateCharacter(27), Queued("\x1b"));
}

// Alt and a key, sent as Escape and the character: no character on the PC
// keyboard, so a digit or letter prompt never takes it.
TEST(TranslateAltCharacterTest, AltKeysHaveNoCharacter) {
  // The s suffix matters: it takes the length from the literal, while a plain C string would end
  // at the leading \0 and lose the second byte. That byte stands for the key and not the
  // character, so d and D both give 0x20.
  const CharacterCase kCases[] = {
      {"Alt+Q", U'q', Queued("\0\x10"s)},   {"Alt+P", U'p', Queued("\0\x19"s)},
      {"Alt+A", U'a', Queued("\0\x1e"s)},   {"Alt+D", U'd', Queued("\0\x20"s)},
      {"Alt+shift+D", U'D', Queued("\0\x20"s)}, {"Alt+L", U'l', Queued("\0\x26"s)},
      {"Alt+Z", U'z', Queued("\0\x2c"s)},   {"Alt+M", U'm', Queued("\0\x32"s)},
      {"Alt+1", U'1', Queued("\0\x78"s)},   {"Alt+9", U'9', Queued("\0\x80"s)},
      {"Alt+0", U'0', Queued("\0\x81"s)},   {"Alt+-", U'-', Queued("\0\x82"s)},
      {"Alt+=", U'=', Queued("\0\x83"s)},   {"Alt+Esc", 27, Queued("\0\x01"s)},
      {"Alt+Backspace", 127, Queued("\0\x0e"s)}, {"Alt+space", U' ', kNothingQueued},
      {"Alt+.", U'.', kNothingQueued},       {"Alt+e acute", U'\u00e9', kNothingQueued},
  };
  for (const auto& c : kCases) EXPECT_EQ(TranslateAltCharacter(c.typed), c.expected) << c.name;
  EXPECT_EQ(TranslateAltCharacter(3).kind, KeyAction::kBreak) << "Ctrl+C after Escape";
}

struct NamedCase {
  NamedKey key;
  KeyAction expected;
};

// Keys without a character read as 0 and the PC scan code.
TEST(TranslateNamedKeyTest, ExtendedKeysGiveZeroAndTheScanCode) {
  // The codes cannot be computed from the key's number alone: F1 to F10 run from 0x3b to 0x44, but
  // F11 jumps to 0x85.
  const NamedCase kCases[] = {
      {NamedKey::kF1, Queued("\0\x3b"s)},      {NamedKey::kF2, Queued("\0\x3c"s)},
      {NamedKey::kF3, Queued("\0\x3d"s)},      {NamedKey::kF4, Queued("\0\x3e"s)},
      {NamedKey::kF5, Queued("\0\x3f"s)},      {NamedKey::kF6, Queued("\0\x40"s)},
      {NamedKey::kF7, Queued("\0\x41"s)},      {NamedKey::kF8, Queued("\0\x42"s)},
      {NamedKey::kF9, Queued("\0\x43"s)},      {NamedKey::kF10, Queued("\0\x44"s)},
      {NamedKey::kHome, Queued("\0\x47"s)},    {NamedKey::kUp, Queued("\0\x48"s)},
      {NamedKey::kPageUp, Queued("\0\x49"s)},  {NamedKey::kLeft, Queued("\0\x4b"s)},
      {NamedKey::kRight, Queued("\0\x4d"s)},   {NamedKey::kEnd, Queued("\0\x4f"s)},
      {NamedKey::kDown, Queued("\0\x50"s)},    {NamedKey::kPageDown, Queued("\0\x51"s)},
      {NamedKey::kInsert, Queued("\0\x52"s)},  {NamedKey::kDelete, Queued("\0\x53"s)},
      {NamedKey::kBackTab, Queued("\0\x0f"s)}, {NamedKey::kKeypadCentre, Queued("\0\x4c"s)},
      {NamedKey::kF11, Queued("\0\x85"s)},     {NamedKey::kF12, Queued("\0\x86"s)},
  };
  for (const NamedCase& c : kCases) {
    EXPECT_EQ(TranslateNamedKey(c.key), c.expected) << "key " << static_cast<int>(c.key);
  }
}

TEST(TranslateNamedKeyTest, KeysWithAMeaningOfTheirOwn) {
  // Enter and Backspace queue the same single byte here as when they arrive as characters, so the
  // reader of the queue sees no difference. A resize comes back as a kind of its own.
  const NamedCase kCases[] = {
      {NamedKey::kEnter, Queued("\r")},
      {NamedKey::kBackspace, Queued("\b")},
      {NamedKey::kResize, {KeyAction::kResize, ""}},
      {NamedKey::kUnknown, kNothingQueued},
  };
  for (const NamedCase& c : kCases) {
    EXPECT_EQ(TranslateNamedKey(c.key), c.expected) << "key " << static_cast<int>(c.key);
  }
}

TEST(FunctionKeyTest, NumbersNameTheFunctionKeys) {
  // Written out so that the test does not depend on the enumerators being consecutive.
  const NamedKey kKeys[] = {NamedKey::kF1, NamedKey::kF2,  NamedKey::kF3,  NamedKey::kF4,
                            NamedKey::kF5, NamedKey::kF6,  NamedKey::kF7,  NamedKey::kF8,
                            NamedKey::kF9, NamedKey::kF10, NamedKey::kF11, NamedKey::kF12};
  // Function keys count from 1 and the array from 0, so F12 is checked against kKeys[11].
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(FunctionKey(n), kKeys[n - 1]) << "F" << n;
  EXPECT_EQ(FunctionKey(0), NamedKey::kUnknown);
  EXPECT_EQ(FunctionKey(13), NamedKey::kUnknown);
}

// The keypad in application mode types what its keys are labelled with.
TEST(KeypadSequencesTest, KeypadKeysTypeTheirLabels) {
  const struct {
    const char* sequence;
    KeyAction expected;
  } kCases[] = {
      {"\033OM", Queued("\r")}, {"\033Op", Queued("0")}, {"\033Ou", Queued("5")},
      {"\033Oy", Queued("9")},  {"\033Ok", Queued("+")}, {"\033Om", Queued("-")},
      {"\033Oj", Queued("*")},  {"\033Oo", Queued("/")}, {"\033On", Queued(".")},
  };
  const auto sequences = KeypadSequences();
  for (const auto& c : kCases) {
    // The scan goes on after a match, so the count exposes a sequence defined twice as well as a
    // missing one.
    int found = 0;
    for (const KeypadSequence& k : sequences) {
      // c.sequence is a plain pointer; making the other side a std::string compares the text and
      // not addresses.
      if (std::string(k.sequence) != c.sequence) continue;
      ++found;
      // The + 1 skips the Escape byte, so a failure prints OM and sends no control byte to the
      // screen.
      EXPECT_EQ(TranslateCharacter(k.character), c.expected) << c.sequence + 1;
    }
    EXPECT_EQ(found, 1) << c.sequence + 1 << " is not defined exactly once";
  }
}

TEST(KeypadSequencesTest, EveryDigitKeyIsThere) {
  std::string digits;
  for (const KeypadSequence& k : KeypadSequences()) {
    if (k.character >= U'0' && k.character <= U'9') digits += static_cast<char>(k.character);
  }
  // Sorting makes the table's order irrelevant, while a repeated digit still fails: two zeros
  // would give 00123456789.
  std::sort(digits.begin(), digits.end());
  EXPECT_EQ(digits, "0123456789");
}

}  // namespace
}  // namespace drillsmith::terminal
