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
void fill_plane(const DisplayView& view, Image& image) {
  const platform::GraphicsPlane* plane = view.plane;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      image.at(x, y) = plane != nullptr && plane->contains(x, y)
                           ? view.palette.rgb[plane->paper(x, y) & 0x0F]
                           : 0x000000;
    }
  }
}

// Outline bits in colour 1, then fill bits in colour 2 over them; the hot spot at the position.
void draw_mouse_cursor(const DisplayView& view, Image& image) {
  const platform::MouseCursorView& mouse = view.mouse;
  if (!mouse.visible) return;
  const int left = mouse.x - mouse.hot_x;
  const int top = mouse.y - mouse.hot_y;
  const uint32_t layer_rgb[2] = {view.palette.rgb[mouse.colour1 & 0x0F],
                                 view.palette.rgb[mouse.colour2 & 0x0F]};
  for (int layer = 0; layer < 2; ++layer) {
    for (int row = 0; row < kCursorSize; ++row) {
      const uint16_t bits = mouse.pattern[layer * kCursorSize + row];
      for (int column = 0; column < kCursorSize; ++column) {
        const int x = left + column;
        const int y = top + row;
        if ((bits & (0x8000 >> column)) && x >= 0 && y >= 0 && x < image.width &&
            y < image.height) {
          image.at(x, y) = layer_rgb[layer];
        }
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
  if (cell.underline) rows.back() = 0xFF;
  if (cell.secret) rows.fill(0);
  if (cell.reverse) {
    for (uint8_t& row : rows) row = static_cast<uint8_t>(~row);
  }
  return {rows, cell.reverse ? cell.bg : cell.fg};
}

bool lit(const CellRows& rows, int x, int y) {
  return rows[y] & (0x80 >> x);
}

}  // namespace

ImageSize image_size(const DisplayView& view) {
  if (view.family == platform::Family::Pc98) {
    return {kScreenWidth, std::max(kPc98Height, text_height(view))};
  }
  if (view.plane != nullptr) return {view.plane->width(), view.plane->height()};
  return {view.columns * kCellWidth, text_height(view)};
}

uint32_t pc98_text_rgb(uint8_t colour) {
  return (colour & 2 ? 0xFF0000u : 0) | (colour & 4 ? 0x00FF00u : 0) | (colour & 1 ? 0x0000FFu : 0);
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
  image.pixels.resize(static_cast<size_t>(size.width) * size.height);
  if (view.family == platform::Family::Pc98) {
    fill_plane(view, image);
    draw_mouse_cursor(view, image);
    pc98_text(view, image);
  } else if (view.plane != nullptr) {
    plane_text(view, image);
  } else {
    text_mode(view, image);
  }
}

void Renderer::pc98_text(const DisplayView& view, Image& image) const {
  for (int row = 0; row < view.rows; ++row) {
    for (int column = 0; column < view.columns; ++column) {
      const platform::DisplayCell& cell = view.at(column, row);
      const Pc98Cell shown =
          pc98_attributed(glyphs_.cell(cell.code, cell.part, view.user_characters), cell);
      const uint32_t rgb = pc98_text_rgb(shown.colour);
      for (int y = 0; y < view.cell_height; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
          if (lit(shown.rows, x, y)) {
            image.at(column * kCellWidth + x, row * view.cell_height + y) = rgb;
          }
        }
      }
    }
  }
}

// The display driver painted each cell's ink and paper on the plane; the glyph says which of the
// two each pixel shows. Pixels outside every cell show paper.
void Renderer::plane_text(const DisplayView& view, Image& image) const {
  const platform::GraphicsPlane& plane = *view.plane;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) image.at(x, y) = view.palette.rgb[plane.paper(x, y)];
  }
  for (int row = 0; row < view.rows; ++row) {
    for (int column = 0; column < view.columns; ++column) {
      const platform::DisplayCell& cell = view.at(column, row);
      const CellRows rows = glyphs_.cell(cell.code, cell.part, view.user_characters);
      for (int y = 0; y < view.cell_height; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
          const int px = column * kCellWidth + x;
          const int py = row * view.cell_height + y;
          if (lit(rows, x, y) && plane.contains(px, py)) {
            image.at(px, py) = view.palette.rgb[plane.ink(px, py)];
          }
        }
      }
    }
  }
}

void Renderer::text_mode(const DisplayView& view, Image& image) const {
  for (int row = 0; row < view.rows; ++row) {
    for (int column = 0; column < view.columns; ++column) {
      const platform::DisplayCell& cell = view.at(column, row);
      const CellRows rows = glyphs_.cell(cell.code, cell.part, view.user_characters);
      const uint32_t fg = view.palette.rgb[cell.fg & 0x0F];
      const uint32_t bg = view.palette.rgb[cell.bg & 0x0F];
      for (int y = 0; y < view.cell_height; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
          image.at(column * kCellWidth + x, row * view.cell_height + y) = lit(rows, x, y) ? fg : bg;
        }
      }
    }
  }
}

}  // namespace host::pixel
