// Pictures as PNG files (8-bit RGB), and back, for the screen dumps and their tests.
#pragma once
#include <optional>
#include <string>

#include "host/pixel/image.h"

namespace host::pixel {

// Writes `image` to `path`, replacing the file; the reason when it cannot.
std::optional<std::string> write_png(const Image& image, const std::string& path);
// The picture in a PNG file, or the reason it cannot be read.
std::optional<Image> read_png(const std::string& path, std::string* why = nullptr);

}  // namespace host::pixel
