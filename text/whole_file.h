// Reading a whole host file (the settings' input script, the font, a batch file): the bytes, or
// why not. Only a regular file is read, and only up to a size its caller gives, so that no path
// (a FIFO without a writer, /dev/zero, a file that keeps growing) makes a process wait without
// end or read until memory runs out.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace host {

// Appends the file's bytes to `text`; the reason when it cannot ("not a regular file", "larger
// than N bytes", or strerror's text), else nothing. Nothing is appended when it fails.
std::optional<std::string> read_whole_file(const std::string& path, std::string& text,
                                           size_t max_bytes);

}  // namespace host
