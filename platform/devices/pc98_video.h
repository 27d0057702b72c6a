// The PC-98's display: a text plane over a 640 x 400 graphics plane, the CRT state that the CRT
// BIOS sets (cursor, user-defined characters), the graphics state that the LIO sets (screen
// mode, palette), and the console state the screen shows. The PC-98 console driver
// (pc98_console.h) writes the text.
//
// The text plane shows in front of the graphics: a text cell's glyph pixels show its text colour
// and its other pixels show the graphics behind them; reverse video swaps the two.
#pragma once
#include <array>
#include <cstdint>
#include <map>

#include "platform/devices/graphics_plane.h"
#include "platform/devices/palette.h"
#include "platform/devices/text_screen.h"

namespace platform {

struct Pc98Video {
  static constexpr int kLines25 = 25;  // the rows of the 25-line mode

  explicit Pc98Video(int rows);

  TextScreen text;
  GraphicsPlane graphics{640, 400};
  Palette palette = Palette::pc98_digital();

  // CRT BIOS state.
  bool cursor_visible = true;
  bool cursor_blinks = true;
  // User-defined characters by Shift_JIS code: 16 rows of 2 bytes, bit 7 of the first byte is the
  // leftmost pixel.
  std::map<uint16_t, std::array<uint8_t, 32>> user_characters;

  // LIO state.
  bool graphics_shown = false;  // GSCREEN with a display screen
  int palette_mode = 0;         // GCOLOR1: 0 eight colours, 2 sixteen colours
  int graphics_foreground = 7;
  bool sixteen_colours = true;  // the machine has the 16-colour board

  // Console state that the screen shows.
  int cursor_column = 0;  // 0-based
  int cursor_row = 0;
  bool function_key_row_shown = true;  // ESC [>1h hides it, ESC [>1l shows it
  // ESC [>3l: a screen of fewer rows (20) gets 25; a resident 30-line driver keeps its own.
  bool lines_25_mode = true;
};

}  // namespace platform
