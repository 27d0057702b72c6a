/*
 * Looks up SDL's functions by name at run time and writes their addresses into one process-wide
 * table, whose pointers start null until load_sdl() fills them.
 */
#include "host/window/sdl_library.h"

#include "host/common/shared_library.h"

namespace host::window {
namespace {

SdlLibrary library{};

}  // namespace

bool load_sdl(std::string& error) {
  static bool loaded = false;
  if (loaded) return true;
  const LibraryEntry entries[] = {
#define KOYOMI_SDL_ENTRY(name) {"SDL_" #name, reinterpret_cast<void**>(&library.name)},
      KOYOMI_SDL_FUNCTIONS(KOYOMI_SDL_ENTRY)
#undef KOYOMI_SDL_ENTRY
          {"SDL_GetWindowWMInfo", reinterpret_cast<void**>(&library.GetWindowWMInfo)},
  };
  if (auto why = load_library("libSDL2-2.0.so.0", "SDL", entries)) {
    error = *why;
    return false;
  }
  // Reached only on success, so a failed load is tried again at the next call.
  loaded = true;
  return true;
}

const SdlLibrary& sdl() {
  return library;
}

}  // namespace host::window
