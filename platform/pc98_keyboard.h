// The PC-98 keyboard and its BIOS buffer: each key gives a scan code and a character code
// (scan << 8 | character), and the BIOS reports SHIFT and CTRL in its shift state.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/key_buffer.h"
#include "platform/keys.h"

namespace platform {

struct Pc98KeyCode {
  uint8_t scan;
  uint8_t character;
  bool shift;
  bool operator==(const Pc98KeyCode&) const = default;
};

// The codes of a host key on the PC-98 keyboard (JIS layout); nothing when it has no such key.
std::optional<Pc98KeyCode> pc98_key_code(const KeyEvent& key);

class Pc98Keyboard {
 public:
  static constexpr uint8_t shift_bit = 0x01;
  static constexpr uint8_t ctrl_bit = 0x10;

  void press(const KeyEvent& key);
  KeyBuffer& buffer() { return buffer_; }
  const KeyBuffer& buffer() const { return buffer_; }
  // INT 18h function 02h.
  uint8_t shift_state() const;

 private:
  KeyBuffer buffer_;
};

}  // namespace platform
