/*
 * Opens a library, looks up each listed symbol and reports the first failure as a message;
 * RTLD_NOW makes unresolved functions fail at loading, not at a later call.
 */
#include "host/common/shared_library.h"

#include <dlfcn.h>

namespace host {

std::optional<std::string> load_library(const char* soname, const char* what,
                                        std::span<const LibraryEntry> entries) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::string("cannot load ") + what + ": " + dlerror();
  for (const LibraryEntry& entry : entries) {
    *entry.slot = dlsym(handle, entry.name);
    // After this failure no slot may be used: those filled earlier hold addresses from the library
    // closed here.
    if (*entry.slot == nullptr) {
      dlclose(handle);
      return std::string("cannot load ") + what + ": " + entry.name + " is missing";
    }
  }
  return std::nullopt;
}

}  // namespace host
