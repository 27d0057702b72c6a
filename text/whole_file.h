// Reading a whole host file (the settings, the font, a batch file): the bytes, or why not.
#pragma once
#include <optional>
#include <string>

namespace host {

// Appends the file's bytes to `text`; the reason (strerror) when it cannot, else nothing.
std::optional<std::string> read_whole_file(const std::string& path, std::string& text);

}  // namespace host
