// Emulated screens built by hand for the terminal host's tests.
#pragma once
#include <cstdint>
#include <string>

#include "platform/machine/display.h"

namespace host::terminal::testing {

// A blank PC-98 screen as the menu has it: colour 0 is the dark blue of palette entry 0.
platform::DisplayView blank_view(int rows = 25, int columns = 80);

// Single-byte characters from `column`, in the given colours.
void put_text(platform::DisplayView& view, int column, int row, const std::string& text,
              uint8_t fg = 7, uint8_t bg = 0);
// A two-column character (Shift_JIS code) at `column` and `column + 1`.
void put_double(platform::DisplayView& view, int column, int row, uint16_t code, uint8_t fg = 7,
                uint8_t bg = 0);

// The 10-slot menu's outline: frame rows 2 to 24 (0-based 1 to 23) with line pieces, circled
// numbers in column 4, the clock on row 20; row 1 and row 25 blank.
platform::DisplayView menu_view(int rows = 25);

}  // namespace host::terminal::testing
