// libpng's simplified API: one call each way, errors as a message in the control structure.
// The library is loaded when a picture is first written or read, not at every start: most runs
// write none, and mapping it (with zlib) is a good part of a start's cost.
#include "host/pixel/png_file.h"

#include "text/whole_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/common/shared_library.h"

namespace host::pixel {
namespace {

struct Png {
  decltype(&png_image_write_to_stdio) write_to_stdio = nullptr;
  decltype(&png_image_begin_read_from_file) begin_read_from_file = nullptr;
  decltype(&png_image_finish_read) finish_read = nullptr;
  decltype(&png_image_free) free = nullptr;
};

// The library's entry points, or the reason it cannot be loaded; tried once.
const Png* load_png(std::string& error) {
  static Png png;
  static const std::optional<std::string> failure = [] {
    const LibraryEntry entries[] = {
        {"png_image_write_to_stdio", reinterpret_cast<void**>(&png.write_to_stdio)},
        {"png_image_begin_read_from_file", reinterpret_cast<void**>(&png.begin_read_from_file)},
        {"png_image_finish_read", reinterpret_cast<void**>(&png.finish_read)},
        {"png_image_free", reinterpret_cast<void**>(&png.free)},
    };
    return load_library("libpng16.so.16", "libpng", entries);
  }();
  if (failure) {
    error = *failure;
    return nullptr;
  }
  return &png;
}

}  // namespace

std::optional<std::string> write_png(const Image& image, const std::string& path) {
  std::vector<uint8_t> rgb;
  rgb.reserve(image.pixels.size() * 3);
  for (uint32_t pixel : image.pixels) {
    rgb.push_back(static_cast<uint8_t>(pixel >> 16));
    rgb.push_back(static_cast<uint8_t>(pixel >> 8));
    rgb.push_back(static_cast<uint8_t>(pixel));
  }
  std::string error;
  const Png* library = load_png(error);
  if (library == nullptr) return error;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  png.flags = PNG_IMAGE_FLAG_FAST;  // a screen compresses well anyway; the time is worth more
  return text::replace_whole_file(path, [&](std::FILE* file) -> std::optional<std::string> {
    if (library->write_to_stdio(&png, file, 0, rgb.data(), 0, nullptr) != 0) return std::nullopt;
    return std::string(png.message);
  });
}

std::optional<Image> read_png(const std::string& path, std::string* why) {
  std::string error;
  const Png* library = load_png(error);
  if (library == nullptr) {
    if (why != nullptr) *why = error;
    return std::nullopt;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (library->begin_read_from_file(&png, path.c_str()) == 0) {
    if (why != nullptr) *why = png.message;
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (library->finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
    if (why != nullptr) *why = png.message;
    library->free(&png);
    return std::nullopt;
  }
  Image image(static_cast<int>(png.width), static_cast<int>(png.height));
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  }
  return image;
}

}  // namespace host::pixel
