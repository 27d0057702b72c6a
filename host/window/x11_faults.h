// The window system going away as a hang-up, not as the end of the process.
//
// Xlib's own handlers end the process (exit 1, nothing written) on a protocol error or a lost
// connection: a window destroyed from outside (a window manager's kill, `xkill`), the server
// stopped or the connection cut. On X11 these handlers are replaced: the fault marks the window
// lost and the host ends the run as a closed terminal ends it (a cancel, the files written).
#pragma once
#include <SDL.h>

#include <optional>
#include <string>

namespace host::window {

// Watches the X connection under `window`, when the window is on X11; `display` names it in the
// message. Other window systems are not watched: their faults end up as SDL's quit event.
void watch_x11_faults(SDL_Window* window, const std::string& display);

// An event SDL passed on from the window system: the watched window's destruction marks it lost.
void note_window_system_event(const SDL_Event& event);

// The watched X connection's file descriptor, for a wait on it beside others; -1 when none is
// watched.
int watched_connection();

// Why the window is gone (naming the display) once a fault marked it lost; nothing before.
std::optional<std::string> window_lost();

}  // namespace host::window
