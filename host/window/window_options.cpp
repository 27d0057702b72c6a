/*
 * Works out the window's geometry in whole numbers, without calling SDL. window_size is the base:
 * fit takes it at scale 1 to see how often the picture goes into a window, and first_scale tries
 * it at falling scales. picture_point maps the other way, from window to picture.
 */
#include "host/window/window_options.h"

#include <algorithm>

namespace host::window {

Size window_size(Size picture, const WindowOptions& options) {
  const int height = options.four_by_three ? picture.width * 3 / 4 : picture.height;
  return {picture.width * options.scale, height * options.scale};
}

Point picture_point(Point in_window, Size window, Size picture) {
  const auto map = [](int at, int window_extent, int picture_extent) {
    if (window_extent <= 0) return 0;
    // Multiplied before dividing, in 64 bits: pixel 1279 of 1280 gives 639 of 640.
    const long long scaled = static_cast<long long>(at) * picture_extent / window_extent;
    return static_cast<int>(std::clamp<long long>(scaled, 0, picture_extent - 1));
  };
  return {map(in_window.x, window.width, picture.width),
          map(in_window.y, window.height, picture.height)};
}

Layout fit(Size window, Size picture, bool four_by_three) {
  const Size base = window_size(picture, {1, four_by_three});
  // For 640 x 400 at 4:3 in 1300 x 1000, the base is 640 x 480, the scale 2 and the origin (10,
  // 20).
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
