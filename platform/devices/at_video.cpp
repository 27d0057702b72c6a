#include "platform/devices/at_video.h"

namespace platform {

// A text cell is one tile of the plane.
static_assert(GraphicsPlane::kTileWidth == 8 && GraphicsPlane::kTileHeight == 16);

AtVideo::AtVideo(int rows) : text(80, rows), bios_rows_minus_one(static_cast<uint8_t>(rows - 1)) {}

// A mode set reloads the DAC with its defaults; only the graphics mode has a plane to show.
void AtVideo::set_mode(uint8_t new_mode) {
  mode = new_mode;
  palette = Palette::vga_default();
  graphics.clear(0);
  repaint_text();
}

void AtVideo::repaint_text() {
  if (!graphics_mode()) return;
  for (int row = 0; row < text.rows(); ++row) paint_cells(0, row, text.columns());
}

}  // namespace platform
