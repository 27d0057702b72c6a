#include "host/window/window_options.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace host::window {
namespace {

constexpr int kMaxScale = 8;

const char* setting(const Getenv& getenv, const char* name) {
  const char* value = getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::variant<WindowOptions, std::string> read_window_options(const Getenv& getenv) {
  WindowOptions options;
  if (const char* value = setting(getenv, "KOYOMI_SCALE")) {
    const std::string_view text = value;
    int scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc{} || end != text.data() + text.size() || scale < 1 ||
        scale > kMaxScale) {
      return "KOYOMI_SCALE must be a whole number from 1 to " + std::to_string(kMaxScale) + ": " +
             std::string(text);
    }
    options.scale = scale;
  }
  if (const char* value = setting(getenv, "KOYOMI_ASPECT")) {
    if (std::strcmp(value, "4:3") == 0) {
      options.four_by_three = true;
    } else if (std::strcmp(value, "square") != 0) {
      return "KOYOMI_ASPECT must be square or 4:3: " + std::string(value);
    }
  }
  return options;
}

Size window_size(Size picture, const WindowOptions& options) {
  const int height = options.four_by_three ? picture.width * 3 / 4 : picture.height;
  return {picture.width * options.scale, height * options.scale};
}

Point picture_point(Point in_window, Size window, Size picture) {
  const auto map = [](int at, int window_extent, int picture_extent) {
    if (window_extent <= 0) return 0;
    const long long scaled = static_cast<long long>(at) * picture_extent / window_extent;
    return static_cast<int>(std::clamp<long long>(scaled, 0, picture_extent - 1));
  };
  return {map(in_window.x, window.width, picture.width),
          map(in_window.y, window.height, picture.height)};
}

}  // namespace host::window
