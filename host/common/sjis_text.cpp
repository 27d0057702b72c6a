/*
 * Walks the bytes once, taking one or two at a time, and gives up the whole text at the first
 * sequence without a character.
 */
#include "host/common/sjis_text.h"

#include <cstdint>

#include "host/common/glyphs.h"
#include "host/common/sjis_decode.h"
#include "platform/sjis.h"

namespace host {
namespace {

constexpr uint8_t first_half_width_katakana = 0xA1;
constexpr uint8_t last_half_width_katakana = 0xDF;
constexpr char32_t unicode_half_width_katakana = 0xFF61;

}  // namespace

std::optional<std::string> sjis_text_to_utf8(std::string_view sjis) {
  std::string text;
  text.reserve(sjis.size());
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto byte = static_cast<uint8_t>(sjis[i]);
    if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else if (byte >= first_half_width_katakana && byte <= last_half_width_katakana) {
      // Bytes and code points run in the same order: 0xB1 gives 0xFF61 + 0x10 = U+FF71.
      text += utf8(unicode_half_width_katakana + (byte - first_half_width_katakana));
    } else if (platform::sjis_is_lead(byte) && i + 1 < sjis.size()) {
      const auto code = static_cast<uint16_t>(byte << 8 | static_cast<uint8_t>(sjis[i + 1]));
      const std::optional<char32_t> c = sjis_to_unicode(code);
      if (!c) return std::nullopt;
      text += utf8(*c);
      // Steps over the trail byte, which could otherwise be read as a character of its own, since
      // 0x5C can be a trail byte as well as a backslash.
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return text;
}

}  // namespace host
