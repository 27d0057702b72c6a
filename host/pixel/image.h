// A picture of the emulated screen: one pixel a 32-bit 0xRRGGBB value, rows from the top.
#pragma once
#include <cstdint>
#include <vector>

namespace host::pixel {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row-major

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

}  // namespace host::pixel
