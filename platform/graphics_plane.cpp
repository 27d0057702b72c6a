// Each pixel is one byte: its ink and paper colour numbers, a nibble each. Raster operations follow
// the VGA graphics controller: the plane mask limits which colour bits an operation can change.
#include "platform/graphics_plane.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// Every raster operation on a colour number is `(pixel & keep) ^ flip` for some pair of masks.
struct BitOperation {
  uint8_t keep;
  uint8_t flip;
};

BitOperation bit_operation(RasterOp op, uint8_t colour, uint8_t mask) {
  const uint8_t set = colour & mask;
  switch (op) {
    case RasterOp::Replace:  // (pixel & ~mask) | set
      return {static_cast<uint8_t>(~mask), set};
    case RasterOp::And:  // pixel & (colour | ~mask)
      return {static_cast<uint8_t>(colour | ~mask), 0};
    case RasterOp::Or:  // pixel | set
      return {static_cast<uint8_t>(~set), set};
    case RasterOp::Xor:  // pixel ^ set
      return {0xFF, set};
  }
  return {0xFF, 0};
}

constexpr uint64_t every_byte = 0x0101010101010101;  // a byte times this: it in all eight

constexpr uint8_t both(uint8_t ink, uint8_t paper) {
  return static_cast<uint8_t>((ink & 0x0F) << 4 | (paper & 0x0F));
}

}  // namespace

GraphicsPlane::GraphicsPlane(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {
  assert(width > 0 && height > 0);
}

uint8_t GraphicsPlane::paper(int x, int y) const {
  return contains(x, y) ? pixels_[index(x, y)] & 0x0F : 0;
}

uint8_t GraphicsPlane::ink(int x, int y) const {
  return contains(x, y) ? pixels_[index(x, y)] >> 4 : 0;
}

void GraphicsPlane::set_pixel(int x, int y, uint8_t colour) {
  if (!contains(x, y)) return;
  pixels_[index(x, y)] = both(colour, colour);
  untouched_ = false;
  ++generation_;
}

void GraphicsPlane::fill_box(int x1, int y1, int x2, int y2, uint8_t colour, RasterOp op,
                             uint8_t plane_mask) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, width_ - 1);
  y2 = std::min(y2, height_ - 1);
  // Ink and paper alike: the operation on both nibbles of each byte at once.
  const BitOperation nibble = bit_operation(op, colour & 0x0F, plane_mask & 0x0F);
  const uint8_t keep = both(nibble.keep, nibble.keep);
  const uint8_t flip = both(nibble.flip, nibble.flip);
  // Eight pixels a step: a highlight bar is thousands of them, redrawn on every key.
  const uint64_t keep8 = keep * every_byte, flip8 = flip * every_byte;
  for (int y = y1; y <= y2; ++y) {
    uint8_t* at = pixels_.data() + index(x1, y);
    uint8_t* const end = at + (x2 - x1 + 1);
    for (; end - at >= 8; at += 8) {
      uint64_t eight;
      std::memcpy(&eight, at, 8);
      eight = (eight & keep8) ^ flip8;
      std::memcpy(at, &eight, 8);
    }
    for (; at < end; ++at) *at = static_cast<uint8_t>((*at & keep) ^ flip);
  }
  untouched_ = false;
  ++generation_;
}

void GraphicsPlane::paint_cell(int x, int y, int width, int height, uint8_t ink, uint8_t paper) {
  const int x_begin = std::max(x, 0);
  const int x_end = std::min(x + width, width_);
  const int y_end = std::min(y + height, height_);
  if (x_begin < x_end) {
    // A text cell is 8 pixels wide: a library fill per pixel row would cost more than the row.
    const uint8_t value = both(ink, paper);
    const uint64_t eight = value * every_byte;
    const int count = x_end - x_begin;
    uint8_t* at = pixels_.data() + index(x_begin, std::max(y, 0));
    for (int row = std::max(y, 0); row < y_end; ++row, at += width_) {
      if (count == 8) {
        std::memcpy(at, &eight, 8);
        continue;
      }
      for (int i = 0; i < count; ++i) at[i] = value;
    }
  }
  untouched_ = false;
  ++generation_;
}

void GraphicsPlane::clear(uint8_t colour) {
  const uint8_t value = both(colour, colour);
  // A plane all zero already (never drawn on, or cleared to zero since) stays as it is: writing
  // it would touch every page of it.
  if (value != 0 || !untouched_) std::fill(pixels_.begin(), pixels_.end(), value);
  untouched_ = value == 0;
  ++generation_;
}

}  // namespace platform
