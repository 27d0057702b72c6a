/*
 * Creates the library's state on first use in a machine and returns that same object afterwards.
 */
#include "machine/screen_library/library_state.h"

#include <memory>

LibraryState& library_state() {
  auto& memory = platform::library_memory(platform::current_machine());
  if (!memory) memory = std::make_unique<LibraryState>();
  // The cast relies on this slot holding nothing but a LibraryState.
  return static_cast<LibraryState&>(*memory);
}
