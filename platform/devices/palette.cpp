// Both palettes are kept as 8-bit RGB. A PC-98 4-bit level n shows as n * 17 (0x0 -> 0x00,
// 0xF -> 0xFF).
#include "platform/devices/palette.h"

#include <cassert>

namespace platform {
namespace {

constexpr uint32_t rgb_of(uint32_t r, uint32_t g, uint32_t b) {
  return r << 16 | g << 8 | b;
}

// The digital colours at full level, grey, then the same colours dimmed.
constexpr std::array<uint16_t, 16> kPc98DigitalGrb = {0x000, 0x00F, 0x0F0, 0x0FF, 0xF00, 0xF0F,
                                                      0xFF0, 0xFFF, 0x777, 0x00A, 0x0A0, 0x0AA,
                                                      0xA00, 0xA0A, 0xAA0, 0xAAA};

constexpr std::array<uint32_t, 16> kEgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace

void Palette::set_pc98(int entry, uint16_t grb) {
  assert(entry >= 0 && entry < 16);
  const uint32_t green = (grb >> 8) & 0xF;
  const uint32_t red = (grb >> 4) & 0xF;
  const uint32_t blue = grb & 0xF;
  rgb[entry] = rgb_of(red * 17, green * 17, blue * 17);
}

Palette Palette::pc98_digital() {
  Palette palette;
  for (int entry = 0; entry < 16; ++entry) palette.set_pc98(entry, kPc98DigitalGrb[entry]);
  return palette;
}

Palette Palette::vga_default() {
  Palette palette;
  palette.rgb = kEgaRgb;
  return palette;
}

}  // namespace platform
