// The PC-98 bus mouse: where the pointer is and which buttons are down, the interrupt handler a
// program may install to hear of every change, and the graphics cursor the handler draws.
#pragma once
#include <functional>

#include "platform/devices/mouse_cursor.h"

namespace platform {

struct MouseReport {
  int x;        // 0..639
  int y;        // 0..399
  int buttons;  // bit 0 left, bit 1 right
};

class BusMouse {
 public:
  using Handler = std::function<void(const MouseReport&)>;
  static constexpr int kMaxX = 639;
  static constexpr int kMaxY = 399;

  // The pointer moved or a button changed: the position is clamped to the plane and the handler,
  // if one is installed, runs as the mouse interrupt would.
  void report(int x, int y, int buttons);
  // Puts the pointer at (x, y) without an interrupt, as a program that programs the counters.
  void place(int x, int y);
  const MouseReport& state() const { return state_; }

  void install_handler(Handler handler) { handler_ = std::move(handler); }
  void remove_handler() { handler_ = nullptr; }
  bool handler_installed() const { return static_cast<bool>(handler_); }

  MouseCursorView cursor;

 private:
  MouseReport state_{320, 200, 0};
  Handler handler_;
};

}  // namespace platform
