// One two-byte CP932 code through the C library's converter, as the built-in table keeps it:
// the character when it is one below U+FFFF (the user-defined area's private use characters
// among them); else text::cp932::kNoCharacter. Used to make the table and, in the tests, to check
// it.
#pragma once
#include <iconv.h>

#include <cstdint>

#include "text/cp932_table.h"

namespace text::cp932 {

// `converter` converts from CP932 to UCS-4BE.
inline char32_t through_converter(iconv_t converter, uint16_t code) {
  char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  unsigned char out[8];
  char* in_ptr = in;
  char* out_ptr = reinterpret_cast<char*>(out);
  size_t in_left = sizeof in;
  size_t out_left = sizeof out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
      in_left != 0 || sizeof out - out_left != 4) {
    return kNoCharacter;
  }
  const char32_t c =
      char32_t{out[0]} << 24 | char32_t{out[1]} << 16 | char32_t{out[2]} << 8 | out[3];
  return c >= 0xFFFF ? kNoCharacter : c;
}

}  // namespace text::cp932
