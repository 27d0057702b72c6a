/*
 * Passes a fixed 16 by 16 hand bitmap to mouse_shape with its hot spot and two colours.
 */
#include "console/hand_cursor.h"

#include "machine/screen_library/screen_library.h"

const uint16_t hand_cursor_pattern[32] = {
    0x3C00, 0x2400, 0x2400, 0x2400, 0x27FE, 0x2492, 0x2492, 0x4002,  // outline
    0x8001, 0x8001, 0x8001, 0x6001, 0x3003, 0x0804, 0x0804, 0x0FF0,  //
    0x0000, 0x1800, 0x1800, 0x1800, 0x1800, 0x1B6C, 0x1B6C, 0x3FFC,  // fill
    0x7FFE, 0x7FFE, 0x7FFE, 0x3FFE, 0x0FFC, 0x07F8, 0x07F8, 0x0000,  //
};

namespace {
// Row 2 of the fill is 0x1800, pixels 3 and 4, so the hot spot falls on a filled pixel.
constexpr int hot_spot_x = 4;
constexpr int hot_spot_y = 2;
constexpr int outline_colour = 7;
constexpr int fill_colour = 6;
}  // namespace

void con_hand_cursor() {
  mouse_shape(hot_spot_x, hot_spot_y, outline_colour, fill_colour, hand_cursor_pattern);
}
