/*
 * Converts one Unicode character to Shift_JIS bytes, and a whole Shift_JIS string to UTF-8.
 * Writing tries ASCII, half-width katakana, a short list of substitutes and last the built-in
 * CP932 table. Reading classes each byte in turn and hands two-byte codes to sjis_to_unicode.
 * Neither direction puts in a replacement character: what has no form gives nothing.
 */
#include "text/sjis_text.h"

#include <algorithm>
#include <cstdint>

#include "text/cp932_table.h"
#include "text/sjis.h"
#include "text/sjis_decode.h"
#include "text/text_encoding.h"

namespace text {
namespace {

constexpr uint8_t kFirstHalfWidthKatakana = 0xA1;
constexpr uint8_t kLastHalfWidthKatakana = 0xDF;
constexpr char32_t kUnicodeHalfWidthKatakana = 0xFF61;

// Characters written as a code that shows another one: the yen sign and the overline as the
// bytes where the machines' fonts have them, and the JIS X 0208 forms that Linux text uses for
// the characters CP932 shows as their full-width look-alikes.
struct OtherForm {
  char32_t character;
  std::string_view sjis;
};
// Used for writing only: U+00A5 becomes 5C, which sjis_text_to_utf8 reads back as a backslash.
constexpr OtherForm kOtherForms[] = {
    {U'\u00A2', "\x81\x91"}, {U'\u00A3', "\x81\x92"}, {U'\u00A5', "\x5C"},
    {U'\u00AC', "\x81\xCA"}, {U'\u2014', "\x81\x5C"}, {U'\u2016', "\x81\x61"},
    {U'\u203E', "\x7E"},     {U'\u2212', "\x81\x7C"}, {U'\u301C', "\x81\x60"},
};

std::optional<std::string> two_byte_form(char32_t c) {
  if (c > 0xFFFF) return std::nullopt;
  const cp932::Encoding* begin = cp932::kFromUnicode;
  const cp932::Encoding* end = begin + cp932::kFromUnicodeCount;
  // The search relies on kFromUnicode being in ascending character order. It stops at the first
  // entry not below c, which may be a different character, hence the check that follows.
  const cp932::Encoding* found = std::lower_bound(
      begin, end, c,
      [](const cp932::Encoding& e, char32_t wanted) { return e.character < wanted; });
  if (found == end || found->character != c) return std::nullopt;
  return std::string{static_cast<char>(found->code >> 8), static_cast<char>(found->code & 0xFF)};
}

}  // namespace

std::optional<std::string> unicode_to_sjis(char32_t c) {
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  // The two ranges run in parallel, so an offset is enough: U+FF71 is 0x10 past U+FF61 and becomes
  // B1.
  if (c >= kUnicodeHalfWidthKatakana &&
      c <= kUnicodeHalfWidthKatakana + (kLastHalfWidthKatakana - kFirstHalfWidthKatakana)) {
    return std::string(
        1, static_cast<char>(kFirstHalfWidthKatakana + (c - kUnicodeHalfWidthKatakana)));
  }
  for (const OtherForm& form : kOtherForms) {
    if (form.character == c) return std::string(form.sjis);
  }
  return two_byte_form(c);
}

std::optional<std::string> sjis_text_to_utf8(std::string_view sjis) {
  std::string text;
  text.reserve(sjis.size());
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto byte = static_cast<uint8_t>(sjis[i]);
    if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else if (byte >= kFirstHalfWidthKatakana && byte <= kLastHalfWidthKatakana) {
      text += utf8(kUnicodeHalfWidthKatakana + (byte - kFirstHalfWidthKatakana));
    } else if (sjis_is_lead(byte) && i + 1 < sjis.size()) {
      const auto code = static_cast<uint16_t>(byte << 8 | static_cast<uint8_t>(sjis[i + 1]));
      const std::optional<char32_t> c = sjis_to_unicode(code);
      // One pair without a character discards the whole text, including what was already
      // converted.
      if (!c) return std::nullopt;
      text += utf8(*c);
      ++i;
    } else {
      // Reached by 80, A0, FD to FF, and a lead byte that ends the text.
      return std::nullopt;
    }
  }
  return text;
}

}  // namespace text
