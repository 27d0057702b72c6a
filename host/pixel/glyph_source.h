// The pixels of each text cell, from the font and the machine's own character data.
//
// A single-byte character is 8 x 16, a two-column one 16 x 16 split over its Left and Right
// cells. Where they come from, in order: the user-defined characters (their 16 x 16 patterns);
// the box-drawing pieces, drawn (line_pieces.h); the font, through Unicode, with byte 0x5C as
// the yen sign as on the machines; and for anything the font lacks, or a code that is no
// character, a hollow box that cannot be taken for a glyph.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "host/pixel/bitmap_font.h"
#include "host/pixel/line_pieces.h"
#include "platform/devices/text_screen.h"

namespace host::pixel {

// 16 rows of one cell's 8 pixels, bit 7 leftmost.
using CellRows = std::array<uint8_t, 16>;
using UserCharacters = std::map<uint16_t, std::array<uint8_t, 32>>;

// The replacement box of a missing glyph, 8 or 16 pixels wide.
WideRows replacement_box(int width);

class GlyphSource {
 public:
  explicit GlyphSource(const BitmapFont& font);

  // The pixels of a cell holding `code` as `part` (see TextCell).
  CellRows cell(uint16_t code, platform::CellPart part, const UserCharacters* user) const;
  // A two-column character, 16 x 16.
  WideRows wide(uint16_t code, const UserCharacters* user) const;
  // A single-byte character, in the top 8 bits of each row.
  WideRows narrow(uint8_t code) const;

 private:
  WideRows wide_from_font(uint16_t code) const;

  const BitmapFont& font_;
  std::array<CellRows, 256> narrow_{};
  mutable std::unordered_map<uint16_t, WideRows> wide_;  // font and line pieces, by code
};

}  // namespace host::pixel
