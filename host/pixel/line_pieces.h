// The box-drawing pieces of the two-byte character set, drawn from their arms rather than taken
// from a font: the PC-98's own line pieces and the JIS ones map to the same shapes, and every
// piece meets its neighbours at the same pixels in a 16 x 16 cell, so frames join up whichever
// set drew them.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

namespace host::pixel {

// 16 rows of 16 pixels, bit 15 leftmost.
using WideRows = std::array<uint16_t, 16>;

// The pixels of a box-drawing character (U+2500 block) that the two-byte set holds; nothing for
// any other character.
std::optional<WideRows> line_piece(char32_t c);

}  // namespace host::pixel
