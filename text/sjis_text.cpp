#include "text/sjis_text.h"

#include <iconv.h>

#include <cstdint>

#include "text/sjis.h"
#include "text/sjis_decode.h"
#include "text/text_encoding.h"

namespace host {
namespace {

constexpr uint8_t kFirstHalfWidthKatakana = 0xA1;
constexpr uint8_t kLastHalfWidthKatakana = 0xDF;
constexpr char32_t kUnicodeHalfWidthKatakana = 0xFF61;

// One character through an open UTF-32BE -> Shift_JIS converter.
std::optional<std::string> through(iconv_t converter, char32_t c) {
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in[4] = {static_cast<char>(c >> 24), static_cast<char>(c >> 16 & 0xFF),
                static_cast<char>(c >> 8 & 0xFF), static_cast<char>(c & 0xFF)};
  char out[8];
  char* in_ptr = in;
  char* out_ptr = out;
  size_t in_left = sizeof in;
  size_t out_left = sizeof out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
      in_left != 0) {
    return std::nullopt;
  }
  const size_t length = sizeof out - out_left;
  if (length == 0 || length > 2) return std::nullopt;
  return std::string(out, length);
}

}  // namespace

std::optional<std::string> unicode_to_sjis(char32_t c) {
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  static const iconv_t cp932 = iconv_open("CP932", "UTF-32BE");
  static const iconv_t jis = iconv_open("SHIFT_JIS", "UTF-32BE");
  if (auto sjis = through(cp932, c)) return sjis;
  return through(jis, c);
}

std::optional<std::string> sjis_text_to_utf8(std::string_view sjis) {
  std::string text;
  text.reserve(sjis.size());
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto byte = static_cast<uint8_t>(sjis[i]);
    if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else if (byte >= kFirstHalfWidthKatakana && byte <= kLastHalfWidthKatakana) {
      text += platform::utf8(kUnicodeHalfWidthKatakana + (byte - kFirstHalfWidthKatakana));
    } else if (platform::sjis_is_lead(byte) && i + 1 < sjis.size()) {
      const auto code = static_cast<uint16_t>(byte << 8 | static_cast<uint8_t>(sjis[i + 1]));
      const std::optional<char32_t> c = sjis_to_unicode(code);
      if (!c) return std::nullopt;
      text += platform::utf8(*c);
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return text;
}

}  // namespace host
