// The PC/AT's display with a VGA, as the BIOS and the DOS/V-type display driver (dosv_display.h)
// leave it.
//
// The BIOS side: the video mode (3 text, 0x12 the 640 x 480 graphics mode), the cursor position
// of page 0, the cursor shape word (bit 13 hides the cursor), the BIOS data byte 0040:0084 (rows
// - 1) and the VGA palette. The display driver keeps a text buffer of all it writes; while the
// video mode is 0x12 each written cell's 8 x 16 pixels are painted on the graphics plane,
// background included, so writing blanks removes boxes under them. Leaving mode 0x12 loses the
// graphics; the text buffer stays.
#pragma once
#include <algorithm>
#include <cassert>
#include <cstdint>

#include "platform/devices/graphics_plane.h"
#include "platform/devices/palette.h"
#include "platform/devices/text_screen.h"

namespace platform {

struct AtVideo {
  explicit AtVideo(int rows);

  // Sets a video mode as INT 10h function 00h does: mode 0x12 clears the graphics plane and loads
  // the default palette; mode 3 is the text mode. The display driver paints its text on the new
  // plane at once.
  void set_mode(uint8_t mode);
  bool graphics_mode() const { return mode == 0x12; }
  // In mode 0x12: paints the pixels of `count` text cells of a row from `column` on, those on the
  // screen, glyph colour as ink, background as paper; or every cell. Cells side by side in the
  // same colours are painted as one run: a row of text is a few.
  void paint_cells(int column, int row, int count) {
    if (!graphics_mode() || row < 0 || row >= text.rows()) return;
    const int end = std::min(column + count, text.columns());
    const TextCell* cells = text.row_cells(row).data();
    for (int first = std::max(column, 0), next; first < end; first = next) {
      const uint16_t colours = colours_of(cells[first].attr);
      for (next = first + 1; next < end && colours_of(cells[next].attr) == colours;) ++next;
      graphics.paint_tiles(first, row, next - first, cells[first].attr.colour,
                           cells[first].attr.background);
    }
  }
  // paint_cells for cells on the screen that all have the attribute `attr`.
  void paint_written(int column, int row, int count, const TextAttr& attr) {
    assert(text.contains(column, row) && text.contains(column + count - 1, row));
    if (graphics_mode()) graphics.paint_tiles(column, row, count, attr.colour, attr.background);
  }
  void repaint_text();

  // A cell's two colours as one number: a repaint compares one a cell to find its runs.
  static uint16_t colours_of(const TextAttr& a) {
    return static_cast<uint16_t>(a.colour | a.background << 8);
  }

  TextScreen text;
  GraphicsPlane graphics{640, 480};
  Palette palette = Palette::vga_default();

  uint8_t mode = 3;
  int cursor_column = 0;  // 0-based, page 0
  int cursor_row = 0;
  uint16_t cursor_shape = 0x0607;  // start line << 8 | end line; bit 13 hides
  uint8_t bios_rows_minus_one;     // 0040:0084
  int columns = 80;
};

}  // namespace platform
