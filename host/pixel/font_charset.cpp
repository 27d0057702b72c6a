// A bitmap font's codes as Unicode, by the charset it names: JIS X 0208 through Shift_JIS and
// the CP932 table the rest of the program reads the machines' text with, so that a two-byte
// character finds the glyph its own code names; JIS X 0201 with the yen sign and overline in
// place of backslash and tilde, and the half-width katakana; Unicode and Latin-1 as they are.
#include <string_view>

#include "host/pixel/font_file_glyphs.h"
#include "text/sjis.h"
#include "text/sjis_decode.h"

namespace host::pixel {
namespace {

bool starts_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

std::optional<char32_t> jis_x0201(uint32_t code) {
  if (code == 0x5C) return U'\u00A5';
  if (code == 0x7E) return U'\u203E';
  if (code >= 0x20 && code < 0x7F) return static_cast<char32_t>(code);
  if (code >= 0xA1 && code <= 0xDF) return static_cast<char32_t>(0xFF61 + (code - 0xA1));
  return std::nullopt;
}

std::optional<char32_t> jis_x0208(uint32_t code) {
  const uint16_t sjis = text::jis_to_sjis(static_cast<uint16_t>(code));
  if (sjis == 0) return std::nullopt;
  return text::sjis_to_unicode(sjis);
}

}  // namespace

std::optional<char32_t> unicode_of(const FontFileGlyphs& font, uint32_t code) {
  const std::string_view registry = font.registry;
  if (starts_with(registry, "JISX0208")) return jis_x0208(code);
  if (starts_with(registry, "JISX0201")) return jis_x0201(code);
  if (starts_with(registry, "ISO10646")) return static_cast<char32_t>(code);
  if (starts_with(registry, "ISO8859") && font.encoding == "1" && code < 0x100) {
    return static_cast<char32_t>(code);
  }
  return std::nullopt;
}

}  // namespace host::pixel
