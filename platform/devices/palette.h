// A 16-entry colour palette: the RGB each colour number shows as.
#pragma once
#include <array>
#include <cstdint>

namespace platform {

struct Palette {
  std::array<uint32_t, 16> rgb{};  // 0xRRGGBB

  // PC-98 analogue palette code: 4 bits each of green, red and blue (0xGRB), levels 0-15.
  void set_pc98(int entry, uint16_t grb);

  static Palette pc98_digital();  // the eight colours at power-on and their dim shades
  static Palette vga_default();   // the standard 16-colour EGA/VGA palette
};

}  // namespace platform
