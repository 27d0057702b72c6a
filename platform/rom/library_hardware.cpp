/*
 * Gives the library the parts of the machine it works on: the trace, its memory between calls, the
 * AT's video and the PC-98's bus mouse. Calls for a device that the machine lacks change nothing,
 * and cursor() then gives null.
 */
#include "platform/rom/library_hardware.h"

#include "platform/machine/machine_devices.h"

namespace platform {
namespace {

AtVideo* at_video(Machine& machine) {
  std::optional<AtVideo>& video = machine.devices().at_video;
  return video ? &*video : nullptr;
}
BusMouse* bus_mouse(Machine& machine) {
  std::optional<BusMouse>& mouse = machine.devices().mouse;
  return mouse ? &*mouse : nullptr;
}

}  // namespace

Trace& trace_of(Machine& machine) {
  return machine.devices().trace;
}

// Returns the owning pointer itself, by reference: it is null until the library stores its memory
// there, and what is stored is destroyed with the machine.
std::unique_ptr<LibraryMemory>& library_memory(Machine& machine) {
  return machine.devices().library_memory;
}

namespace vga {

bool present(const Machine& machine) {
  return machine.devices().at_video.has_value();
}

void load_palette(Machine& machine, const std::array<uint32_t, 16>& rgb) {
  if (AtVideo* video = at_video(machine)) video->palette.rgb = rgb;
}

void clear_text(Machine& machine) {
  AtVideo* video = at_video(machine);
  // Clears only outside graphics mode, while fill_box() draws only inside it, so a call made in
  // the other mode leaves the screen as it was.
  if (video != nullptr && !video->graphics_mode()) video->text.clear(TextAttr{7, 0});
}

void fill_box(Machine& machine, int x1, int y1, int x2, int y2, uint8_t colour, RasterOp op,
              uint8_t plane_mask) {
  AtVideo* video = at_video(machine);
  if (video != nullptr && video->graphics_mode()) {
    video->graphics.fill_box(x1, y1, x2, y2, colour, op, plane_mask);
  }
}

}  // namespace vga

namespace mouse_port {

void place(Machine& machine, int x, int y) {
  if (BusMouse* mouse = bus_mouse(machine)) mouse->place(x, y);
}

// Pair this with remove_handler(), since a host checks that no handler is left when the run ends.
void install_handler(Machine& machine, BusMouse::Handler handler) {
  if (BusMouse* mouse = bus_mouse(machine)) mouse->install_handler(std::move(handler));
}

void remove_handler(Machine& machine) {
  if (BusMouse* mouse = bus_mouse(machine)) mouse->remove_handler();
}

// The pointer leads into the machine's own mouse, so writes through it change the cursor directly,
// and it must not be kept beyond the machine's life.
MouseCursorView* cursor(Machine& machine) {
  BusMouse* mouse = bus_mouse(machine);
  return mouse ? &mouse->cursor : nullptr;
}

}  // namespace mouse_port

}  // namespace platform
