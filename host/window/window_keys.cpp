/*
 * Turns SDL key events into the machine's keys, with no state between calls. A press goes through
 * full_screen_toggle first and, if it is not that, through pressed_key; text goes through
 * typed_key. Space and plain letters get nothing from a press, so a key that also types text is
 * not queued twice.
 */
#include "host/window/window_keys.h"

#include <SDL.h>

#include <algorithm>

namespace host::window {
namespace {

using platform::KeyEvent;
using platform::KeyName;

struct NamedKey {
  SDL_Keycode code;
  KeyName name;
};

constexpr NamedKey kNamedKeys[] = {
    {SDLK_ESCAPE, KeyName::Esc},
    {SDLK_RETURN, KeyName::Enter},
    {SDLK_KP_ENTER, KeyName::KeypadEnter},
    {SDLK_UP, KeyName::Up},
    {SDLK_DOWN, KeyName::Down},
    {SDLK_LEFT, KeyName::Left},
    {SDLK_RIGHT, KeyName::Right},
    {SDLK_F1, KeyName::F1},
    {SDLK_F2, KeyName::F2},
    {SDLK_F3, KeyName::F3},
    {SDLK_F4, KeyName::F4},
    {SDLK_F5, KeyName::F5},
    {SDLK_F6, KeyName::F6},
    {SDLK_F7, KeyName::F7},
    {SDLK_F8, KeyName::F8},
    {SDLK_F9, KeyName::F9},
    {SDLK_F10, KeyName::F10},
    {SDLK_TAB, KeyName::Tab},
    {SDLK_BACKSPACE, KeyName::Backspace},
};

bool is_letter(SDL_Keycode code) {
  return code >= SDLK_a && code <= SDLK_z;
}

}  // namespace

Modifiers modifiers_of(uint16_t sdl_mod) {
  return {(sdl_mod & KMOD_SHIFT) != 0, (sdl_mod & KMOD_CTRL) != 0,
          (sdl_mod & (KMOD_ALT | KMOD_GUI)) != 0};
}

std::optional<KeyEvent> pressed_key(int32_t sdl_keycode, Modifiers modifiers) {
  // Dropped before the table is searched, so ALT+F1 gives nothing rather than a bare F1.
  if (modifiers.alt) return std::nullopt;
  const auto* named =
      std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                   [sdl_keycode](const NamedKey& k) { return k.code == sdl_keycode; });
  if (named != std::end(kNamedKeys)) {
    return KeyEvent{named->name, 0, modifiers.shift, modifiers.ctrl};
  }
  // SDL's letter codes are the lower-case ASCII values, so CTRL+SHIFT+C gives 'c' (0x63) with both
  // flags set.
  if (modifiers.ctrl && is_letter(sdl_keycode)) {
    return KeyEvent{KeyName::Character, static_cast<uint8_t>(sdl_keycode), modifiers.shift, true};
  }
  return std::nullopt;
}

bool full_screen_toggle(int32_t sdl_keycode, Modifiers modifiers) {
  return sdl_keycode == SDLK_F11 ||
         (modifiers.alt && (sdl_keycode == SDLK_RETURN || sdl_keycode == SDLK_KP_ENTER));
}

std::optional<KeyEvent> typed_key(std::string_view text) {
  // The size is in bytes: an accented letter, two or more in UTF-8, stops here.
  if (text.size() != 1) return std::nullopt;
  const auto c = static_cast<uint8_t>(text[0]);
  if (c == ' ') return KeyEvent{KeyName::Space};
  if (c < 0x21 || c > 0x7E) return std::nullopt;
  // Shift is inferred from the character alone: 'A' sets it, '!' does not.
  return KeyEvent{KeyName::Character, c, c >= 'A' && c <= 'Z', false};
}

}  // namespace host::window
