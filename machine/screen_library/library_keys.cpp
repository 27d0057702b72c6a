// The library's AT keys: the waiting key from the keyboard BIOS, and its own translation of key
// words into one key code per key.
#include "machine/screen_library/screen_library.h"

#include <array>
#include <string>

#include "platform/machine/trace.h"
#include "platform/rom/at_bios.h"
#include "platform/rom/library_hardware.h"

namespace {

using platform::trace_hex;

// AT key codes of the extended keys by scan code: a range of scan codes gives consecutive codes.
struct ExtendedKeys {
  uint8_t first_scan;
  uint8_t last_scan;
  int code;
  int shifted_code;  // with a SHIFT key down
};
constexpr std::array<ExtendedKeys, 6> extended_keys{{
    {0x48, 0x48, 5, 18},     // up
    {0x50, 0x50, 24, 3},     // down
    {0x4B, 0x4B, 19, 19},    // left
    {0x4D, 0x4D, 4, 4},      // right
    {0x3B, 0x44, 257, 257},  // F1-F10
    {0x54, 0x5D, 267, 267},  // SHIFT+F1-F10
}};
constexpr uint16_t shift_key_flags = 0x0003;  // right and left SHIFT

int extended_key_code(int scan, bool shifted) {
  for (const ExtendedKeys& keys : extended_keys) {
    if (scan >= keys.first_scan && scan <= keys.last_scan) {
      return (shifted ? keys.shifted_code : keys.code) + scan - keys.first_scan;
    }
  }
  return 0;
}

platform::Machine& machine() {
  return platform::current_machine();
}
platform::Trace& trace() {
  return platform::trace_of(machine());
}

}  // namespace

AtKey at_key_poll() {
  AtKey key{0, 0};
  if (platform::at_bios::key_check(machine())) {
    key.key_word = platform::at_bios::key_read(machine());
    key.shift_flags = platform::at_bios::shift_flags(machine());
  }
  if (trace().enabled())
    trace().call("at_key_poll", "", trace_hex(key.key_word) + "," + trace_hex(key.shift_flags));
  return key;
}

int at_key_translate(uint16_t shift_flags, uint16_t key_word) {
  const int character = key_word & 0xFF;
  const bool extended = character == 0 || character == 0xE0;
  const int code =
      extended ? extended_key_code(key_word >> 8, (shift_flags & shift_key_flags) != 0) : character;
  if (trace().enabled())
    trace().call("at_key_translate", trace_hex(shift_flags) + "," + trace_hex(key_word),
                 std::to_string(code));
  return code;
}
