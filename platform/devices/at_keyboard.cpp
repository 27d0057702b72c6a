#include "platform/devices/at_keyboard.h"

namespace platform {
namespace {

constexpr KeyRowText kRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

// The cursor keys of the separate block give E0 as their character; SHIFT leaves their words
// alone and shows only in the flags. SHIFT+F1 to F10 have their own scan codes.
constexpr NamedKey kNamed[] = {
    {KeyName::Esc, 0x011B, 0x011B},         {KeyName::Enter, 0x1C0D, 0x1C0D},
    {KeyName::KeypadEnter, 0xE00D, 0xE00D}, {KeyName::Backspace, 0x0E08, 0x0E08},
    {KeyName::Tab, 0x0F09, 0x0F09},         {KeyName::Space, 0x3920, 0x3920},
    {KeyName::Up, 0x48E0, 0x48E0},          {KeyName::Down, 0x50E0, 0x50E0},
    {KeyName::Left, 0x4BE0, 0x4BE0},        {KeyName::Right, 0x4DE0, 0x4DE0},
    {KeyName::F1, 0x3B00, 0x5400},          {KeyName::F2, 0x3C00, 0x5500},
    {KeyName::F3, 0x3D00, 0x5600},          {KeyName::F4, 0x3E00, 0x5700},
    {KeyName::F5, 0x3F00, 0x5800},          {KeyName::F6, 0x4000, 0x5900},
    {KeyName::F7, 0x4100, 0x5A00},          {KeyName::F8, 0x4200, 0x5B00},
    {KeyName::F9, 0x4300, 0x5C00},          {KeyName::F10, 0x4400, 0x5D00},
};

// Left SHIFT and CTRL.
constexpr KeyboardLayout kLayout{kRows, kNamed, 0x0002, 0x0004};

}  // namespace

const KeyboardLayout& at_key_layout() {
  return kLayout;
}

}  // namespace platform
