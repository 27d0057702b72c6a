// Ink and paper are two equal-sized arrays of 4-bit colour numbers. Raster operations follow
// the VGA graphics controller: the plane mask limits which colour bits an operation can change.
#include "platform/graphics_plane.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <utility>

namespace platform {
namespace {

uint8_t apply(RasterOp op, uint8_t pixel, uint8_t colour, uint8_t mask) {
  switch (op) {
    case RasterOp::Replace:
      return static_cast<uint8_t>((pixel & ~mask) | (colour & mask));
    case RasterOp::And:
      return static_cast<uint8_t>(pixel & (colour | ~mask));
    case RasterOp::Or:
      return static_cast<uint8_t>(pixel | (colour & mask));
    case RasterOp::Xor:
      return static_cast<uint8_t>(pixel ^ (colour & mask));
  }
  return pixel;
}

}  // namespace

GraphicsPlane::GraphicsPlane(int width, int height)
    : width_(width),
      height_(height),
      paper_(static_cast<size_t>(width) * height, 0),
      ink_(static_cast<size_t>(width) * height, 0) {
  assert(width > 0 && height > 0);
}

uint8_t GraphicsPlane::paper(int x, int y) const {
  return contains(x, y) ? paper_[index(x, y)] : 0;
}

uint8_t GraphicsPlane::ink(int x, int y) const {
  return contains(x, y) ? ink_[index(x, y)] : 0;
}

void GraphicsPlane::set_pixel(int x, int y, uint8_t colour) {
  if (!contains(x, y)) return;
  paper_[index(x, y)] = ink_[index(x, y)] = colour & 0x0F;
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
  const uint8_t mask = plane_mask & 0x0F;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const size_t i = index(x, y);
      paper_[i] = apply(op, paper_[i], colour, mask) & 0x0F;
      ink_[i] = apply(op, ink_[i], colour, mask) & 0x0F;
    }
  }
  ++generation_;
}

void GraphicsPlane::paint_cell(int x, int y, int width, int height, uint8_t ink, uint8_t paper) {
  const int x_end = std::min(x + width, width_);
  const int y_end = std::min(y + height, height_);
  for (int row = std::max(y, 0); row < y_end; ++row) {
    for (int column = std::max(x, 0); column < x_end; ++column) {
      ink_[index(column, row)] = ink & 0x0F;
      paper_[index(column, row)] = paper & 0x0F;
    }
  }
  ++generation_;
}

void GraphicsPlane::clear(uint8_t colour) {
  std::fill(paper_.begin(), paper_.end(), colour & 0x0F);
  std::fill(ink_.begin(), ink_.end(), colour & 0x0F);
  ++generation_;
}

}  // namespace platform
