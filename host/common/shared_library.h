// Libraries loaded when first needed rather than linked in (libpng, SDL): most runs need
// neither, and mapping them at every start costs more than the launcher's whole first screen.
#pragma once
#include <optional>
#include <span>
#include <string>

namespace host {

struct LibraryEntry {
  const char* name;  // the symbol
  void** slot;       // where its address goes
};

// Opens `soname` and fills every entry's slot, keeping the library to the end of the process.
// When it cannot, "cannot load WHAT: why" and nothing is kept open.
std::optional<std::string> load_library(const char* soname, const char* what,
                                        std::span<const LibraryEntry> entries);

}  // namespace host
