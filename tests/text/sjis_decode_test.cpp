#include "text/sjis_decode.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>

#include "text/generator/cp932_convert.h"

namespace {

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
    EXPECT_EQ(text::sjis_to_unicode(c.code), c.character) << std::hex << c.code;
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
      const char32_t c = text::cp932::through_converter(converter, code);
      const bool shown = c != text::cp932::kNoCharacter && !text::cp932::private_use(c);
      const std::optional<char32_t> expected = shown ? std::optional<char32_t>(c) : std::nullopt;
      ASSERT_EQ(text::sjis_to_unicode(code), expected) << std::hex << code;
      characters += expected.has_value();
    }
  }
  iconv_close(converter);
  EXPECT_GT(characters, 7000);
}

}  // namespace
