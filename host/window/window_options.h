// The window's geometry from its options (host_settings.h: KOYOMI_SCALE, 1 to 8, default 2;
// KOYOMI_ASPECT, "square" pixels, the default, or "4:3", the shape of the machines' monitors,
// which stretches the PC-98's 640 x 400 to 640 x 480 before scaling).
//
// Square is the default because only then is every emulated pixel the same block of window
// pixels: stretched, 5 lines become 6, so one line in five is doubled and the one-pixel
// checkerboard of the block digits and the one-pixel light lines come out uneven.
#pragma once
#include "host/common/host_settings.h"

namespace host::window {

struct Size {
  int width;
  int height;
  bool operator==(const Size&) const = default;
};

// The window's inner size for a picture of `picture` pixels.
Size window_size(Size picture, const WindowOptions& options);

// The emulated pixel under window pixel (x, y) of a window of `window` pixels showing `picture`,
// clamped to the picture.
struct Point {
  int x;
  int y;
  bool operator==(const Point&) const = default;
};
Point picture_point(Point in_window, Size window, Size picture);

// Where a window of `window` pixels shows the picture: scaled by the largest whole number at
// which it fits (1 when none does), centred, the rest black as a monitor's surround. `origin`
// may be negative: a window smaller than the picture shows its middle.
struct Layout {
  int scale;
  Point origin;  // the window pixel of the picture's top left corner
  Size shown;    // the window pixels the picture covers
  bool operator==(const Layout&) const = default;
};
Layout fit(Size window, Size picture, bool four_by_three);

// The scale of the first window on a screen whose usable part is `screen`: the largest whole
// number, at most the options' scale, at which the window fits it; 1 when none does.
int first_scale(Size screen, Size picture, const WindowOptions& options);

}  // namespace host::window
