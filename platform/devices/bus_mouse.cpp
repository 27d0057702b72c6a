/*
 * Clamps each reported position to the plane before storing it, so an installed handler sees only
 * coordinates within range.
 */
#include "platform/devices/bus_mouse.h"

#include <algorithm>

namespace platform {

void BusMouse::report(int x, int y, int buttons) {
  place(x, y);
  state_.buttons = buttons & 3;  // a two-button mouse
  if (handler_) handler_(state_);
}

void BusMouse::place(int x, int y) {
  state_.x = std::clamp(x, 0, kMaxX);
  state_.y = std::clamp(y, 0, kMaxY);
}

}  // namespace platform
