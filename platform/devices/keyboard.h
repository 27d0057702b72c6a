// A keyboard of either family and its BIOS buffer: each key gives a key word (scan << 8 |
// character) from the family's layout, and the BIOS reports SHIFT and CTRL in its shift state.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/devices/key_buffer.h"
#include "platform/devices/key_layout.h"
#include "platform/devices/keys.h"

namespace platform {

struct KeyCode {
  uint16_t word;
  bool shift;  // SHIFT is down for it: asked for, or implied by a shifted character
  bool operator==(const KeyCode&) const = default;
};

// The key word of a host key on `layout`; nothing when the keyboard has no such key.
std::optional<KeyCode> key_code(const KeyboardLayout& layout, const KeyEvent& key);

class Keyboard {
 public:
  explicit Keyboard(const KeyboardLayout& layout) : layout_(layout) {}

  void press(const KeyEvent& key);
  KeyBuffer& buffer() { return buffer_; }
  const KeyBuffer& buffer() const { return buffer_; }
  // PC-98 INT 18h function 02h, AT INT 16h function 12h.
  uint16_t shift_state() const;

 private:
  const KeyboardLayout& layout_;
  KeyBuffer buffer_;
};

}  // namespace platform
