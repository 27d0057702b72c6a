// The PC/AT keyboard and its BIOS buffer: each key gives an enhanced key word (scan << 8 |
// character; E0 as the character of the cursor keys), and INT 16h function 12h the shift flags.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/key_buffer.h"
#include "platform/keys.h"

namespace platform {

struct AtKeyCode {
  uint16_t word;
  bool shift;
  bool operator==(const AtKeyCode&) const = default;
};

// The enhanced key word of a host key (US layout); nothing when the keyboard has no such key.
std::optional<AtKeyCode> at_key_code(const KeyEvent& key);

class AtKeyboard {
 public:
  static constexpr uint16_t left_shift_bit = 0x0002;
  static constexpr uint16_t ctrl_bit = 0x0004;

  void press(const KeyEvent& key);
  KeyBuffer& buffer() { return buffer_; }
  const KeyBuffer& buffer() const { return buffer_; }
  // INT 16h function 12h.
  uint16_t shift_flags() const;

 private:
  KeyBuffer buffer_;
};

}  // namespace platform
