// The hardware the screen library programs directly, as services like the BIOS's: the VGA's
// DAC palette, its text buffer and its graphics controller fills in mode 0x12, the PC-98 bus
// mouse's counters and interrupt and the graphics cursor the library draws, the trace the
// library writes its calls to, and the memory it keeps between calls. Each does nothing on a
// family without the device.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/devices/bus_mouse.h"
#include "platform/devices/graphics_plane.h"
#include "platform/machine/machine.h"
#include "platform/machine/service_state.h"
#include "platform/machine/trace.h"

namespace platform {

Trace& trace_of(Machine& machine);

// What the program's libraries keep between calls, made on first use by machine/ and gone with
// the machine, so each run starts afresh.
std::unique_ptr<LibraryMemory>& library_memory(Machine& machine);

namespace vga {

bool present(const Machine& machine);
void load_palette(Machine& machine, const std::array<uint32_t, 16>& rgb);
// The text buffer blanked with attribute 7; only in a text mode.
void clear_text(Machine& machine);
// Fills the rectangle between two corner pixels, both included; only in mode 0x12.
void fill_box(Machine& machine, int x1, int y1, int x2, int y2, uint8_t colour, RasterOp op,
              uint8_t plane_mask);

}  // namespace vga

namespace mouse_port {

// Sets the counters, without an interrupt.
void place(Machine& machine, int x, int y);
void install_handler(Machine& machine, BusMouse::Handler handler);
void remove_handler(Machine& machine);
// The graphics cursor as the library draws it; nullptr without a bus mouse.
MouseCursorView* cursor(Machine& machine);

}  // namespace mouse_port

}  // namespace platform
