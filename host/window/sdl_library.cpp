#include "host/window/sdl_library.h"

#include <dlfcn.h>

namespace host::window {
namespace {

SdlLibrary library{};

struct Entry {
  const char* name;
  void** slot;
};

}  // namespace

bool load_sdl(std::string& error) {
  static void* handle = nullptr;
  if (handle != nullptr) return true;
  void* opened = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (opened == nullptr) {
    error = std::string("cannot load SDL: ") + dlerror();
    return false;
  }
  const Entry entries[] = {
#define KOYOMI_SDL_ENTRY(name) {"SDL_" #name, reinterpret_cast<void**>(&library.name)},
      KOYOMI_SDL_FUNCTIONS(KOYOMI_SDL_ENTRY)
#undef KOYOMI_SDL_ENTRY
  };
  for (const Entry& each : entries) {
    *each.slot = dlsym(opened, each.name);
    if (*each.slot == nullptr) {
      error = std::string("cannot load SDL: ") + each.name + " is missing";
      dlclose(opened);
      return false;
    }
  }
  handle = opened;
  return true;
}

const SdlLibrary& sdl() {
  return library;
}

}  // namespace host::window
