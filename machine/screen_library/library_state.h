// What the screen library keeps between its calls. It lives in the machine the program runs on,
// made on the first call of a run, so a new machine starts with the library's initial values.
#pragma once
#include <cstdint>

#include "machine/screen_library/screen_library.h"
#include "platform/rom/library_hardware.h"

struct LibraryState final : platform::LibraryMemory {
  MouseValues mouse;
  bool vga_is_open = false;
  uint8_t mode_before_vga = 3;
  uint16_t pen_operation = vga_op_paint;
  uint8_t pen_colour = 7;
};

// The state in the current machine.
LibraryState& library_state();
