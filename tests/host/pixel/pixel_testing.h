// Small fonts written out in the tests, so that every expected pixel is visible in the test.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/pixel/bitmap_font.h"

namespace host::pixel::testing_fonts {

// A hex-format line for a glyph of 8 (narrow) or 16 pixels a row.
inline std::string hex_line(char32_t code, const std::array<uint16_t, 16>& rows, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04X:", static_cast<unsigned>(code));
  std::string line = buffer;
  for (uint16_t row : rows) {
    std::snprintf(buffer, sizeof buffer, width == 8 ? "%02X" : "%04X", width == 8 ? row >> 8 : row);
    line += buffer;
  }
  return line + "\n";
}

// Every row the same.
inline std::array<uint16_t, 16> solid_rows(uint16_t bits) {
  std::array<uint16_t, 16> rows;
  rows.fill(bits);
  return rows;
}

// Row y holds y in its top bits, so that every row of a glyph differs from every other.
inline std::array<uint16_t, 16> counting_rows(uint16_t base) {
  std::array<uint16_t, 16> rows;
  for (int y = 0; y < 16; ++y) rows[y] = static_cast<uint16_t>(base ^ (y << 12) ^ (y << 4));
  return rows;
}

}  // namespace host::pixel::testing_fonts
