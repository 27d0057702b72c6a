/*
 * Sorts SDL key presses into those sent to the terminal at once and those left for SDL's text
 * event. key_press() tries named keys, function keys, CTRL with a letter and Alt with a character,
 * in that order; after false, a key that types something arrives through text(). The two share
 * alt_text_: an Alt character leaves its UTF-8 there, and text() drops one text equal to it, so
 * the character is not typed twice.
 */
#include "host/window_desk/desk_keys.h"

#include <vterm_keycodes.h>

#include <algorithm>
#include <iterator>
#include <optional>

#include "text/text_encoding.h"

namespace host::window_desk {
namespace {

struct NamedKey {
  SDL_Keycode code;
  int key;
};

constexpr NamedKey kNamedKeys[] = {
    {SDLK_RETURN, VTERM_KEY_ENTER},      {SDLK_KP_ENTER, VTERM_KEY_ENTER},
    {SDLK_TAB, VTERM_KEY_TAB},           {SDLK_BACKSPACE, VTERM_KEY_BACKSPACE},
    {SDLK_ESCAPE, VTERM_KEY_ESCAPE},     {SDLK_UP, VTERM_KEY_UP},
    {SDLK_DOWN, VTERM_KEY_DOWN},         {SDLK_LEFT, VTERM_KEY_LEFT},
    {SDLK_RIGHT, VTERM_KEY_RIGHT},       {SDLK_INSERT, VTERM_KEY_INS},
    {SDLK_DELETE, VTERM_KEY_DEL},        {SDLK_HOME, VTERM_KEY_HOME},
    {SDLK_END, VTERM_KEY_END},           {SDLK_PAGEUP, VTERM_KEY_PAGEUP},
    {SDLK_PAGEDOWN, VTERM_KEY_PAGEDOWN},
};

// The character Alt sends ESC before: a printable ASCII key's, a letter in capitals with Shift;
// nothing for any other key.
std::optional<char32_t> alt_character(SDL_Keycode code, bool shift) {
  if (code < SDLK_SPACE || code > SDLK_z) return std::nullopt;
  if (shift && code >= SDLK_a) return static_cast<char32_t>(code - SDLK_a + 'A');
  return static_cast<char32_t>(code);
}

}  // namespace

bool DeskKeys::key_press(const SDL_KeyboardEvent& key, PtyScreen& screen) {
  // A new press forgets an Alt text that never came, so it cannot swallow the same character typed
  // later.
  alt_text_.clear();
  const SDL_Keycode code = key.keysym.sym;
  const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  const auto* named = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                   [code](const NamedKey& k) { return k.code == code; });
  if (named != std::end(kNamedKeys)) {
    screen.type_key(named->key, shift, ctrl);
    return true;
  }
  // F11 never comes here: the desk takes it for full screen first.
  if (code >= SDLK_F1 && code <= SDLK_F12) {
    screen.type_key(VTERM_KEY_FUNCTION(code - SDLK_F1 + 1), shift, ctrl);
    return true;
  }
  // CTRL and a letter types no text: it is the letter's control character.
  if (ctrl && code >= SDLK_a && code <= SDLK_z) {
    screen.type_character(static_cast<char32_t>(code), true);
    return true;
  }
  if (const auto c = alt_character(code, shift); alt && !ctrl && c) {
    screen.type_character(*c, false, true);
    alt_text_ = text::utf8(*c);
    return true;
  }
  return false;
}

void DeskKeys::text(const char* text, PtyScreen& screen) {
  if (!alt_text_.empty() && alt_text_ == text) {
    alt_text_.clear();
    return;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  while (*bytes != 0) {
    char32_t c = *bytes;
    int more = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    // Keeps the lead byte's payload bits: E3 81 82 has more = 2 and mask 0x0F, which leaves 3; the
    // loop then makes 0xC1 and 0x3042.
    if (more > 0) c &= 0x3F >> more;
    ++bytes;
    // The terminating zero is no continuation byte, so a sequence cut short ends here without
    // reading past the string.
    for (; more > 0 && (*bytes & 0xC0) == 0x80; --more) c = c << 6 | (*bytes++ & 0x3F);
    screen.type_character(c, false);
  }
}

}  // namespace host::window_desk
