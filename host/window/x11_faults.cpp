#include "host/window/x11_faults.h"

#include <SDL_syswm.h>

#include "host/common/shared_library.h"
#include "host/window/sdl_library.h"

namespace host::window {
namespace {

// Xlib's handler setters, from the library SDL itself loaded.
struct Xlib {
  XErrorHandler (*SetErrorHandler)(XErrorHandler) = nullptr;
  XIOErrorHandler (*SetIOErrorHandler)(XIOErrorHandler) = nullptr;
  void (*SetIOErrorExitHandler)(Display*, XIOErrorExitHandler, void*) = nullptr;
};

struct Watched {
  Display* display = nullptr;
  ::Window window = 0;
  std::string name;
  std::optional<std::string> lost;
};

Watched watched;

void mark_lost(const char* what) {
  if (!watched.lost) watched.lost = what + watched.name;
}

// Errors about the window itself mean it is gone; others (a request SDL makes that the server
// refuses) are no reason to end the run, and are dropped, as SDL drops those it expects.
int on_error(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable ||
      error->resourceid == watched.window) {
    mark_lost("the window went away on the display ");
  }
  return 0;
}

int on_connection_lost(Display*) {
  mark_lost("lost the connection to the display ");
  return 0;
}

// Returning, rather than exiting, leaves the display marked broken: Xlib's calls on it return at
// once from then on, so the run can end as a cancel.
void on_connection_exit(Display*, void*) {}

bool load_xlib(Xlib& xlib) {
  const LibraryEntry entries[] = {
      {"XSetErrorHandler", reinterpret_cast<void**>(&xlib.SetErrorHandler)},
      {"XSetIOErrorHandler", reinterpret_cast<void**>(&xlib.SetIOErrorHandler)},
      {"XSetIOErrorExitHandler", reinterpret_cast<void**>(&xlib.SetIOErrorExitHandler)},
  };
  return !load_library("libX11.so.6", "Xlib", entries).has_value();
}

}  // namespace

void watch_x11_faults(SDL_Window* window, const std::string& display) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl().GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Xlib xlib;
  if (!load_xlib(xlib)) return;
  watched = {info.info.x11.display, info.info.x11.window, display, std::nullopt};
  xlib.SetErrorHandler(on_error);
  xlib.SetIOErrorHandler(on_connection_lost);
  xlib.SetIOErrorExitHandler(watched.display, on_connection_exit, nullptr);
  // The window's destruction comes only as the window system's own event.
  sdl().EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void note_window_system_event(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && x.xdestroywindow.window == watched.window) {
    mark_lost("the window was destroyed on the display ");
  }
}

int watched_connection() {
  return watched.display != nullptr ? ConnectionNumber(watched.display) : -1;
}

std::optional<std::string> window_lost() {
  return watched.lost;
}

}  // namespace host::window
