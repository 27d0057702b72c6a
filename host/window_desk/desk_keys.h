// Keys typed in the window desk's window, as its terminal sends them to the running program.
#pragma once
#include <SDL.h>

#include "host/window_desk/pty_screen.h"

namespace host::window_desk {

// A key press the terminal sends as a named key or a control character; false for keys that
// come as typed text instead (take_text).
bool take_key_press(const SDL_KeyboardEvent& key, PtyScreen& screen);
// Typed text (UTF-8), each character sent as it is.
void take_text(const char* text, PtyScreen& screen);

}  // namespace host::window_desk
