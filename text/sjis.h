// Shift_JIS byte classes and the Shift_JIS code of a JIS row and cell, as the consoles and the
// file services need them. Only the standard two-byte layout is known here; what a code looks like
// is the display's affair.
#pragma once
#include <cstdint>

namespace text {

constexpr bool sjis_is_lead(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool sjis_is_trail(uint8_t b) {
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// JIS X 0208 code (row + 0x20 << 8 | cell + 0x20) to two-byte Shift_JIS code (lead << 8 | trail);
// a code outside the 94 x 94 rows and cells gives 0.
uint16_t jis_to_sjis(uint16_t jis);

}  // namespace text
