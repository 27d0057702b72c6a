// The day of the month in block digits on rows 14 to 18: each digit five cells high and three
// wide, one cell a full-width character of two columns. A day of one digit stands at column 64;
// a day of two at columns 60 and 68. Every cell is drawn, on or off, so a digit replaces all
// that stood in its own cells; the calendar blanks the whole area before a new day.
//
// PC-98 mode writes the block character (user-defined 0xEB9F) or a full-width blank in yellow.
// AT mode fills a 17 x 17 box per cell on the graphics plane, yellow or black, at the pixels of
// the text cell (8 x 16 per cell); neighbouring boxes share a line that the later one covers.
#include "calendar/day_digits.h"

#include <cassert>
#include <cstdint>

#include "console/console.h"
#include "machine/machine_mode.h"
#include "machine/screen_library/screen_library.h"

namespace {

constexpr int digit_rows = 5;
constexpr int digit_columns = 3;
constexpr int first_row = 14;
constexpr int single_digit_column = 64;
constexpr int tens_digit_column = 60;
constexpr int units_digit_column = 68;

// Ten digits, each five rows from the top, each row three cells from the left; 1 is on.
constexpr uint16_t digit_patterns[10 * digit_rows * digit_columns] = {
    1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1,  // 0
    0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1,  // 1
    1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1,  // 2
    1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1,  // 3
    1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1,  // 4
    1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1,  // 5
    1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1,  // 6
    1, 1, 1, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1,  // 7
    1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1,  // 8
    1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1,  // 9
};

constexpr uint8_t digit_attribute = 6;  // yellow
constexpr int on_colour = 6;
constexpr int off_colour = 0;
constexpr const char* block_character = "\xeb\x9f";
constexpr const char* fullwidth_blank = "\x81\x40";

bool cell_on(int digit, int i, int j) {
  return digit_patterns[(digit * digit_rows + i) * digit_columns + j] != 0;
}

void draw_text_cell(int column, int row, bool on) {
  con_attr(digit_attribute);
  con_locate(column, row);
  con_puts(on ? block_character : fullwidth_blank);
}

void draw_box_cell(int x, int y, bool on) {
  vga_pen(vga_op_paint, on ? on_colour : off_colour);
  vga_box(x, y, x + 16, y + 16);
}

void draw_digit(int digit, int origin) {
  const int x0 = 8 * (origin - 1);
  for (int i = 0; i < digit_rows; ++i) {
    for (int j = 0; j < digit_columns; ++j) {
      bool on = cell_on(digit, i, j);
      if (machine_mode == MachineMode::at) {
        draw_box_cell(x0 + 16 * j, 16 * (first_row - 1) + 16 * i, on);
      } else {
        draw_text_cell(origin + 2 * j, first_row + i, on);
      }
    }
  }
}

}  // namespace

void day_digits_draw(int day) {
  assert(day >= 1 && day <= 31);
  if (day < 10) {
    draw_digit(day, single_digit_column);
    return;
  }
  draw_digit(day / 10, tens_digit_column);
  draw_digit(day % 10, units_digit_column);
}
