// Any mouse report, SGR or X10, on any emulated screen shown anywhere on the terminal: the pointer
// stays within the bus mouse's range and only the left and right buttons are ever down.
#include <cstdlib>
#include <string_view>

#include "host/terminal/mouse_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  host::terminal::MouseArea area;
  area.first_row = data[0] % 8;
  area.rows = 20 + data[1] % 12;
  area.cell_height = data[1] & 0x80 ? 16 : 20;
  host::terminal::MouseTracker mouse;
  const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
  std::optional<host::terminal::MouseReport> report;
  if (data[2] & 1) {
    report = host::terminal::parse_sgr_mouse(rest, data[2] & 2 ? 'M' : 'm');
  } else if (rest.size() >= 3) {
    report = host::terminal::parse_x10_mouse(rest.substr(0, 3));
  }
  if (!report) return 0;
  for (int i = 0; i < 2; ++i) {
    const auto event = mouse.apply(*report, area);
    if (event && (event->x < 0 || event->x >= area.width || event->y < 0 ||
                  event->y >= area.height || (event->buttons & ~3) != 0)) {
      std::abort();
    }
  }
  return 0;
}
