/*
 * Paints an emulated screen, or chosen parts of it, into an RGB image. The public calls end in the
 * render() that takes an area, which clips it to the image and then picks one of three painters by
 * machine family and by whether there is a graphics plane. The painters share one walk over the
 * text cells an area touches and take their glyph rows from glyphs_. Where there are layers they
 * are laid from back to front, each overwriting the last, so an area can be repainted on its own.
 */
#include "host/pixel/renderer.h"

#include <algorithm>

namespace host::pixel {
namespace {

using platform::DisplayView;

constexpr int kCellWidth = 8;
constexpr int kScreenWidth = 640;
constexpr int kPc98Height = 400;
constexpr int kCursorSize = 16;

int text_height(const DisplayView& view) {
  return view.rows * view.cell_height;
}

// The graphics plane in the palette's colours; black where there is none.
void fill_plane(const DisplayView& view, Image& image, Area area) {
  const platform::GraphicsPlane* plane = view.plane;
  for (int y = area.y1; y < area.y2; ++y) {
    for (int x = area.x1; x < area.x2; ++x) {
      // The picture can be taller than the plane, so each position is tested before it is read.
      image.at(x, y) = plane != nullptr && plane->contains(x, y)
                           ? view.palette.rgb[plane->paper(x, y) & 0x0F]
                           : 0x000000;
    }
  }
}

// Outline bits in colour 1, then fill bits in colour 2 over them; the hot spot at the position.
void draw_mouse_cursor(const DisplayView& view, Image& image, Area area) {
  const platform::MouseCursorView& mouse = view.mouse;
  if (!mouse.visible) return;
  const int left = mouse.x - mouse.hot_x;
  const int top = mouse.y - mouse.hot_y;
  const uint32_t layer_rgb[2] = {view.palette.rgb[mouse.colour1 & 0x0F],
                                 view.palette.rgb[mouse.colour2 & 0x0F]};
  for (int layer = 0; layer < 2; ++layer) {
    for (int row = 0; row < kCursorSize; ++row) {
      // The pattern holds the 16 rows of the first layer, then the 16 of the second: row 3 of
      // layer 1 is word 19.
      const uint16_t bits = mouse.pattern[layer * kCursorSize + row];
      for (int column = 0; column < kCursorSize; ++column) {
        const int x = left + column;
        const int y = top + row;
        // The top bit is the leftmost pixel. Clipping is per pixel because a cursor near an edge
        // has part of its square outside the area, even at negative coordinates.
        if ((bits & (0x8000 >> column)) && x >= area.x1 && y >= area.y1 && x < area.x2 &&
            y < area.y2) {
          image.at(x, y) = layer_rgb[layer];
        }
      }
    }
  }
}

// For each text cell `area` reaches, begin(cell), then pixel(px, py, x, y) for each of its
// pixels in the area: the pixel in the picture and its place in the cell.
template <typename Begin, typename Pixel>
void for_each_cell_pixel(const DisplayView& view, Area area, Begin&& begin, Pixel&& pixel) {
  const int height = view.cell_height;
  // Rounded up so that a partly covered last row counts: with 16-pixel cells, y2 = 17 gives (17 +
  // 15) / 16 = 2, rows 0 and 1. The bound by view.rows keeps areas below the text from asking for
  // cells that do not exist.
  const int last_row = std::min(view.rows, (area.y2 + height - 1) / height);
  const int last_column = std::min(view.columns, (area.x2 + kCellWidth - 1) / kCellWidth);
  for (int row = area.y1 / height; row < last_row; ++row) {
    const int top = row * height;
    const int y1 = std::max(area.y1 - top, 0);
    const int y2 = std::min(area.y2 - top, height);
    for (int column = area.x1 / kCellWidth; column < last_column; ++column) {
      const int left = column * kCellWidth;
      const int x1 = std::max(area.x1 - left, 0);
      const int x2 = std::min(area.x2 - left, kCellWidth);
      begin(view.at(column, row));
      for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) pixel(left + x, top + y, x, y);
      }
    }
  }
}

// A cell's pixels after its PC-98 attribute, and the text colour they show in: the view gives the
// colours after reverse video, so the text colour is the background of a reversed cell.
struct Pc98Cell {
  CellRows rows;
  uint8_t colour;
};

Pc98Cell pc98_attributed(CellRows rows, const platform::DisplayCell& cell) {
  // The order matters: secret also wipes the underline, and reverse comes last, so a secret
  // reversed cell is a solid block and a reversed underline becomes a gap.
  if (cell.underline) rows.back() = 0xFF;
  if (cell.secret) rows.fill(0);
  if (cell.reverse) {
    for (uint8_t& row : rows) row = static_cast<uint8_t>(~row);
  }
  return {rows, cell.reverse ? cell.bg : cell.fg};
}

// Bit 7 is the left edge: x = 0 tests 0x80 and x = 7 tests 0x01, so x must stay within 0 to 7.
bool lit(const CellRows& rows, int x, int y) {
  return rows[y] & (0x80 >> x);
}

}  // namespace

