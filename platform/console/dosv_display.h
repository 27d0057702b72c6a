// The DOS/V-type display driver behind INT 29h, on the shared console core. It writes at the
// BIOS cursor of AtVideo and moves it. Its own: IBM colour numbers (SGR 31 red -> 4, 32 green
// -> 2, ...), bold adding 8 to the foreground, reverse swapping the colours of written cells,
// ED 2 alone, the screen modes ESC [ = n h, and the cells painted on the plane in mode 0x12,
// where a scroll repaints the whole buffer.
#pragma once
#include <cstdint>

#include "platform/console/text_console.h"
#include "platform/devices/at_video.h"

namespace platform {

class DosvDisplay final : public TextConsole {
 public:
  explicit DosvDisplay(AtVideo& video);

  // Paints what it writes inline (write_painting): nearly every byte is a character it paints.
  void write(uint8_t byte) override;

  uint8_t foreground() const;  // 0-15, bold included
  uint8_t background() const;

 private:
  void switch_mode(const EscapeToken& token) override;
  void cells_changed(int column, int row, int count) override {
    video_.paint_cells(column, row, count);
  }
  void cells_written(int column, int row, int count, const TextAttr& attr) override {
    video_.paint_written(column, row, count, attr);
  }
  void scrolled() override { video_.repaint_text(); }
  void erased() override;

  AtVideo& video_;
};

}  // namespace platform
