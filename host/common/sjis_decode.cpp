// Every two-byte code is converted once, on first use, into a table of 64 Ki characters, so that
// a host redrawing the screen never calls the converter per cell and the table needs no lock.
#include "host/common/sjis_decode.h"

#include <iconv.h>

#include <vector>

#include "platform/sjis.h"

namespace host {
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

constexpr char32_t kNone = 0;

bool is_private_use(char32_t c) {
  return c >= 0xE000 && c <= 0xF8FF;
}

// One code through an open CP932 -> UTF-32BE converter; kNone unless it gives one character.
char32_t convert(iconv_t converter, uint16_t code) {
  char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  unsigned char out[8];
  char* in_ptr = in;
  char* out_ptr = reinterpret_cast<char*>(out);
  size_t in_left = sizeof in;
  size_t out_left = sizeof out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1)) {
    return kNone;
  }
  if (in_left != 0 || sizeof out - out_left != 4) return kNone;
  const char32_t c =
      char32_t{out[0]} << 24 | char32_t{out[1]} << 16 | char32_t{out[2]} << 8 | out[3];
  return is_private_use(c) ? kNone : c;
}

std::vector<char32_t> build_table() {
  std::vector<char32_t> table(0x10000, kNone);
  iconv_t converter = iconv_open("UTF-32BE", "CP932");
  if (converter != reinterpret_cast<iconv_t>(-1)) {
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!platform::sjis_is_lead(static_cast<uint8_t>(lead)) || lead == 0x86) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!platform::sjis_is_trail(static_cast<uint8_t>(trail))) continue;
        const auto code = static_cast<uint16_t>(lead << 8 | trail);
        table[code] = convert(converter, code);
      }
    }
    iconv_close(converter);
  }
  for (const NecPiece& piece : kNecLinePieces) table[piece.code] = piece.shape;
  return table;
}

}  // namespace

std::optional<char32_t> sjis_to_unicode(uint16_t code) {
  static const std::vector<char32_t> table = build_table();
  if (table[code] == kNone) return std::nullopt;
  return table[code];
}

}  // namespace host
