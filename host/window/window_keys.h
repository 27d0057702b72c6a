// The window system's keys as the keys a host reports to the machine (platform/devices/keys.h),
// which the machine's own key tables then turn into each family's codes, exactly as for the
// terminal host.
//
// Keys without a character (ESC, Enter, the arrows, F1 to F10, Tab, Backspace) come from key
// presses, with SHIFT and CTRL; so do CTRL and a letter, which types no text. Every other key
// comes from the text it types, so that the keyboard layout and SHIFT give the character.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/devices/keys.h"

namespace host::window {

// SDL modifier bits, in the host's own terms.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;  // ALT or the GUI key: no such key on the emulated keyboards
};

// SDL's modifier bits (SDL_Keymod) in those terms.
Modifiers modifiers_of(uint16_t sdl_mod);

// A key press by its SDL key code; nothing for keys that only type text or that the machines
// lack.
std::optional<platform::KeyEvent> pressed_key(int32_t sdl_keycode, Modifiers modifiers);

// F11 and ALT+Enter: the window's own keys, which toggle full screen and reach no machine.
bool full_screen_toggle(int32_t sdl_keycode, Modifiers modifiers);

// Typed text (UTF-8): its character when it is one printable ASCII character.
std::optional<platform::KeyEvent> typed_key(std::string_view text);

}  // namespace host::window