ImageSize image_size(const DisplayView& view) {
  if (view.family == platform::Family::Pc98) {
    // 20 rows of 16 pixels still give 400 lines, 30 rows give 480.
    return {kScreenWidth, std::max(kPc98Height, text_height(view))};
  }
  if (view.plane != nullptr) return {view.plane->width(), view.plane->height()};
  return {view.columns * kCellWidth, text_height(view)};
}

uint32_t pc98_text_rgb(uint8_t colour) {
  // Each of the low three bits switches one channel fully on, so 6 is red and green, 0xFFFF00;
  // higher bits are ignored.
  return (colour & 2 ? 0xFF0000u : 0) | (colour & 4 ? 0x00FF00u : 0) | (colour & 1 ? 0x0000FFu : 0);
}

Area bounding(const Area& a, const Area& b) {
  // An empty area must not stretch the result: a default one joined with {10, 10, 20, 20} would
  // otherwise reach back to 0, 0. This lets a caller start from Area{} and add to it.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

Image Renderer::render(const DisplayView& view) const {
  Image image;
  render(view, image);
  return image;
}

void Renderer::render(const DisplayView& view, Image& image) const {
  const ImageSize size = image_size(view);
  image.width = size.width;
  image.height = size.height;
  // Pixels left from an earlier picture need no clearing, since painting the full area sets each
  // one.
  image.pixels.resize(static_cast<size_t>(size.width) * size.height);
  render(view, image, {0, 0, size.width, size.height});
}

void Renderer::render_changes(const DisplayView& view, Image& image,
                              std::span<const Area> changed) const {
  const ImageSize size = image_size(view);
  // At another size the old pixels no longer line up with the view, so everything is painted and
  // the list is not needed. At the same size an empty list leaves the image as it is.
  if (image.width != size.width || image.height != size.height) {
    render(view, image);
    return;
  }
  for (const Area& area : changed) render(view, image, area);
}

void Renderer::render(const DisplayView& view, Image& image, Area area) const {
  // The painters index pixels without checking the image's bounds, so they rely on this: on a 640
  // x 400 image, {-5, 390, 700, 420} becomes {0, 390, 640, 400}.
  area.x1 = std::max(area.x1, 0);
  area.y1 = std::max(area.y1, 0);
  area.x2 = std::min(area.x2, image.width);
  area.y2 = std::min(area.y2, image.height);
  if (area.empty()) return;
  if (view.family == platform::Family::Pc98) {
    // Starting with the plane wipes the old cursor and glyphs from the area, which the later steps
    // then draw afresh.
    fill_plane(view, image, area);
    draw_mouse_cursor(view, image, area);
    pc98_text(view, image, area);
  } else if (view.plane != nullptr) {
    plane_text(view, image, area);
  } else {
    text_mode(view, image, area);
  }
}

void Renderer::pc98_text(const DisplayView& view, Image& image, Area area) const {
  Pc98Cell shown{};
  uint32_t rgb = 0;
  // The first callback runs once per cell, before its pixels, so shown and rgb belong to the cell
  // being painted. Unlit pixels are left alone to keep the graphics behind them.
  for_each_cell_pixel(
      view, area,
      [&](const platform::DisplayCell& cell) {
        shown = pc98_attributed(glyphs_.cell(cell.code, cell.part, view.user_characters), cell);
        rgb = pc98_text_rgb(shown.colour);
      },
      [&](int px, int py, int x, int y) {
        if (lit(shown.rows, x, y)) image.at(px, py) = rgb;
      });
}

// The display driver painted each cell's ink and paper on the plane; the glyph says which of the
// two each pixel shows. Pixels outside every cell show paper.
void Renderer::plane_text(const DisplayView& view, Image& image, Area area) const {
  const platform::GraphicsPlane& plane = *view.plane;
  for (int y = area.y1; y < area.y2; ++y) {
    for (int x = area.x1; x < area.x2; ++x) image.at(x, y) = view.palette.rgb[plane.paper(x, y)];
  }
  CellRows rows{};
  for_each_cell_pixel(
      view, area,
      [&](const platform::DisplayCell& cell) {
        rows = glyphs_.cell(cell.code, cell.part, view.user_characters);
      },
      [&](int px, int py, int x, int y) {
        if (lit(rows, x, y) && plane.contains(px, py)) {
          image.at(px, py) = view.palette.rgb[plane.ink(px, py)];
        }
      });
}

void Renderer::text_mode(const DisplayView& view, Image& image, Area area) const {
  CellRows rows{};
  uint32_t fg = 0, bg = 0;
  // No background pass is needed: the picture is exactly the text grid, and each pixel gets one of
  // its cell's two colours.
  for_each_cell_pixel(
      view, area,
      [&](const platform::DisplayCell& cell) {
        rows = glyphs_.cell(cell.code, cell.part, view.user_characters);
        fg = view.palette.rgb[cell.fg & 0x0F];
        bg = view.palette.rgb[cell.bg & 0x0F];
      },
      [&](int px, int py, int x, int y) { image.at(px, py) = lit(rows, x, y) ? fg : bg; });
}

}  // namespace host::pixel
