/*
 * Translates host key events into PC-98 scan and character codes and queues them as BIOS words.
 * Typed characters are looked up in the JIS rows and other keys in named_keys; a key found in
 * neither is dropped before it reaches the buffer. SHIFT and CTRL go into the buffer with the key,
 * and shift_state() builds its byte from what the buffer reports.
 */
#include "platform/pc98_keyboard.h"

#include <array>

#include "platform/key_layout.h"

namespace platform {
namespace {

// The JIS layout of the main keys. SHIFT+0 gives 0 again, and the _ key gives _ with and without.
constexpr KeyRowText layout[] = {
    {0x01, "1234567890-^\\", "!\"#$%&'()0=`|"},
    {0x10, "qwertyuiop@[", "QWERTYUIOP~{"},
    {0x1D, "asdfghjkl;:]", "ASDFGHJKL+*}"},
    {0x29, "zxcvbnm,./_", "ZXCVBNM<>?_"},
};

// SHIFT changes the scan code of the function keys alone: F1 gives 62, with SHIFT 82, and
// character 0 both times. The scan code also tells apart keys with the same character, such as
// Backspace (0E) and Left (3B), which both give 08.
struct NamedKey {
  KeyName name;
  uint8_t scan;
  uint8_t character;
  uint8_t shift_scan;
};

// Only ESC gives scan 00, only RETURN 1C (the keypad's enter key is RETURN on this keyboard).
constexpr std::array<NamedKey, 20> named_keys{{
    {KeyName::Esc, 0x00, 0x1B, 0x00},         {KeyName::Enter, 0x1C, 0x0D, 0x1C},
    {KeyName::KeypadEnter, 0x1C, 0x0D, 0x1C}, {KeyName::Backspace, 0x0E, 0x08, 0x0E},
    {KeyName::Tab, 0x0F, 0x09, 0x0F},         {KeyName::Space, 0x34, 0x20, 0x34},
    {KeyName::Up, 0x3A, 0x0B, 0x3A},          {KeyName::Left, 0x3B, 0x08, 0x3B},
    {KeyName::Right, 0x3C, 0x0C, 0x3C},       {KeyName::Down, 0x3D, 0x0A, 0x3D},
    {KeyName::F1, 0x62, 0x00, 0x82},          {KeyName::F2, 0x63, 0x00, 0x83},
    {KeyName::F3, 0x64, 0x00, 0x84},          {KeyName::F4, 0x65, 0x00, 0x85},
    {KeyName::F5, 0x66, 0x00, 0x86},          {KeyName::F6, 0x67, 0x00, 0x87},
    {KeyName::F7, 0x68, 0x00, 0x88},          {KeyName::F8, 0x69, 0x00, 0x89},
    {KeyName::F9, 0x6A, 0x00, 0x8A},          {KeyName::F10, 0x6B, 0x00, 0x8B},
}};

}  // namespace

std::optional<Pc98KeyCode> pc98_key_code(const KeyEvent& key) {
  if (key.name == KeyName::Character) {
    std::optional<TypedKey> typed = type_character(layout, key.character, key.shift, key.ctrl);
    if (!typed) return std::nullopt;
    // The shift comes from the layout lookup here, not straight from the event as it does for
    // named keys.
    return Pc98KeyCode{typed->scan, typed->character, typed->shift};
  }
  for (const NamedKey& named : named_keys) {
    if (named.name == key.name) {
      return Pc98KeyCode{key.shift ? named.shift_scan : named.scan, named.character, key.shift};
    }
  }
  return std::nullopt;
}

void Pc98Keyboard::press(const KeyEvent& key) {
  std::optional<Pc98KeyCode> code = pc98_key_code(key);
  if (!code) return;
  // The scan code fills the high byte, so RETURN is queued as 1C0D and ESC as 001B.
  buffer_.press(static_cast<uint16_t>(code->scan << 8 | code->character), code->shift, key.ctrl);
}

uint8_t Pc98Keyboard::shift_state() const {
  return (buffer_.shift() ? shift_bit : 0) | (buffer_.ctrl() ? ctrl_bit : 0);
}

}  // namespace platform
