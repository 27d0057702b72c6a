#include "platform/devices/pc98_keyboard.h"

namespace platform {
namespace {

// The JIS layout of the main keys. SHIFT+0 gives 0 again, and the _ key gives _ with and without.
constexpr KeyRowText kRows[] = {
    {0x01, "1234567890-^\\", "!\"#$%&'()0=`|"},
    {0x10, "qwertyuiop@[", "QWERTYUIOP~{"},
    {0x1D, "asdfghjkl;:]", "ASDFGHJKL+*}"},
    {0x29, "zxcvbnm,./_", "ZXCVBNM<>?_"},
};

// Only ESC gives scan 00, only RETURN 1C (the keypad's enter key is RETURN on this keyboard).
// SHIFT+F1 to F10 have their own scan codes; SHIFT leaves the other keys alone.
constexpr NamedKey kNamed[] = {
    {KeyName::Esc, 0x001B, 0x001B},         {KeyName::Enter, 0x1C0D, 0x1C0D},
    {KeyName::KeypadEnter, 0x1C0D, 0x1C0D}, {KeyName::Backspace, 0x0E08, 0x0E08},
    {KeyName::Tab, 0x0F09, 0x0F09},         {KeyName::Space, 0x3420, 0x3420},
    {KeyName::Up, 0x3A0B, 0x3A0B},          {KeyName::Left, 0x3B08, 0x3B08},
    {KeyName::Right, 0x3C0C, 0x3C0C},       {KeyName::Down, 0x3D0A, 0x3D0A},
    {KeyName::F1, 0x6200, 0x8200},          {KeyName::F2, 0x6300, 0x8300},
    {KeyName::F3, 0x6400, 0x8400},          {KeyName::F4, 0x6500, 0x8500},
    {KeyName::F5, 0x6600, 0x8600},          {KeyName::F6, 0x6700, 0x8700},
    {KeyName::F7, 0x6800, 0x8800},          {KeyName::F8, 0x6900, 0x8900},
    {KeyName::F9, 0x6A00, 0x8A00},          {KeyName::F10, 0x6B00, 0x8B00},
};

constexpr KeyboardLayout kLayout{kRows, kNamed, 0x01, 0x10};

}  // namespace

const KeyboardLayout& pc98_key_layout() {
  return kLayout;
}

}  // namespace platform
