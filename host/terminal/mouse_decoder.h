// The terminal's mouse reports as the emulated bus mouse sees them: SGR reports (mode 1006,
// "CSI < b ; x ; y M" for a press or motion, "... m" for a release) and the older X10 form
// ("CSI M" and three bytes), turned into the pointer's pixel and button bits.
//
// A cell's report points at the pixel at the centre of that emulated text cell; the buttons are
// tracked from press to release (motion reports with a button held are drags).
#pragma once
#include <optional>
#include <string_view>

#include "platform/machine/input.h"

namespace host::terminal {

struct MouseReport {
  int code = 0;  // button code: bits 0-1 the button (3 none), 4/8/16 modifiers, 32 motion, 64 wheel
  int column = 1;  // 1-based terminal cell
  int row = 1;
  bool release = false;
  bool operator==(const MouseReport&) const = default;
};

// "b;x;y" and the final byte of an SGR report; nothing when malformed.
std::optional<MouseReport> parse_sgr_mouse(std::string_view parameters, char final_byte);
// The three bytes after "CSI M".
MouseReport parse_x10_mouse(std::string_view three_bytes);

// Where the emulated screen stands on the terminal and how big its cells are in pixels.
struct MouseArea {
  int first_row = 0;  // emulated row shown on the terminal's first row
  int columns = 80;
  int rows = 25;
  int cell_width = 8;
  int cell_height = 16;
  int width = 640;  // pixels the pointer can reach
  int height = 400;
};

class MouseTracker {
 public:
  // The pointer after this report, or nothing when it changes nothing the machine sees (the
  // wheel, the middle button).
  std::optional<platform::InputEvent> apply(const MouseReport& report, const MouseArea& area);
  int buttons() const { return buttons_; }

 private:
  int buttons_ = 0;  // bit 0 left, bit 1 right
};

}  // namespace host::terminal
