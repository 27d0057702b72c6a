// Shift_JIS packs two JIS X 0208 rows into each lead byte: the trail bytes 0x40-0x9E (skipping
// 0x7F) carry the odd row, 0x9F-0xFC the even row. Lead bytes 0x81-0x9F cover rows 0x21-0x5E,
// 0xE0-0xEF rows 0x5F-0x7E.
#include "text/sjis.h"

namespace text {
namespace {

constexpr bool jis_byte(int b) {
  return b >= 0x21 && b <= 0x7E;
}

}  // namespace

uint16_t jis_to_sjis(uint16_t jis) {
  const int row = jis >> 8;
  const int cell = jis & 0xFF;
  if (!jis_byte(row) || !jis_byte(cell)) return 0;
  int lead = ((row - 0x21) >> 1) + 0x81;
  if (lead > 0x9F) lead += 0x40;
  int trail;
  if (row & 1) {
    trail = cell - 0x21 + 0x40;
    if (trail >= 0x7F) trail += 1;
  } else {
    trail = cell - 0x21 + 0x9F;
  }
  return static_cast<uint16_t>(lead << 8 | trail);
}

}  // namespace text
