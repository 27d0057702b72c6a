// A keyboard family as data: its main keys row by row, its named keys, and the bits its BIOS
// reports SHIFT and CTRL in. Typing a printable character on it: which key gives it, with SHIFT
// or without, and the character code the keyboard reports (the control code when CTRL is held).
#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "platform/devices/keys.h"

namespace platform {

// One row of the layout: keys with consecutive scan codes from first_scan, the characters they
// give without SHIFT and with it.
struct KeyRowText {
  uint8_t first_scan;
  const char* normal;
  const char* shifted;
};

// A key with a name: its key word (scan << 8 | character), without SHIFT and with it.
struct NamedKey {
  KeyName name;
  uint16_t word;
  uint16_t shift_word;
};

struct KeyboardLayout {
  std::span<const KeyRowText> rows;
  std::span<const NamedKey> named;
  uint16_t shift_bit;  // in the BIOS's shift state
  uint16_t ctrl_bit;
};

struct TypedKey {
  uint8_t scan;
  uint8_t character;
  bool shift;  // SHIFT is down for it: asked for, or implied by a shifted character
};

// The key for `character`, looked up among the unshifted characters first. With shift the key's
// shifted character is given; with ctrl a letter or one of @[\]^_ gives its control code.
std::optional<TypedKey> type_character(std::span<const KeyRowText> layout, uint8_t character,
                                       bool shift, bool ctrl);

}  // namespace platform
