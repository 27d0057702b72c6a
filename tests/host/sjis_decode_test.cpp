#include "host/common/sjis_decode.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>

namespace {

// What the C library's CP932 converter makes of one two-byte code, the way the table keeps it.
std::optional<char32_t> through_iconv(iconv_t converter, uint16_t code) {
  char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  unsigned char out[8];
  char* in_ptr = in;
  char* out_ptr = reinterpret_cast<char*>(out);
  size_t in_left = sizeof in;
  size_t out_left = sizeof out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
      in_left != 0 || sizeof out - out_left != 4) {
    return std::nullopt;
  }
  const char32_t c =
      char32_t{out[0]} << 24 | char32_t{out[1]} << 16 | char32_t{out[2]} << 8 | out[3];
  if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xFFFF) return std::nullopt;
  return c;
}

TEST(SjisDecodeTest, KnownCodes) {
  const struct {
    uint16_t code;
    std::optional<char32_t> character;
  } cases[] = {
      {0x8140, U'\u3000'},     // ideographic space, the first code
      {0x82A0, U'あ'},         // hiragana
      {0x889F, U'亜'},         // the first kanji of level 1
      {0x815F, U'＼'},         // CP932's fullwidth reverse solidus, not the yen sign
      {0x8160, U'～'},         // CP932's fullwidth tilde, not the wave dash
      {0x8740, U'①'},          // NEC special characters
      {0xED40, U'纊'},         // NEC-selected IBM extensions
      {0xFA40, U'ⅰ'},          // IBM extensions
      {0x86A2, U'─'},          // an NEC line piece
      {0x86A4, std::nullopt},  // an 86 xx code that is no line piece
      {0x8540, std::nullopt},  // unassigned
      {0xF040, std::nullopt},  // the user-defined area converts to private use
      {0x817F, std::nullopt},  // 7F is no trail byte
      {0xA140, std::nullopt},  // A1 is no lead byte
      {0x8130, std::nullopt},  // 30 is no trail byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::sjis_to_unicode(c.code), c.character) << std::hex << c.code;
  }
}

// The built-in table against the converter of the C library the tests run with.
TEST(SjisDecodeTest, EveryCodeAsTheSystemConverterGivesIt) {
  const iconv_t converter = iconv_open("UCS-4BE", "CP932");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    if (lead == 0x86) continue;  // NEC line pieces, checked above
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const auto code = static_cast<uint16_t>(lead << 8 | trail);
      const std::optional<char32_t> expected = through_iconv(converter, code);
      ASSERT_EQ(host::sjis_to_unicode(code), expected) << std::hex << code;
      characters += expected.has_value();
    }
  }
  iconv_close(converter);
  EXPECT_GT(characters, 7000);
}

}  // namespace
