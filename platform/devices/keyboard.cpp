/*
 * Turns host keys into key words and buffers them; a key the layout lacks leaves both the buffer
 * and the modifiers untouched.
 */
#include "platform/devices/keyboard.h"

namespace platform {

std::optional<KeyCode> key_code(const KeyboardLayout& layout, const KeyEvent& key) {
  if (key.name == KeyName::Character) {
    std::optional<TypedKey> typed = type_character(layout.rows, key.character, key.shift, key.ctrl);
    if (!typed) return std::nullopt;
    // The shift comes from the lookup: on the PC-98 layout 'A' without SHIFT held gives 0x1D41
    // with SHIFT reported down.
    return KeyCode{static_cast<uint16_t>(typed->scan << 8 | typed->character), typed->shift};
  }
  for (const NamedKey& named : layout.named) {
    if (named.name == key.name)
      return KeyCode{key.shift ? named.shift_word : named.word, key.shift};
  }
  return std::nullopt;
}

void Keyboard::press(const KeyEvent& key) {
  if (std::optional<KeyCode> code = key_code(layout_, key)) {
    buffer_.press(code->word, code->shift, key.ctrl);
  }
}

uint16_t Keyboard::shift_state() const {
  return (buffer_.shift() ? layout_.shift_bit : 0) | (buffer_.ctrl() ? layout_.ctrl_bit : 0);
}

}  // namespace platform
