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

Layout fit(Size window, Size picture, bool four_by_three) {
  const Size base = window_size(picture, {1, four_by_three});
  const int scale = std::max(1, std::min(window.width / std::max(base.width, 1),
                                         window.height / std::max(base.height, 1)));
  const Size shown = window_size(picture, {scale, four_by_three});
  return {scale, {(window.width - shown.width) / 2, (window.height - shown.height) / 2}, shown};
}

int first_scale(Size screen, Size picture, const WindowOptions& options) {
  int scale = options.scale;
  while (scale > 1) {
    const Size window = window_size(picture, {scale, options.four_by_three});
    if (window.width <= screen.width && window.height <= screen.height) break;
    --scale;
  }
  return scale;
}

}  // namespace host::window
