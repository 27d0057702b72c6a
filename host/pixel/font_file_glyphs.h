// The glyphs of an X bitmap font file (BDF text or the compiled PCF form), by the font's own
// codes, and what those codes are: the charset the font names (CHARSET_REGISTRY and
// CHARSET_ENCODING), turned into Unicode by unicode_of().
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/pixel/bitmap_font.h"

namespace host::pixel {

struct FontFileGlyphs {
  std::string registry;  // "JISX0208.1983", "JISX0201.1976", "ISO10646", "ISO8859", ...
  std::string encoding;  // "0", "1", ...
  std::vector<std::pair<uint32_t, FontGlyph>> glyphs;  // by the font's code
};

// The glyph of a bitmap `rows` x `width` whose row r's bits are bit(r, column), placed in a
// 16-dot cell as the font's metrics say: `ascent` rows above the baseline, the bitmap's bottom
// `y_offset` above it and its left edge `x_offset` from the cell's; a cell 8 wide when the
// glyph advances 8 or fewer, else 16. Pixels outside the cell are cut off.
template <typename Bit>
FontGlyph placed_glyph(int advance, int width, int rows, int x_offset, int y_offset, int ascent,
                       Bit&& bit) {
  FontGlyph glyph;
  glyph.width = advance <= 8 ? 8 : 16;
  const int top = ascent - (y_offset + rows);
  for (int r = 0; r < rows; ++r) {
    const int y = top + r;
    if (y < 0 || y >= 16) continue;
    for (int c = 0; c < width; ++c) {
      const int x = x_offset + c;
      if (x >= 0 && x < glyph.width && bit(r, c))
        glyph.rows[y] |= static_cast<uint16_t>(0x8000 >> x);
    }
  }
  return glyph;
}

// A BDF font's glyphs; nothing when `text` is not one.
std::optional<FontFileGlyphs> read_bdf(std::string_view text);
// A PCF font's glyphs; nothing when `bytes` are not one, or a table reaches past their end.
std::optional<FontFileGlyphs> read_pcf(std::string_view bytes);

// The Unicode character of a font's code in its charset; nothing for a charset not known here or
// a code with no character.
std::optional<char32_t> unicode_of(const FontFileGlyphs& font, uint32_t code);

}  // namespace host::pixel
