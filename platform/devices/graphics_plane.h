// A 16-colour graphics plane: width x height pixels, each a 4-bit colour number.
//
// Every pixel holds two values: ink, what it shows where a text glyph covers it, and paper, what
// it shows elsewhere. Graphics operations change both alike; only the AT display driver, which
// paints text cells onto the plane, sets them apart (glyph colour as ink, background as paper).
// This keeps the plane exact to the pixel without a font: a renderer with a font picks ink or
// paper per pixel, a text view reads them at a cell's centre.
//
// The plane is kept in tiles of a text cell's size, 8 x 16. A tile is plain, every pixel of it the
// same ink and paper, held as that one value, or drawn, its pixels in the pixel array. Clearing the
// plane, and painting a text cell on its own tile, set tile values only: a screen of text and a few
// boxes touches little of the plane's memory, and repainting every cell of it costs a store each.
#pragma once
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <vector>

namespace platform {

// The VGA graphics controller's functions, which the PC-98 side uses as plain replace.
enum class RasterOp : uint8_t { Replace, And, Or, Xor };

// Memory that starts as zero bytes, from calloc: a plane's worth comes as fresh pages that the C
// library knows are zero, so a plane costs nothing until it is drawn on (most never are), and
// its tiles are not cleared one by one.
template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(size_t n) {
    if (void* memory = std::calloc(n, sizeof(T))) return static_cast<T*>(memory);
    throw std::bad_alloc();
  }
  void deallocate(T* memory, size_t) { std::free(memory); }
  // A new element keeps the zero it was allocated with; a copy is a copy.
  template <typename U>
  void construct(U*) {}
  template <typename U, typename Value>
  void construct(U* at, Value&& value) {
    ::new (static_cast<void*>(at)) U(static_cast<Value&&>(value));
  }
  bool operator==(const ZeroedAllocator&) const { return true; }
};

class GraphicsPlane {
 public:
  GraphicsPlane(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // 0 outside the plane. Inline: a picture reads every pixel.
  uint8_t paper(int x, int y) const { return contains(x, y) ? value_at(x, y) & 0x0F : 0; }
  uint8_t ink(int x, int y) const { return contains(x, y) ? value_at(x, y) >> 4 : 0; }

  // The pixels at the centres of the tiles of a tile row, from column 0 on, one for each byte of
  // `out`: ink in the high nibble and paper in the low one, 0 outside the plane. That is where a
  // text view reads the colours of the text cells on the tiles; it reads a row of cells at once.
  void tile_centres(int tile_row, std::span<uint8_t> out) const;

  void set_pixel(int x, int y, uint8_t colour);
  // Fills the rectangle between two corner pixels, both included, in any corner order, clipped to
  // the plane. plane_mask selects the colour bits that the operation touches (0x0F: all four).
  void fill_box(int x1, int y1, int x2, int y2, uint8_t colour, RasterOp op, uint8_t plane_mask);
  // Paints a text cell's rectangle: ink and paper set apart.
  void paint_cell(int x, int y, int width, int height, uint8_t ink, uint8_t paper);
  // The same for `count` cells side by side in one colour pair, each one whole tile, as the AT's
  // text cells are: a run on the plane is a fill of tile values, checked once.
  void paint_tiles(int tile_column, int tile_row, int count, uint8_t ink, uint8_t paper) {
    assert(count > 0);
    if (tile_column < 0 || tile_column + count > whole_tile_columns_ || tile_row < 0 ||
        tile_row >= whole_tile_rows_) {
      return paint_tiles_cut(tile_column, tile_row, count, ink, paper);
    }
    std::fill_n(tiles_.data() + static_cast<size_t>(tile_row) * tile_columns_ + tile_column, count,
                static_cast<int16_t>(both(ink, paper)));
    generation_ += static_cast<unsigned>(count);
  }
  void clear(uint8_t colour);

  uint64_t generation() const { return generation_; }

  // Whether a tile shows the same ink and paper in every pixel as the same tile of `other`, a
  // plane of the same size: a renderer that keeps the plane it drew redraws only what differs.
  bool same_tile(const GraphicsPlane& other, int tile_column, int tile_row) const;
  int tile_columns() const { return tile_columns_; }
  int tile_rows() const { return static_cast<int>(tiles_.size()) / tile_columns_; }

  static constexpr int kTileWidth = 8;
  static constexpr int kTileHeight = 16;

 private:
  static constexpr int16_t kDrawn = -1;  // a tile whose pixels are in pixels_
  static constexpr size_t kTilePixels = kTileWidth * kTileHeight;
  static constexpr size_t kCentre = (kTileHeight / 2) * kTileWidth + kTileWidth / 2;  // in a tile

  // Pixel or tile values: ink in the high nibble, paper in the low one.
  static constexpr uint8_t both(uint8_t ink, uint8_t paper) {
    return static_cast<uint8_t>((ink & 0x0F) << 4 | (paper & 0x0F));
  }
  // Pixels are stored tile by tile, each tile's rows one after the other: a drawn tile is 128
  // bytes together, not 16 rows a plane's width apart, so drawing in a few tiles touches few
  // pages.
  size_t index(int x, int y) const {
    return tile_of(x, y) * kTilePixels + (y % kTileHeight) * kTileWidth + x % kTileWidth;
  }
  size_t tile_of(int x, int y) const {
    return static_cast<size_t>(y / kTileHeight) * tile_columns_ + x / kTileWidth;
  }
  uint8_t value_at(int x, int y) const {
    const int16_t tile = tiles_[tile_of(x, y)];
    return tile == kDrawn ? pixels_[index(x, y)] : static_cast<uint8_t>(tile);
  }
  void draw_tile(int tile_column, int tile_row);
  // paint_tiles where the run reaches off the plane or into tiles cut off at its edges.
  void paint_tiles_cut(int tile_column, int tile_row, int count, uint8_t ink, uint8_t paper);
  // (value & keep) ^ flip on every pixel of a box already clipped to the plane.
  void apply(int x1, int y1, int x2, int y2, uint8_t keep, uint8_t flip);

  int width_;
  int height_;
  int tile_columns_;
  int whole_tile_columns_;  // tiles not cut off at the right and bottom edges
  int whole_tile_rows_;
  std::vector<uint8_t, ZeroedAllocator<uint8_t>> pixels_;  // one byte per pixel, by tile
  // Row-major: a plain value or kDrawn; every tile starts plain in colour 0, a zero.
  std::vector<int16_t, ZeroedAllocator<int16_t>> tiles_;
  uint64_t generation_ = 1;
};

}  // namespace platform
