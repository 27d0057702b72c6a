// The graphics cursor of the PC-98 bus mouse as a program draws it and a view shows it.
#pragma once
#include <array>
#include <cstdint>

namespace platform {

struct MouseCursorView {
  bool visible = false;
  int x = 0, y = 0;          // pixel of the hot spot
  int hot_x = 0, hot_y = 0;  // hot spot within the 16 x 16 cell
  uint8_t colour1 = 7, colour2 = 6;
  std::array<uint16_t, 32> pattern{};  // 16 outline rows, then 16 fill rows; bit 15 leftmost
};

}  // namespace platform
