/*
 * Translates one code, already cut out of the input, into a key, mostly by a linear search in a
 * small constant table for each kind of sequence. The tables are separate because a letter's
 * meaning depends on its introducer: 'A' is Up after CSI or SS3 but F1 in the Linux console's
 * form. Plain bytes and keypad digits that no table lists are computed instead. Modifiers sent as
 * a number are added afterwards by apply_xterm_modifiers(), on top of those a table entry already
 * sets.
 */
#include "host/terminal/key_sequences.h"

#include <algorithm>
#include <span>

#include "text/ascii.h"

namespace host::terminal {
namespace {

using platform::KeyEvent;
using platform::KeyName;

// Entries are filled by position, so the order of the fields matters. `character` goes with
// KeyName::Character and stays 0 for named keys.
template <typename Code>
struct Entry {
  Code code;
  KeyName name;
  bool shift = false;
  bool ctrl = false;
  uint8_t character = 0;
};

// Callers name Code explicitly, as it cannot be deduced from a plain array passed for a span.
template <typename Code>
std::optional<KeyEvent> look_up(std::span<const Entry<Code>> table, Code code) {
  auto found =
      std::find_if(table.begin(), table.end(), [code](const auto& e) { return e.code == code; });
  if (found == table.end()) return std::nullopt;
  return KeyEvent{found->name, found->character, found->shift, found->ctrl};
}

// The numbers skip 16, 22, 27 and 30, so a key cannot be computed from its number.
constexpr Entry<int> kTildeKeys[] = {
    {11, KeyName::F1},       {12, KeyName::F2},        {13, KeyName::F3},
    {14, KeyName::F4},       {15, KeyName::F5},        {17, KeyName::F6},
    {18, KeyName::F7},       {19, KeyName::F8},        {20, KeyName::F9},
    {21, KeyName::F10},      {23, KeyName::F1, true},  {24, KeyName::F2, true},
    {25, KeyName::F3, true}, {26, KeyName::F4, true},  {28, KeyName::F5, true},
    {29, KeyName::F6, true}, {31, KeyName::F7, true},  {32, KeyName::F8, true},
    {33, KeyName::F9, true}, {34, KeyName::F10, true},
};

// Lower-case arrows carry SHIFT here, but CTRL in the SS3 table.
constexpr Entry<char> kCsiLetterKeys[] = {
    {'A', KeyName::Up},         {'B', KeyName::Down},       {'C', KeyName::Right},
    {'D', KeyName::Left},       {'P', KeyName::F1},         {'Q', KeyName::F2},
    {'R', KeyName::F3},         {'S', KeyName::F4},         {'Z', KeyName::Tab, true},
    {'a', KeyName::Up, true},   {'b', KeyName::Down, true}, {'c', KeyName::Right, true},
    {'d', KeyName::Left, true},
};

constexpr Entry<char> kSs3Keys[] = {
    {'A', KeyName::Up},
    {'B', KeyName::Down},
    {'C', KeyName::Right},
    {'D', KeyName::Left},
    {'P', KeyName::F1},
    {'Q', KeyName::F2},
    {'R', KeyName::F3},
    {'S', KeyName::F4},
    {'M', KeyName::KeypadEnter},
    {'a', KeyName::Up, false, true},
    {'b', KeyName::Down, false, true},
    {'c', KeyName::Right, false, true},
    {'d', KeyName::Left, false, true},
    {'j', KeyName::Character, false, false, '*'},
    {'k', KeyName::Character, false, false, '+'},
    {'l', KeyName::Character, false, false, ','},
    {'m', KeyName::Character, false, false, '-'},
    {'n', KeyName::Character, false, false, '.'},
    {'o', KeyName::Character, false, false, '/'},
    {'X', KeyName::Character, false, false, '='},
};

constexpr Entry<char> kLinuxConsoleKeys[] = {
    {'A', KeyName::F1}, {'B', KeyName::F2}, {'C', KeyName::F3},
    {'D', KeyName::F4}, {'E', KeyName::F5},
};

// Looked up before the CTRL rule in byte_key(), so 0x09 is Tab and not CTRL+I, and 0x0D is Enter
// and not CTRL+M.
constexpr Entry<uint8_t> kControlKeys[] = {
    {0x08, KeyName::Backspace}, {0x09, KeyName::Tab},       {0x0D, KeyName::Enter},
    {0x20, KeyName::Space},     {0x7F, KeyName::Backspace},
};

}  // namespace

std::optional<KeyEvent> byte_key(uint8_t byte) {
  if (auto named = look_up<uint8_t>(kControlKeys, byte)) return named;
  if (byte == 0x1B || byte >= 0x80) return std::nullopt;
  if (byte < 0x20) {
    // The control codes of CTRL with a letter or one of @ [ \ ] ^ _.
    const uint8_t base = byte <= 0x1A && byte != 0 ? 'a' - 1 : '@';
    // 0x03 gives 0x60 + 3, 'c'; 0x1C gives 0x40 + 0x1C, a backslash; 0 gives '@'.
    return KeyEvent{KeyName::Character, static_cast<uint8_t>(base + byte), false, true};
  }
  // SHIFT is reported for capital letters alone: 'A' has it, '!' does not.
  return KeyEvent{KeyName::Character, byte, text::is_ascii_upper(byte), false};
}

std::optional<KeyEvent> tilde_key(int number) {
  return look_up<int>(kTildeKeys, number);
}

std::optional<KeyEvent> csi_letter_key(char final_byte) {
  return look_up<char>(kCsiLetterKeys, final_byte);
}

std::optional<KeyEvent> ss3_key(char final_byte) {
  // The keypad's digits run in order, so 'p' is '0' and 'y' is '9'.
  if (final_byte >= 'p' && final_byte <= 'y') {
    return KeyEvent{KeyName::Character, static_cast<uint8_t>('0' + (final_byte - 'p'))};
  }
  return look_up<char>(kSs3Keys, final_byte);
}

std::optional<KeyEvent> linux_console_key(char final_byte) {
  return look_up<char>(kLinuxConsoleKeys, final_byte);
}

std::optional<KeyEvent> code_point_key(int code_point) {
  // byte_key() has no key for 0x1B, since a raw ESC may begin a sequence; as a code point it is
  // unambiguous.
  if (code_point == 0x1B) return KeyEvent{KeyName::Esc};
  // Checked before the cast, which would otherwise wrap 0x141 to 0x41, an 'A'.
  if (code_point < 0 || code_point > 0x7F) return std::nullopt;
  return byte_key(static_cast<uint8_t>(code_point));
}

bool apply_xterm_modifiers(KeyEvent& key, int modifier) {
  if (modifier <= 1) return true;
  const int bits = modifier - 1;
  // Refused before the key is touched: 3 is 1 + ALT. By contrast 6 is 1 + 5, SHIFT and CTRL.
  // Higher bits are ignored.
  if (bits & (2 | 8)) return false;
  // Flags are set but not cleared, so the SHIFT of a back-tab survives a modifier that lacks it.
  if (bits & 1) key.shift = true;
  if (bits & 4) key.ctrl = true;
  return true;
}

}  // namespace host::terminal
