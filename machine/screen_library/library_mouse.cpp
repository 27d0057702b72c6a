// The library's bus-mouse service: between mouse_open and mouse_close its interrupt handler
// keeps the mouse values (library_state.h) and moves the graphics cursor with the mouse.
#include "machine/screen_library/library_state.h"
#include "machine/screen_library/screen_library.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/machine/trace.h"
#include "platform/rom/library_hardware.h"

namespace {

using platform::trace_numbers;

// Where mouse_open puts the pointer: the middle of the 640 x 400 screen.
constexpr int16_t screen_centre_x = 320;
constexpr int16_t screen_centre_y = 200;

// The library's default mouse cursor, an arrow with its hot spot at the tip.
constexpr std::array<uint16_t, 32> default_cursor = {
    0xC000, 0xA000, 0x9000, 0x8800, 0x8400, 0x8200, 0x8100, 0x8080,  //
    0x8040, 0x87E0, 0x9200, 0xA900, 0xC900, 0x0480, 0x0480, 0x0300,  //
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,  //
    0x7F80, 0x7800, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000,
};

platform::Machine& machine() {
  return platform::current_machine();
}
platform::Trace& trace() {
  return platform::trace_of(machine());
}
platform::MouseCursorView* cursor() {
  return platform::mouse_port::cursor(machine());
}

// The library's mouse interrupt: keeps the three values and moves the cursor with the mouse.
void mouse_interrupt(const platform::MouseReport& report) {
  MouseValues& values = library_state().mouse;
  values.x = static_cast<int16_t>(report.x);
  values.y = static_cast<int16_t>(report.y);
  values.buttons = static_cast<int16_t>(report.buttons);
  if (platform::MouseCursorView* shown = cursor()) {
    shown->x = report.x;
    shown->y = report.y;
  }
}

}  // namespace

MouseValues mouse_values() {
  return library_state().mouse;
}

void mouse_open(int colour1, int colour2) {
  if (platform::MouseCursorView* shown = cursor()) {
    MouseValues& values = library_state().mouse;
    values = {screen_centre_x, screen_centre_y, 0};
    platform::mouse_port::place(machine(), values.x, values.y);
    *shown = platform::MouseCursorView{};
    shown->x = values.x;
    shown->y = values.y;
    shown->colour1 = static_cast<uint8_t>(colour1);
    shown->colour2 = static_cast<uint8_t>(colour2);
    shown->pattern = default_cursor;
    platform::mouse_port::install_handler(machine(), mouse_interrupt);
  }
  if (trace().enabled()) trace().call("mouse_open", trace_numbers({colour1, colour2}));
}

void mouse_show() {
  if (platform::MouseCursorView* shown = cursor()) shown->visible = true;
  trace().call("mouse_show", "");
}

void mouse_close() {
  if (platform::MouseCursorView* shown = cursor()) {
    shown->visible = false;
    platform::mouse_port::remove_handler(machine());
  }
  trace().call("mouse_close", "");
}

void mouse_shape(int hot_x, int hot_y, int colour1, int colour2, const uint16_t* pattern) {
  if (platform::MouseCursorView* shown = cursor()) {
    shown->hot_x = hot_x;
    shown->hot_y = hot_y;
    shown->colour1 = static_cast<uint8_t>(colour1);
    shown->colour2 = static_cast<uint8_t>(colour2);
    std::copy(pattern, pattern + 32, shown->pattern.begin());
  }
  if (trace().enabled())
    trace().call("mouse_shape", trace_numbers({hot_x, hot_y, colour1, colour2}));
}
