// Keys typed in the window desk's window, as its terminal sends them to the running program.
#pragma once
#include <SDL.h>

#include <string>

#include "host/window_desk/pty_screen.h"

namespace host::window_desk {

// The window's keys to the terminal. Alt (Meta) with a character sends ESC before it, as
// terminals do for a program's Meta keys; the window system's text for that same key press is
// then dropped, since it came without the Alt.
class DeskKeys {
 public:
  // A key press the terminal sends as a named key, a control character or an Alt character;
  // false for keys that come as typed text instead (text).
  bool key_press(const SDL_KeyboardEvent& key, PtyScreen& screen);
  // Typed text (UTF-8), each character sent as it is.
  void text(const char* text, PtyScreen& screen);

 private:
  std::string alt_text_;  // the text the last key press sent with Alt, still to come
};

}  // namespace host::window_desk
