// A key as a host reports it, before any machine's keyboard turns it into its own codes.
#pragma once
#include <cstdint>

namespace platform {

enum class KeyName : uint8_t {
  Character,  // a printable ASCII character in `character`
  Esc,
  Enter,
  KeypadEnter,
  Up,
  Down,
  Left,
  Right,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  Space,
  Tab,
  Backspace,
};

struct KeyEvent {
  KeyName name = KeyName::Character;
  uint8_t character = 0;  // for Character: the ASCII byte as typed ('b' or 'B')
  bool shift = false;     // SHIFT held for this key (an upper-case letter implies it)
  bool ctrl = false;      // CTRL held: with a letter, the control code
  bool operator==(const KeyEvent&) const = default;
};

}  // namespace platform
