// The library's VGA mode 18: it opens the mode with its own palette, remembers the mode it
// replaced, and fills boxes through the graphics controller with the pen's function and planes.
#include "machine/screen_library/library_state.h"
#include "machine/screen_library/screen_library.h"

#include <array>
#include <string>

#include "platform/machine/trace.h"
#include "platform/rom/at_bios.h"
#include "platform/rom/library_hardware.h"

namespace {

using platform::trace_hex;
using platform::trace_numbers;

constexpr uint8_t vga_graphics_mode = 0x12;

// What vga_open loads: pixel values 0-7 in the PC-98 colour order, 8 grey, 9-15 the dim shades.
constexpr std::array<uint32_t, 16> vga_palette = {
    0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF,
    0x777777, 0x0000AA, 0xAA0000, 0xAA00AA, 0x00AA00, 0x00AAAA, 0xAAAA00, 0xAAAAAA,
};

// The graphics controller's function in bits 11-12 of a pen operation.
constexpr std::array<platform::RasterOp, 4> raster_ops = {
    platform::RasterOp::Replace, platform::RasterOp::And, platform::RasterOp::Or,
    platform::RasterOp::Xor};

platform::Machine& machine() {
  return platform::current_machine();
}
platform::Trace& trace() {
  return platform::trace_of(machine());
}

}  // namespace

int vga_open(int mode, int width, int height) {
  LibraryState& library = library_state();
  const bool ok = platform::vga::present(machine()) && mode == 18 && width == 640 && height == 480;
  if (ok) {
    library.mode_before_vga = platform::at_bios::video_mode(machine());
    library.vga_is_open = true;
    platform::at_bios::set_mode(machine(), vga_graphics_mode);
    platform::vga::load_palette(machine(), vga_palette);
  }
  if (trace().enabled())
    trace().call("vga_open", trace_numbers({mode, width, height}), ok ? "1" : "0");
  return ok ? 1 : 0;
}

void vga_close() {
  LibraryState& library = library_state();
  if (library.vga_is_open && platform::vga::present(machine())) {
    platform::at_bios::set_mode(machine(), library.mode_before_vga);
  }
  library.vga_is_open = false;
  trace().call("vga_close", "");
}

void vga_pen(uint16_t operation, int colour) {
  LibraryState& library = library_state();
  library.pen_operation = operation;
  library.pen_colour = static_cast<uint8_t>(colour & 0x0F);
  if (trace().enabled())
    trace().call("vga_pen", trace_hex(operation) + "," + std::to_string(colour));
}

void vga_box(int x1, int y1, int x2, int y2) {
  LibraryState& library = library_state();
  const platform::RasterOp op = raster_ops[(library.pen_operation >> 11) & 3];
  const auto plane_mask = static_cast<uint8_t>((library.pen_operation >> 4) & 0x0F);
  platform::vga::fill_box(machine(), x1, y1, x2, y2, library.pen_colour, op, plane_mask);
  if (trace().enabled()) trace().call("vga_box", trace_numbers({x1, y1, x2, y2}));
}
