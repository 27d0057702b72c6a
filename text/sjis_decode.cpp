// Two-byte codes to Unicode: the NEC line pieces from our own table, the rest from the CP932
// table built in.
#include "text/sjis_decode.h"

#include "text/cp932_table.h"
#include "text/sjis.h"

namespace text {
namespace {

struct NecPiece {
  uint16_t code;
  char32_t shape;
};

// The NEC line pieces that have a JIS counterpart of the same shape.
constexpr NecPiece kNecLinePieces[] = {
    {0x86A2, U'─'}, {0x86A3, U'━'}, {0x86A5, U'┃'}, {0x86B1, U'┏'}, {0x86B5, U'┓'},
    {0x86B9, U'┗'}, {0x86BD, U'┛'}, {0x86C2, U'┠'}, {0x86C5, U'┣'}, {0x86CA, U'┨'},
    {0x86CD, U'┫'}, {0x86D5, U'┳'}, {0x86DD, U'┻'},
};

}  // namespace

std::optional<char32_t> sjis_to_unicode(uint16_t code) {
  if (!sjis_is_lead(static_cast<uint8_t>(code >> 8)) ||
      !sjis_is_trail(static_cast<uint8_t>(code & 0xFF))) {
    return std::nullopt;
  }
  if (code >> 8 == 0x86) {
    for (const NecPiece& piece : kNecLinePieces) {
      if (piece.code == code) return piece.shape;
    }
    return std::nullopt;
  }
  const char16_t c = cp932::kToUnicode[cp932::slot_of(code)];
  if (c == cp932::kNoCharacter || cp932::private_use(c)) return std::nullopt;
  return c;
}

}  // namespace text
