// Each pixel is one byte: its ink and paper colour numbers, a nibble each. Raster operations follow
// the VGA graphics controller: the plane mask limits which colour bits an operation can change.
#include "platform/devices/graphics_plane.h"

#include <algorithm>
#include <bit>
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

// The masks of one operation on the eight pixels of a tile's row, read as a word, that touches
// only the `count` of them from `first` on: the others are kept and not flipped.
struct RowOperation {
  uint64_t keep;
  uint64_t flip;
};

RowOperation box_row_operation(int first, int count, uint64_t keep8, uint64_t flip8) {
  assert(first >= 0 && count > 0 && first + count <= 8);
  const uint64_t ones = count == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * count)) - 1;
  // Pixel i is the word's byte i: its low byte first on a little-endian machine.
  const int shift = std::endian::native == std::endian::little ? first : 8 - first - count;
  const uint64_t mask = ones << (8 * shift);
  return {keep8 | ~mask, flip8 & mask};
}

}  // namespace

GraphicsPlane::GraphicsPlane(int width, int height)
    : width_(width),
      height_(height),
      tile_columns_((width + kTileWidth - 1) / kTileWidth),
      whole_tile_columns_(width / kTileWidth),
      whole_tile_rows_(height / kTileHeight) {
  tiles_.resize(static_cast<size_t>(tile_columns_) * ((height + kTileHeight - 1) / kTileHeight));
  pixels_.resize(tiles_.size() * kTilePixels);
  assert(width > 0 && height > 0);
}

// Gives a plain tile its pixels, so that they can be changed one by one. Those of a tile cut
// off at the plane's edge are set too, and never read.
void GraphicsPlane::draw_tile(int tile_column, int tile_row) {
  const size_t tile = static_cast<size_t>(tile_row) * tile_columns_ + tile_column;
  if (tiles_[tile] == kDrawn) return;
  std::memset(pixels_.data() + tile * kTilePixels, tiles_[tile], kTilePixels);
  tiles_[tile] = kDrawn;
}

void GraphicsPlane::set_pixel(int x, int y, uint8_t colour) {
  if (!contains(x, y)) return;
  draw_tile(x / kTileWidth, y / kTileHeight);
  pixels_[index(x, y)] = both(colour, colour);
  ++generation_;
}

void GraphicsPlane::apply(int x1, int y1, int x2, int y2, uint8_t keep, uint8_t flip) {
  const uint64_t keep8 = keep * every_byte, flip8 = flip * every_byte;
  for (int tile_row = y1 / kTileHeight; tile_row <= y2 / kTileHeight; ++tile_row) {
    const int top = tile_row * kTileHeight;
    const int bottom = std::min(top + kTileHeight, height_) - 1;
    const int from_y = std::max(y1, top), to_y = std::min(y2, bottom);
    for (int tile_column = x1 / kTileWidth; tile_column <= x2 / kTileWidth; ++tile_column) {
      const int left = tile_column * kTileWidth;
      const int right = std::min(left + kTileWidth, width_) - 1;
      const size_t tile_index = static_cast<size_t>(tile_row) * tile_columns_ + tile_column;
      int16_t& tile = tiles_[tile_index];
      const bool whole = x1 <= left && x2 >= right && y1 <= top && y2 >= bottom;
      if (whole && (tile != kDrawn || keep == 0)) {
        const uint8_t was = tile == kDrawn ? 0 : static_cast<uint8_t>(tile);
        tile = static_cast<uint8_t>((was & keep) ^ flip);
        continue;
      }
      draw_tile(tile_column, tile_row);
      // A tile's row is eight bytes, its rows kTileWidth bytes apart: the box's part of each row
      // is one operation on all eight, with the bytes outside the box kept as they are.
      const int from_x = std::max(x1, left);
      const RowOperation row =
          box_row_operation(from_x - left, std::min(x2, right) - from_x + 1, keep8, flip8);
      uint8_t* at = pixels_.data() + tile_index * kTilePixels +
                    static_cast<size_t>((from_y - top) * kTileWidth);
      for (int y = from_y; y <= to_y; ++y, at += kTileWidth) {
        uint64_t eight;
        std::memcpy(&eight, at, sizeof eight);
        eight = (eight & row.keep) ^ row.flip;
        std::memcpy(at, &eight, sizeof eight);
      }
    }
  }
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
  if (x1 <= x2 && y1 <= y2) {
    apply(x1, y1, x2, y2, both(nibble.keep, nibble.keep), both(nibble.flip, nibble.flip));
  }
  ++generation_;
}

