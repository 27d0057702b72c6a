// Typing a printable character on a keyboard layout: which key gives it, with SHIFT or without,
// and the character code the keyboard reports (the control code when CTRL is held).
#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// One row of the layout: keys with consecutive scan codes from first_scan, the characters they
// give without SHIFT and with it.
struct KeyRowText {
  uint8_t first_scan;
  const char* normal;
  const char* shifted;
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
