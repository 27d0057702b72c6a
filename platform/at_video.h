// The PC/AT's display with a VGA and a DOS/V-type Japanese display driver.
//
// The BIOS side: the video mode (3 text, 0x12 the 640 x 480 graphics mode), the cursor position
// of page 0, the cursor shape word (bit 13 hides the cursor), the BIOS data byte 0040:0084 (rows
// - 1) and the VGA palette. The display driver keeps a text buffer of all it writes; while the
// video mode is 0x12 it also paints each written cell's 8 x 16 pixels on the graphics plane,
// background included, so writing blanks removes boxes under them. Leaving mode 0x12 loses the
// graphics; the text buffer stays.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/console_driver.h"
#include "platform/graphics_plane.h"
#include "platform/palette.h"
#include "platform/text_screen.h"

namespace platform {

struct AtVideo {
  explicit AtVideo(int rows);

  // Sets a video mode as INT 10h function 00h does: mode 0x12 clears the graphics plane and loads
  // the default palette; mode 3 is the text mode.
  void set_mode(uint8_t mode);
  bool graphics_mode() const { return mode == 0x12; }

  TextScreen text;
  GraphicsPlane graphics{640, 480};
  Palette palette = Palette::vga_default();

  uint8_t mode = 3;
  int cursor_column = 0;  // 0-based, page 0
  int cursor_row = 0;
  uint16_t cursor_shape = 0x0607;  // start line << 8 | end line; bit 13 hides
  uint8_t bios_rows_minus_one;     // 0040:0084
  int columns = 80;
};

// The DOS/V-type display driver. It writes at the BIOS cursor of AtVideo and moves it.
// SGR colours are IBM colour numbers (30 black, 31 red -> 4, 32 green -> 2, ...); bold adds 8.
class DosvDisplay final : public ConsoleDriver {
 public:
  explicit DosvDisplay(AtVideo& video);
  void write(uint8_t byte) override;

  uint8_t foreground() const;  // 0-15, bold included
  uint8_t background() const;

 private:
  struct State;
  AtVideo& video_;
  std::shared_ptr<State> state_;
};

}  // namespace platform
