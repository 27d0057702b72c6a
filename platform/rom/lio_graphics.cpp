/*
 * Works on the PC-98 video state held in the machine's devices. start takes a work area from the
 * DOS heap and end gives it back, while the calls between them change the palette mode,
 * foreground, visibility, palette entries and pixels. Those drawing and palette calls look for the
 * video, not for the work area. Trace lines are written even without a video and carry the
 * arguments as the caller passed them.
 */
#include "platform/rom/lio_graphics.h"

#include <string>

#include "platform/dos/dos_state.h"
#include "platform/machine/machine_devices.h"

namespace platform::lio {
namespace {

constexpr int kEightColours = 0;
constexpr int kSixteenColours = 2;

Pc98Video* video(Machine& machine) {
  std::optional<Pc98Video>& v = machine.devices().pc98_video;
  return v ? &*v : nullptr;
}

}  // namespace

bool start(Machine& machine) {
  Machine::Devices& d = machine.devices();
  // A repeated start keeps the block it already holds and still reports ok. Without a video the
  // pointer stays null, so the result is false.
  if (d.pc98_video && d.lio_work_area == nullptr)
    d.lio_work_area = dos_state(machine).heap.allocate(kWorkAreaBytes);
  const bool ok = d.lio_work_area != nullptr;
  d.trace.call("lio_start", "", ok ? "ok" : "fail");
  return ok;
}

void end(Machine& machine) {
  Machine::Devices& d = machine.devices();
  if (d.lio_work_area != nullptr) dos_state(machine).heap.release(d.lio_work_area);
  // The null pointer keeps a second end from releasing the block twice and lets a later start
  // allocate again.
  d.lio_work_area = nullptr;
  d.trace.call("lio_end", "");
}

void ginit(Machine& machine) {
  if (Pc98Video* v = video(machine)) {
    v->palette_mode = kEightColours;
    v->graphics_foreground = 7;
  }
  machine.devices().trace.call("lio_ginit", "");
}

void gscreen(Machine& machine, int mode, int screen_switch, int active_screen, int display_screen) {
  if (Pc98Video* v = video(machine)) v->graphics_shown = display_screen != 0;
  if (machine.devices().trace.enabled())
    machine.devices().trace.call(
        "lio_gscreen", trace_numbers({mode, screen_switch, active_screen, display_screen}));
}

void gcolor1(Machine& machine, int background, int border, int foreground, int palette_mode) {
  if (Pc98Video* v = video(machine)) {
    // Sixteen colours on a video without them fall back to eight; other modes are stored as given.
    const bool refused = palette_mode == kSixteenColours && !v->sixteen_colours;
    v->palette_mode = refused ? kEightColours : palette_mode;
    v->graphics_foreground = foreground;
  }
  if (machine.devices().trace.enabled())
    machine.devices().trace.call("lio_gcolor1",
                                 trace_numbers({background, border, foreground, palette_mode}));
}

void gcolor2(Machine& machine, int entry, uint16_t code) {
  Pc98Video* v = video(machine);
  // An entry outside 0 to 15 leaves the palette alone but is still traced.
  if (v != nullptr && entry >= 0 && entry < 16) v->palette.set_pc98(entry, code);
  if (machine.devices().trace.enabled())
    machine.devices().trace.call("lio_gcolor2", std::to_string(entry) + "," + trace_hex(code, 3));
}

void gpset(Machine& machine, int x, int y, int colour) {
  if (Pc98Video* v = video(machine)) {
    // Colour 12 stays 12 in sixteen colours and becomes 4 in any other mode.
    const int shown = v->palette_mode == kSixteenColours ? colour & 0x0F : colour & 0x07;
    v->graphics.set_pixel(x, y, static_cast<uint8_t>(shown));
  }
  if (machine.devices().trace.enabled())
    machine.devices().trace.call("lio_gpset", trace_numbers({x, y, colour}));
}

int gpoint(Machine& machine, int x, int y) {
  Pc98Video* v = video(machine);
  // -1 stands both for a missing video and for a point outside the plane.
  const int colour = v != nullptr && v->graphics.contains(x, y) ? v->graphics.paper(x, y) : -1;
  if (machine.devices().trace.enabled())
    machine.devices().trace.call("lio_gpoint", trace_numbers({x, y}), std::to_string(colour));
  return colour;
}

}  // namespace platform::lio
