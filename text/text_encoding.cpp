/*
 * Matches encoding words and turns UTF-8 into code points and back, one character at a time. utf8
 * builds the bytes; utf8_next reads from a string held whole, while Utf8Decoder::feed keeps the
 * partial value and the count of bytes still due between calls.
 */
#include "text/text_encoding.h"

#include <cassert>

namespace text {
namespace {

struct EncodingName {
  std::string_view word;
  TextEncoding encoding;
};
constexpr EncodingName kEncodingNames[] = {
    {"auto", TextEncoding::Auto}, {"sjis", TextEncoding::ShiftJis}, {"utf-8", TextEncoding::Utf8}};

}  // namespace

std::optional<TextEncoding> text_encoding_named(std::string_view value) {
  for (const EncodingName& name : kEncodingNames) {
    // The match is exact, case included: "UTF-8" gives nothing.
    if (name.word == value) return name.encoding;
  }
  return std::nullopt;
}

Utf8Decoder::Step Utf8Decoder::feed(uint8_t byte) {
  if (needed_ == 0) {
    if (byte < 0x80) return finish(byte);
    // C0 and C1 could start only overlong forms, and 80 to BF only continue a character, so they
    // get length 0.
    const int length = byte > 0xF4 ? 0 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    if (length == 0) return Step::Malformed;
    needed_ = length - 1;
    length_ = length;
    // Keeps the lead's payload bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
    value_ = byte & (0x7F >> length);
    return Step::Partial;
  }
  // The offending byte is not decoded here; with needed_ cleared, feeding it again starts a new
  // sequence.
  if ((byte & 0xC0) != 0x80) {
    needed_ = 0;
    return Step::Malformed;
  }
  value_ = value_ << 6 | (byte & 0x3F);
  if (--needed_ > 0) return Step::Partial;
  // Two-byte forms need no check, since a lead from C2 up gives at least 0x80.
  const bool overlong = (length_ == 3 && value_ < 0x800) || (length_ == 4 && value_ < 0x10000);
  const bool surrogate = value_ >= 0xD800 && value_ <= 0xDFFF;
  if (overlong || surrogate || value_ > 0x10FFFF) return Step::Malformed;
  return finish(value_);
}

std::string utf8(char32_t c) {
  assert(c <= 0x10FFFF);
  std::string text;
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
  } else if (c < 0x10000) {
    text += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
             static_cast<char>(0x80 | (c & 0x3F))};
  } else {
    text += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
             static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  }
  return text;
}

std::optional<char32_t> utf8_next(std::string_view text, size_t& at) {
  if (at >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead < 0x80    ? 1
                        : lead >= 0xF8 ? 0
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC2 ? 2
                                       : 0;
  // Checked before the loop, which indexes without a bounds test.
  if (length == 0 || at + length > text.size()) return std::nullopt;
  // ASCII skips the mask, which for length 1 would turn 0x41 into 0x01.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (next & 0x3F);
  }
  at += length;
  return c;
}

}  // namespace text
