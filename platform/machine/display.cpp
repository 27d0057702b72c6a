// Builds the cell-by-cell view of either display. The colour a cell shows is read where a
// renderer would find it: on the PC-98 the text colour in front of the graphics pixel at the
// cell's centre; on the AT in mode 0x12 the ink and paper that the display driver painted there.
//
// The view's generation is a hash of everything it is made of, so it moves whenever the text,
// the plane, the palette, the user-defined characters or the mouse cursor changed.
#include "platform/machine/display.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "platform/devices/at_video.h"
#include "platform/devices/pc98_video.h"

namespace platform {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// A text cell is one tile of the plane: its colours are read at the tile's centre.
static_assert(kCellWidth == GraphicsPlane::kTileWidth && kCellHeight == GraphicsPlane::kTileHeight);

// A hash over 64-bit words, each mixed in with a multiply and a shift: a few instructions a word,
// and as each step is one to one in the word it takes and in the hash so far, any one changed
// value changes the result.
class WordHash {
 public:
  WordHash& add(uint64_t value) {
    hash_ = (hash_ ^ value) * 0x100000001B3ULL;
    hash_ ^= hash_ >> 32;
    return *this;
  }
  // An array's bytes, eight to a word.
  template <typename T, size_t N>
  WordHash& add_all(const std::array<T, N>& values) {
    static_assert(sizeof values % sizeof(uint64_t) == 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    for (size_t at = 0; at < sizeof values; at += sizeof(uint64_t)) {
      uint64_t word;
      std::memcpy(&word, bytes + at, sizeof word);
      add(word);
    }
    return *this;
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ULL;
};

void hash_mouse(WordHash& hash, const MouseCursorView& mouse) {
  hash.add(mouse.visible).add(mouse.x).add(mouse.y).add(mouse.hot_x).add(mouse.hot_y);
  hash.add(mouse.colour1).add(mouse.colour2);
  hash.add_all(mouse.pattern);
}

void hash_user_characters(WordHash& hash,
                          const std::map<uint16_t, std::array<uint8_t, 32>>& chars) {
  hash.add(chars.size());
  for (const auto& [code, pattern] : chars) hash.add(code).add_all(pattern);
}

DisplayView empty_view(Family family, const TextScreen& text, const Palette& palette) {
  DisplayView view;
  view.family = family;
  view.columns = text.columns();
  view.rows = text.rows();
  view.cells.reserve(static_cast<size_t>(view.columns) * view.rows);
  view.palette = palette;
  view.cell_height = kCellHeight;
  return view;
}

// A view's cells are set in a batch on the stack, a row of the usual screen, and appended a batch
// at a time to room reserved once: a vector filled with default cells and then set would write
// every cell twice, and one appended cell by cell reads its end again after each byte stored.
using CellBatch = std::array<DisplayCell, 80>;

// Sets `out[i]` from `cells[i]` and, where a family reads the plane, `centres[i]`, the tile
// centre of the same column.
using SetCells = void (*)(DisplayCell* out, std::span<const TextCell> cells,
                          const uint8_t* centres);

// Appends the cells of one text row, a batch at a time.
void append_row(std::vector<DisplayCell>& cells, CellBatch& batch, std::span<const TextCell> row,
                const uint8_t* centres, SetCells set) {
  for (size_t first = 0; first < row.size(); first += batch.size()) {
    const size_t count = std::min(batch.size(), row.size() - first);
    set(batch.data(), row.subspan(first, count), centres + first);
    cells.insert(cells.end(), batch.begin(), batch.begin() + static_cast<ptrdiff_t>(count));
  }
}

// A cell is set field by field where it stands: a whole cell built and copied costs more. The
// attribute flags stay false on the AT, as in the batch's default cells.
void set_cell(DisplayCell& shown, const TextCell& cell, uint8_t fg, uint8_t bg) {
  shown.code = cell.code;
  shown.part = cell.part;
  shown.fg = fg;
  shown.bg = bg;
}

// PC-98 text: glyph pixels in the text colour, the rest showing the graphics behind (the paper at
// the tile's centre); reverse video swaps the two, secret hides the glyph. Most cells are
// neither, and are set as they come.
void set_pc98_cells(DisplayCell* out, std::span<const TextCell> cells, const uint8_t* centres) {
  for (const TextCell& cell : cells) {
    const uint8_t behind = *centres++ & 0x0F;
    const TextAttr& attr = cell.attr;
    set_cell(*out, cell, attr.colour, behind);
    out->underline = attr.underline;
    out->reverse = attr.reverse;
    out->secret = attr.secret;
    if (attr.reverse) std::swap(out->fg, out->bg);
    if (attr.secret) out->fg = out->bg;
    ++out;
  }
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

void set_text_mode_cells(DisplayCell* out, std::span<const TextCell> cells, const uint8_t*) {
  for (const TextCell& cell : cells) {
    set_cell(*out++, cell, kIbmToShared[cell.attr.colour & 15],
             kIbmToShared[cell.attr.background & 15]);
  }
}

// The display driver painted the cells on the plane: ink and paper are read there.
void set_painted_cells(DisplayCell* out, std::span<const TextCell> cells, const uint8_t* centres) {
  for (const TextCell& cell : cells) {
    set_cell(*out++, cell, *centres >> 4, *centres & 0x0F);
    ++centres;
  }
}

// Cells past the plane's foot keep their own colours.
void set_unpainted_cells(DisplayCell* out, std::span<const TextCell> cells, const uint8_t*) {
  for (const TextCell& cell : cells) set_cell(*out++, cell, cell.attr.colour, cell.attr.background);
}

}  // namespace

DisplayView view_of(const Pc98Video& video, const MouseCursorView& mouse) {
  DisplayView view = empty_view(Family::Pc98, video.text, video.palette);
  std::vector<uint8_t> centres(view.columns);  // a row's tile centres: 0, black, while hidden
  CellBatch batch;
  for (int row = 0; row < view.rows; ++row) {
    if (video.graphics_shown) video.graphics.tile_centres(row, centres);
    append_row(view.cells, batch, video.text.row_cells(row), centres.data(), set_pc98_cells);
  }
  if (video.graphics_shown) view.plane = &video.graphics;
  view.user_characters = &video.user_characters;
  view.mouse = mouse;
  WordHash hash;
  hash.add(video.text.generation()).add(video.graphics.generation()).add(video.graphics_shown);
  hash.add_all(video.palette.rgb);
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
  CellBatch batch;
  for (int row = 0; row < view.rows; ++row) {
    SetCells set = set_unpainted_cells;
    if (!video.graphics_mode()) {
      set = set_text_mode_cells;
    } else if (video.graphics.contains(0, kCellHeight * row + kCellHeight / 2)) {
      video.graphics.tile_centres(row, centres);
      set = set_painted_cells;
    }
    append_row(view.cells, batch, video.text.row_cells(row), centres.data(), set);
  }
  if (video.graphics_mode()) {
    view.plane = &video.graphics;
  } else {
    view.palette = text_mode_palette(video.palette);
  }
  WordHash hash;
  hash.add(video.text.generation()).add(video.graphics.generation()).add(video.mode);
  hash.add_all(video.palette.rgb);
  view.generation = hash.value();
  return view;
}

}  // namespace platform
