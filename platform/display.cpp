// Builds the cell-by-cell view of either display. The colour a cell shows is read where a
// renderer would find it: on the PC-98 the text colour in front of the graphics pixel at the
// cell's centre; on the AT in mode 0x12 the ink and paper that the display driver painted there.
//
// The view's generation is a hash of everything it is made of, so it moves whenever the text,
// the plane, the palette, the user-defined characters or the mouse cursor changed.
#include "platform/display.h"

#include <cassert>
#include <utility>

#include "platform/at_video.h"
#include "platform/pc98_video.h"

namespace platform {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// A text cell is one tile of the plane: its colours are read at the tile's centre.
static_assert(kCellWidth == GraphicsPlane::kTileWidth && kCellHeight == GraphicsPlane::kTileHeight);

// An FNV-1a hash over 64-bit words: cheap, and any change of a hashed value changes the result.
class Fnv1a {
 public:
  Fnv1a& add(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash_ = (hash_ ^ ((value >> (8 * i)) & 0xFF)) * 0x100000001B3ULL;
    }
    return *this;
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ULL;
};

void hash_palette(Fnv1a& hash, const Palette& palette) {
  for (uint32_t rgb : palette.rgb) hash.add(rgb);
}

void hash_mouse(Fnv1a& hash, const MouseCursorView& mouse) {
  hash.add(mouse.visible).add(mouse.x).add(mouse.y).add(mouse.hot_x).add(mouse.hot_y);
  hash.add(mouse.colour1).add(mouse.colour2);
  for (uint16_t word : mouse.pattern) hash.add(word);
}

void hash_user_characters(Fnv1a& hash, const std::map<uint16_t, std::array<uint8_t, 32>>& chars) {
  hash.add(chars.size());
  for (const auto& [code, pattern] : chars) {
    hash.add(code);
    for (uint8_t byte : pattern) hash.add(byte);
  }
}

DisplayView empty_view(Family family, const TextScreen& text, const Palette& palette) {
  DisplayView view;
  view.family = family;
  view.columns = text.columns();
  view.rows = text.rows();
  view.cells.resize(static_cast<size_t>(view.columns) * view.rows);
  view.palette = palette;
  view.cell_height = kCellHeight;
  return view;
}

// PC-98 text: glyph pixels in the text colour, the rest showing the graphics behind; reverse
// video swaps the two, secret hides the glyph.
DisplayCell pc98_cell(const TextCell& cell, uint8_t behind) {
  DisplayCell shown{cell.code,           cell.part,         cell.attr.colour, behind,
                    cell.attr.underline, cell.attr.reverse, cell.attr.secret};
  if (cell.attr.reverse) std::swap(shown.fg, shown.bg);
  if (cell.attr.secret) shown.fg = shown.bg;
  return shown;
}

// In text mode the VGA shows IBM attribute colours with its default palette; the view reports
// each as the number of the shared order whose colour it shows (IBM 1, dim blue, is 9; IBM 9,
// bright blue, is 1 ...), and its palette gives those numbers the text mode's own RGB.
constexpr uint8_t kIbmToShared[16] = {0, 9, 12, 13, 10, 11, 14, 15, 8, 1, 4, 5, 2, 3, 6, 7};

Palette text_mode_palette(const Palette& ibm) {
  Palette shared;
  for (int n = 0; n < 16; ++n) shared.rgb[kIbmToShared[n]] = ibm.rgb[n];
  return shared;
}

// `painted`: the cell's centre is on the plane of mode 0x12 (rows past the plane's foot keep their
// own colours).
DisplayCell at_cell(const TextCell& cell, const AtVideo& video, int column, int row, bool painted) {
  DisplayCell shown{cell.code, cell.part, cell.attr.colour, cell.attr.background};
  if (!video.graphics_mode()) {
    shown.fg = kIbmToShared[shown.fg & 15];
    shown.bg = kIbmToShared[shown.bg & 15];
  } else if (painted) {
    const uint8_t centre = video.graphics.tile_centre(column, row);
    shown.fg = centre >> 4;
    shown.bg = centre & 0x0F;
  }
  return shown;
}

}  // namespace

DisplayView view_of(const Pc98Video& video, const MouseCursorView& mouse) {
  DisplayView view = empty_view(Family::Pc98, video.text, video.palette);
  DisplayCell* shown = view.cells.data();
  for (int row = 0; row < view.rows; ++row) {
    for (int column = 0; column < view.columns; ++column) {
      const uint8_t behind =
          video.graphics_shown ? video.graphics.tile_centre(column, row) & 0x0F : 0;
      *shown++ = pc98_cell(video.text.at(column, row), behind);
    }
  }
  if (video.graphics_shown) view.plane = &video.graphics;
  view.user_characters = &video.user_characters;
  view.mouse = mouse;
  Fnv1a hash;
  hash.add(video.text.generation()).add(video.graphics.generation()).add(video.graphics_shown);
  hash_palette(hash, video.palette);
  hash_mouse(hash, mouse);
  hash_user_characters(hash, video.user_characters);
  view.generation = hash.value();
  return view;
}

DisplayView view_of(const AtVideo& video) {
  DisplayView view = empty_view(Family::At, video.text, video.palette);
  // The plane is as wide as the text: only a row can be off it.
  assert(view.columns * kCellWidth <= video.graphics.width());
  DisplayCell* shown = view.cells.data();
  for (int row = 0; row < view.rows; ++row) {
    const bool painted = video.graphics.contains(0, kCellHeight * row + kCellHeight / 2);
    for (int column = 0; column < view.columns; ++column) {
      *shown++ = at_cell(video.text.at(column, row), video, column, row, painted);
    }
  }
  if (video.graphics_mode()) {
    view.plane = &video.graphics;
  } else {
    view.palette = text_mode_palette(video.palette);
  }
  Fnv1a hash;
  hash.add(video.text.generation()).add(video.graphics.generation()).add(video.mode);
  hash_palette(hash, video.palette);
  view.generation = hash.value();
  return view;
}

}  // namespace platform
