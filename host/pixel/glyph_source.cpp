/*
 * Turns character codes into cell pixels: the 256 single-byte ones are built once in the
 * constructor, the two-column ones when first asked for and then kept by code. cell() picks a
 * ready narrow cell or one half of the 16-pixel picture from wide(). A code with no usable glyph
 * gets the hollow box.
 */
#include "host/pixel/glyph_source.h"

#include "host/common/glyphs.h"
#include "text/sjis_decode.h"

namespace host::pixel {
namespace {

constexpr char32_t kNoCharacter = U'\uFFFD';
constexpr int kRows = 16;

// A font glyph as 16 pixels wide: a narrow one stands in the middle of the two columns, as the
// full-width forms of the two-byte set do.
WideRows centred(const FontGlyph& glyph) {
  WideRows rows = glyph.rows;
  if (glyph.width == 8) {
    // The 8 pixels sit in the top bits, so this moves them to columns 4 to 11: 0xFF00 becomes
    // 0x0FF0.
    for (uint16_t& row : rows) row = static_cast<uint16_t>(row >> 4);
  }
  return rows;
}

WideRows from_user_pattern(const std::array<uint8_t, 32>& pattern) {
  WideRows rows{};
  for (int y = 0; y < kRows; ++y) {
    rows[y] = static_cast<uint16_t>(pattern[2 * y] << 8 | pattern[2 * y + 1]);
  }
  return rows;
}

CellRows left_half(const WideRows& rows) {
  CellRows cell{};
  for (int y = 0; y < kRows; ++y) cell[y] = static_cast<uint8_t>(rows[y] >> 8);
  return cell;
}

CellRows right_half(const WideRows& rows) {
  CellRows cell{};
  for (int y = 0; y < kRows; ++y) cell[y] = static_cast<uint8_t>(rows[y] & 0xFF);
  return cell;
}

}  // namespace

WideRows replacement_box(int width) {
  // Width 8 gives sides 0x4200 and top 0x7E00, columns 1 to 6; width 16 gives 0x4002 and 0x7FFE,
  // columns 1 to 14.
  const uint16_t edges = static_cast<uint16_t>(0x4000 | 0x8000 >> (width - 2));
  const uint16_t top = static_cast<uint16_t>((0xFFFF << (17 - width)) & 0x7FFF);
  WideRows rows{};
  rows[1] = rows[kRows - 2] = top;
  for (int y = 2; y < kRows - 2; ++y) rows[y] = edges;
  return rows;
}

GlyphSource::GlyphSource(const BitmapFont& font) : font_(font) {
  for (int code = 0; code < 256; ++code) {
    const char32_t c = single_byte_character(static_cast<uint8_t>(code));
    const FontGlyph* glyph = c == kNoCharacter ? nullptr : font_.find(c);
    // Only the left 8 pixels are kept below, so a 16-wide glyph counts as missing rather than
    // being cut in half.
    const WideRows rows = glyph != nullptr && glyph->width == 8 ? glyph->rows : replacement_box(8);
    narrow_[code] = left_half(rows);
  }
}

WideRows GlyphSource::narrow(uint8_t code) const {
  WideRows rows{};
  for (int y = 0; y < kRows; ++y) rows[y] = static_cast<uint16_t>(narrow_[code][y] << 8);
  return rows;
}

WideRows GlyphSource::wide(uint16_t code, const UserCharacters* user) const {
  // User patterns are looked up on each call and kept out of the cache, so a redefined character
  // is not hidden by an older picture.
  if (user != nullptr) {
    if (auto found = user->find(code); found != user->end())
      return from_user_pattern(found->second);
  }
  auto cached = wide_.find(code);
  if (cached == wide_.end()) cached = wide_.emplace(code, wide_from_font(code)).first;
  return cached->second;
}

WideRows GlyphSource::wide_from_font(uint16_t code) const {
  const std::optional<char32_t> c = text::sjis_to_unicode(code);
  if (!c) return replacement_box(16);
  if (auto piece = line_piece(*c)) return *piece;
  const FontGlyph* glyph = font_.find(*c);
  return glyph != nullptr ? centred(*glyph) : replacement_box(16);
}

CellRows GlyphSource::cell(uint16_t code, platform::CellPart part,
                           const UserCharacters* user) const {
  switch (part) {
    case platform::CellPart::Left:
      return left_half(wide(code, user));
    case platform::CellPart::Right:
      return right_half(wide(code, user));
    case platform::CellPart::Single:
      break;
  }
  // The table ends at 0xFF, so a larger code in a single cell gets the box.
  return code <= 0xFF ? narrow_[code] : left_half(replacement_box(8));
}

}  // namespace host::pixel
