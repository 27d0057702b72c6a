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
#include <cstdint>

#include "platform/graphics_plane.h"
#include "platform/palette.h"
#include "platform/text_screen.h"

namespace platform {

struct AtVideo {
  explicit AtVideo(int rows);

  // Sets a video mode as INT 10h function 00h does: mode 0x12 clears the graphics plane and loads
  // the default palette; mode 3 is the text mode. The display driver paints its text on the new
  // plane at once.
  void set_mode(uint8_t mode);
  bool graphics_mode() const { return mode == 0x12; }
  // In mode 0x12: paints a text cell's pixels on the plane, glyph colour as ink, background as
  // paper; or every cell.
  void paint_cell(int column, int row) {
    if (!graphics_mode() || !text.contains(column, row)) return;
    const TextAttr& attr = text.at(column, row).attr;
    graphics.paint_tile(column, row, attr.colour, attr.background);
  }
  void repaint_text();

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
