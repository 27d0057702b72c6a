// The screen, keyboard and mouse library over the emulated machine: detection and the text
// screen (this file), VGA mode 18 (library_vga.cpp), the bus mouse (library_mouse.cpp) and the AT
// keys (library_keys.cpp). Its AT operations act only where an AT video BIOS answers and its
// mouse operations only where a bus mouse is; each operation traces itself under its own name.
//
// The library reaches the BIOS through INT 10h and 16h, and the VGA and the bus mouse through the
// hardware services of platform/rom/library_hardware.h.
#include "machine/screen_library/screen_library.h"

#include <string>

#include "platform/dos/dos_services.h"
#include "platform/machine/trace.h"
#include "platform/rom/at_bios.h"
#include "platform/rom/cpu_services.h"
#include "platform/rom/library_hardware.h"

namespace {

using platform::trace_hex;
using platform::trace_numbers;

platform::Machine& machine() {
  return platform::current_machine();
}
platform::Trace& trace() {
  return platform::trace_of(machine());
}

std::string video_state_text(const VideoState& s) {
  return trace_numbers({s.mode, s.rows, s.columns});
}

}  // namespace

uint16_t detect_machine() {
  const uint16_t state =
      machine().family() == platform::Family::Pc98 ? machine_pc98 : machine_at_video;
  if (trace().enabled()) trace().call("detect_machine", "", trace_hex(state));
  return state;
}

void console_25_lines() {
  trace().call("console_25_lines", "");
  for (char c : std::string_view("\x1b[>3l")) {
    platform::dos::fast_putc(machine(), static_cast<uint8_t>(c));
  }
}

int text_rows() {
  const bool pc98 = machine().family() == platform::Family::Pc98;
  const int rows = pc98 ? platform::bios_data_byte(machine(), 0x0000, 0x0712) + 1
                        : platform::bios_data_byte(machine(), 0x0040, 0x0084) + 1;
  if (trace().enabled()) trace().call("text_rows", "", std::to_string(rows));
  return rows;
}

void at_text_open() {
  trace().call("at_text_open", "");
}

void at_text_clear() {
  platform::vga::clear_text(machine());
  trace().call("at_text_clear", "");
}

void at_set_cursor(int column, int row) {
  platform::at_bios::set_cursor_position(machine(), column, row);
  if (trace().enabled()) trace().call("at_set_cursor", trace_numbers({column, row}));
}

uint16_t cursor_shape_get() {
  const uint16_t shape = platform::at_bios::cursor_shape(machine());
  if (trace().enabled()) trace().call("cursor_shape_get", "", trace_hex(shape));
  return shape;
}

void cursor_shape_set(uint16_t shape) {
  const bool changed =
      platform::vga::present(machine()) && platform::at_bios::cursor_shape(machine()) != shape;
  if (changed) platform::at_bios::set_cursor_shape(machine(), shape);
  if (trace().enabled())
    trace().call("cursor_shape_set", trace_hex(shape), changed ? "written" : "same");
}

void video_state_save(VideoState* state) {
  state->mode = platform::at_bios::video_mode(machine());
  state->rows = static_cast<uint8_t>(platform::bios_data_byte(machine(), 0x0040, 0x0084) + 1);
  state->columns = static_cast<uint8_t>(platform::at_bios::text_columns(machine()));
  state->reserved = 0;
  if (trace().enabled()) trace().call("video_state_save", "", video_state_text(*state));
}

void video_state_restore(const VideoState* state) {
  if (platform::vga::present(machine())) {
    platform::at_bios::set_mode(machine(), state->mode);
    platform::at_bios::set_text_rows(machine(), state->rows);
  }
  if (trace().enabled()) trace().call("video_state_restore", video_state_text(*state));
}
