// SDL, loaded when a window is wanted rather than with the program: linked in, its libraries
// (X11, Wayland, sound, D-Bus, ...) would be mapped and relocated at every start, which takes
// longer than the launcher's whole first screen in a terminal. The functions the window host
// uses, as pointers with SDL's own types.
#pragma once
#include <SDL.h>

#include <string>

namespace host::window {

#define KOYOMI_SDL_FUNCTIONS(X) \
  X(InitSubSystem)              \
  X(QuitSubSystem)              \
  X(GetError)                   \
  X(SetHint)                    \
  X(CreateWindow)               \
  X(DestroyWindow)              \
  X(GetWindowSize)              \
  X(SetWindowSize)              \
  X(GetWindowSurface)           \
  X(LockSurface)                \
  X(UnlockSurface)              \
  X(MapRGB)                     \
  X(UpdateWindowSurfaceRects)   \
  X(WaitEventTimeout)           \
  X(PollEvent)                  \
  X(ShowCursor)                 \
  X(EventState)                 \
  X(GetCurrentVideoDriver)      \
  X(GetDisplayUsableBounds)     \
  X(GetWindowID)                \
  X(SetWindowTitle)             \
  X(GetWindowFlags)             \
  X(SetWindowFullscreen)

struct SdlLibrary {
#define KOYOMI_SDL_POINTER(name) decltype(&::SDL_##name) name;
  KOYOMI_SDL_FUNCTIONS(KOYOMI_SDL_POINTER)
#undef KOYOMI_SDL_POINTER
  // Declared in SDL_syswm.h, which brings in the window systems' own headers: only the file
  // that needs them includes it.
  SDL_bool (*GetWindowWMInfo)(SDL_Window*, struct SDL_SysWMinfo*);
};

// Loads SDL once; false with `error` set when it cannot be (not installed, a function missing).
bool load_sdl(std::string& error);
// The functions, once load_sdl() succeeded.
const SdlLibrary& sdl();

}  // namespace host::window
