#include "text/sjis_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "text/sjis_decode.h"

namespace {

// One character through the C library's converter: CP932 first, then Shift_JIS for what CP932
// has no form of.
std::optional<std::string> through_converters(iconv_t cp932, iconv_t jis, char32_t c) {
  for (iconv_t converter : {cp932, jis}) {
    char in[4] = {static_cast<char>(c >> 24), static_cast<char>(c >> 16 & 0xFF),
                  static_cast<char>(c >> 8 & 0xFF), static_cast<char>(c & 0xFF)};
    char out[8];
    char* in_ptr = in;
    char* out_ptr = out;
    size_t in_left = sizeof in;
    size_t out_left = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<size_t>(-1) &&
        in_left == 0 && sizeof out - out_left >= 1 && sizeof out - out_left <= 2) {
      return std::string(out, sizeof out - out_left);
    }
  }
  return std::nullopt;
}

// The forms made from the built-in table against the converter of the C library the tests run
// with, for every character outside ASCII.
TEST(UnicodeToSjis, EveryCharacterAsTheSystemConverterWritesIt) {
  const iconv_t cp932 = iconv_open("CP932", "UTF-32BE");
  const iconv_t jis = iconv_open("SHIFT_JIS", "UTF-32BE");
  ASSERT_NE(cp932, reinterpret_cast<iconv_t>(-1));
  ASSERT_NE(jis, reinterpret_cast<iconv_t>(-1));
  int written = 0;
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::optional<std::string> expected = through_converters(cp932, jis, c);
    ASSERT_EQ(text::unicode_to_sjis(c), expected) << std::hex << static_cast<unsigned>(c);
    written += expected.has_value();
  }
  iconv_close(cp932);
  iconv_close(jis);
  EXPECT_GT(written, 7000);
}

// Every two-byte code that shows a character is read back as that character once written.
TEST(UnicodeToSjis, AWrittenCharacterReadsBackAsItself) {
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::optional<char32_t> c =
          text::sjis_to_unicode(static_cast<uint16_t>(lead << 8 | trail));
      if (!c) continue;
      ++characters;
      const std::optional<std::string> sjis = text::unicode_to_sjis(*c);
      ASSERT_TRUE(sjis.has_value()) << std::hex << lead << trail;
      const std::optional<std::string> back = text::sjis_text_to_utf8(*sjis);
      ASSERT_TRUE(back.has_value()) << std::hex << lead << trail;
      const std::optional<std::string> original =
          text::sjis_text_to_utf8(std::string{static_cast<char>(lead), static_cast<char>(trail)});
      EXPECT_EQ(back, original) << std::hex << lead << trail;
    }
  }
  EXPECT_GT(characters, 7000);
}

}  // namespace
