// DOS text is Shift_JIS; a line written with a UTF-8 editor is converted to Shift_JIS as it is
// read, so the program sees the bytes it would see on DOS, also in a file that holds lines of
// both. Here: how a file is to be read, and
// UTF-8 taken apart and put together a character at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace text {

enum class TextEncoding {
  Auto,      // per line: UTF-8 when it is valid UTF-8 with a non-ASCII character, else Shift_JIS
  ShiftJis,  // every file as it is
  Utf8,      // every line converted
};

// What a KOYOMI_TEXT value names (auto, sjis or utf-8); nothing for another word.
std::optional<TextEncoding> text_encoding_named(std::string_view value);

// One Unicode character in Shift_JIS, one or two bytes; nothing when it has no Shift_JIS form.
using SjisEncoder = std::function<std::optional<std::string>(char32_t)>;

struct TextReading {
  TextEncoding encoding = TextEncoding::Auto;
  SjisEncoder encoder;  // unset: every file is read as it is
};

// The UTF-8 bytes of a code point (at most U+10FFFF).
std::string utf8(char32_t c);

// The UTF-8 character that starts at `at`, moving `at` past it; nothing (and `at` unmoved) for a
// malformed or cut-off sequence.
std::optional<char32_t> utf8_next(std::string_view text, size_t& at);

// UTF-8 a byte at a time, for text that arrives in chunks. Overlong forms, surrogates and
// values above U+10FFFF are malformed.
class Utf8Decoder {
 public:
  enum class Step { Partial, Character, Malformed };

  Step feed(uint8_t byte);
  bool midway() const { return needed_ > 0; }
  char32_t character() const { return character_; }

 private:
  Step finish(char32_t c) {
    character_ = c;
    return Step::Character;
  }
  int needed_ = 0;
  int length_ = 0;
  char32_t value_ = 0;
  char32_t character_ = 0;
};

}  // namespace text
