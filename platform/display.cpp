// Builds the cell-by-cell view of either display. The colour a cell shows is read where a
// renderer would find it: on the PC-98 the text colour in front of the graphics pixel at the
// cell's centre; on the AT in mode 0x12 the ink and paper that the display driver painted there.
//
// The view's generation is a hash of everything it is made of, so it moves whenever the text,
// the plane, the palette, the user-defined characters or the mouse cursor changed.
#include "platform/display.h"

#include <cassert>
#include <span>
#include <vector>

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

// The view's cells are set field by field where they stand, over the default cell: a whole cell
// built and copied costs more. The attribute flags stay false on the AT.
void set_cell(DisplayCell& shown, const TextCell& cell, uint8_t fg, uint8_t bg) {
  shown.code = cell.code;
  shown.part = cell.part;
  shown.fg = fg;
  shown.bg = bg;
}

// PC-98 text: glyph pixels in the text colour, the rest showing the graphics behind; reverse
// video swaps the two, secret hides the glyph.
void set_pc98_cell(DisplayCell& shown, const TextCell& cell, uint8_t behind) {
  const TextAttr attr = cell.attr;
  const uint8_t glyph = attr.reverse ? behind : attr.colour;
  const uint8_t ground = attr.reverse ? attr.colour : behind;
  set_cell(shown, cell, attr.secret ? ground : glyph, ground);
  shown.underline = attr.underline;
  shown.reverse = attr.reverse;
  shown.secret = attr.secret;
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

}  // namespace

DisplayView view_of(const Pc98Video& video, const MouseCursorView& mouse) {
  DisplayView view = empty_view(Family::Pc98, video.text, video.palette);
  std::vector<uint8_t> centres(view.columns);  // a row's tile centres: 0, black, while hidden
  DisplayCell* shown = view.cells.data();
  for (int row = 0; row < view.rows; ++row) {
    if (video.graphics_shown) video.graphics.tile_centres(row, centres);
    const std::span<const TextCell> cells = video.text.row_cells(row);
    for (int column = 0; column < view.columns; ++column) {
      set_pc98_cell(*shown++, cells[column], centres[column] & 0x0F);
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
  std::vector<uint8_t> centres(view.columns);
  DisplayCell* shown = view.cells.data();
  for (int row = 0; row < view.rows; ++row) {
    const std::span<const TextCell> cells = video.text.row_cells(row);
    if (!video.graphics_mode()) {
      for (const TextCell& cell : cells) {
        set_cell(*shown++, cell, kIbmToShared[cell.attr.colour & 15],
                 kIbmToShared[cell.attr.background & 15]);
      }
    } else if (video.graphics.contains(0, kCellHeight * row + kCellHeight / 2)) {
      // The display driver painted the row's cells on the plane: ink and paper are read there.
      video.graphics.tile_centres(row, centres);
      for (int column = 0; column < view.columns; ++column) {
        set_cell(*shown++, cells[column], centres[column] >> 4, centres[column] & 0x0F);
      }
    } else {
      // Rows past the plane's foot keep their own colours.
      for (const TextCell& cell : cells) {
        set_cell(*shown++, cell, cell.attr.colour, cell.attr.background);
      }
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
