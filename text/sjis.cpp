// Shift_JIS packs two JIS X 0208 rows into each lead byte: the trail bytes 0x40-0x9E (skipping
// 0x7F) carry the odd row, 0x9F-0xFC the even row. Lead bytes 0x81-0x9F cover rows 0x21-0x5E,
// 0xE0-0xEF rows 0x5F-0x7E.
#include "text/sjis.h"

namespace platform {
namespace {

constexpr bool jis_byte(int b) {
  return b >= 0x21 && b <= 0x7E;
}

}  // namespace

uint16_t sjis_to_jis(uint16_t sjis) {
  const int lead = sjis >> 8;
  const int trail = sjis & 0xFF;
  if (!sjis_is_lead(static_cast<uint8_t>(lead)) || !sjis_is_trail(static_cast<uint8_t>(trail))) {
    return 0;
  }
  int row = ((lead >= 0xE0 ? lead - 0x40 : lead) - 0x81) * 2 + 0x21;
  int cell;
  if (trail >= 0x9F) {
    row += 1;
    cell = trail - 0x9F + 0x21;
  } else {
    cell = trail - 0x40 + 0x21 - (trail > 0x7F ? 1 : 0);
  }
  if (!jis_byte(row)) return 0;
  return static_cast<uint16_t>(row << 8 | cell);
}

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

}  // namespace platform