void GraphicsPlane::paint_cell(int x, int y, int width, int height, uint8_t ink, uint8_t paper) {
  const int x1 = std::max(x, 0), y1 = std::max(y, 0);
  const int x2 = std::min(x + width, width_) - 1, y2 = std::min(y + height, height_) - 1;
  if (x1 <= x2 && y1 <= y2) apply(x1, y1, x2, y2, 0, both(ink, paper));
  ++generation_;
}

// Tile by tile: a whole tile is set to its value; a cut one, or one off the plane, painted as a
// cell, pixel by pixel where it is on the plane.
void GraphicsPlane::paint_tiles_cut(int tile_column, int tile_row, int count, uint8_t ink,
                                    uint8_t paper) {
  for (int column = tile_column; column < tile_column + count; ++column) {
    if (column >= 0 && column < whole_tile_columns_ && tile_row >= 0 &&
        tile_row < whole_tile_rows_) {
      paint_tiles(column, tile_row, 1, ink, paper);
    } else {
      paint_cell(column * kTileWidth, tile_row * kTileHeight, kTileWidth, kTileHeight, ink, paper);
    }
  }
}

void GraphicsPlane::tile_centres(int tile_row, std::span<uint8_t> out) const {
  const int y = tile_row * kTileHeight + kTileHeight / 2;
  size_t column = 0;
  if (y >= 0 && y < height_) {
    // Tiles whose centre, kTileWidth / 2 right of their left edge, is left of the right edge.
    const size_t on_plane =
        std::min(out.size(), static_cast<size_t>(width_ + kTileWidth / 2 - 1) / kTileWidth);
    // Local pointers: a byte stored to `out` might otherwise be the plane's own vectors.
    const size_t first = static_cast<size_t>(tile_row) * tile_columns_;
    const int16_t* tiles = tiles_.data() + first;
    const uint8_t* centres = pixels_.data() + first * kTilePixels + kCentre;
    uint8_t* to = out.data();
    for (; column < on_plane; ++column) {
      to[column] = tiles[column] != kDrawn ? static_cast<uint8_t>(tiles[column])
                                           : centres[column * kTilePixels];
    }
  }
  std::fill(out.begin() + column, out.end(), uint8_t{0});
}

// Every tile plain: what the pixel array holds no longer counts. A plane cleared to colour 0, as
// every mode set clears it, is all zero bytes, set at once.
void GraphicsPlane::clear(uint8_t colour) {
  const int16_t value = both(colour, colour);
  if (value == 0) {
    std::memset(tiles_.data(), 0, tiles_.size() * sizeof tiles_[0]);
  } else {
    std::fill(tiles_.begin(), tiles_.end(), value);
  }
  ++generation_;
}

bool GraphicsPlane::same_tile(const GraphicsPlane& other, int tile_column, int tile_row) const {
  const size_t tile = static_cast<size_t>(tile_row) * tile_columns_ + tile_column;
  if (tiles_[tile] != kDrawn && other.tiles_[tile] != kDrawn) {
    return tiles_[tile] == other.tiles_[tile];
  }
  const int left = tile_column * kTileWidth;
  const int top = tile_row * kTileHeight;
  for (int y = top; y < std::min(top + kTileHeight, height_); ++y) {
    for (int x = left; x < std::min(left + kTileWidth, width_); ++x) {
      if (value_at(x, y) != other.value_at(x, y)) return false;
    }
  }
  return true;
}

}  // namespace platform
