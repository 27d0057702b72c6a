// Two-byte codes to Unicode: the NEC line pieces from our own table, the rest through the
// system's CP932 converter. Hosts are single-threaded, so the cache needs no lock.
#include "host/common/sjis_decode.h"

#include <iconv.h>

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

// One code through an open CP932 -> UCS-4BE converter; kNone unless it gives one character.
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

// The two-byte codes, by lead byte index (0x81-0x9F, then 0xE0-0xFC) and trail byte - 0x40;
// every CP932 character lies in the Basic Multilingual Plane.
constexpr int kLeads = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
constexpr int kTrails = 0xFC - 0x40 + 1;
// Table entries: kUnknown until converted, so the table starts as zero bytes and its pages cost
// nothing until a code in them is shown; kNoCharacter where the code has none.
constexpr char16_t kUnknown = 0;
constexpr char16_t kNoCharacter = 0xFFFF;

int slot_of(uint16_t code) {
  const int lead = code >> 8;
  const int lead_index = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
  return lead_index * kTrails + ((code & 0xFF) - 0x40);
}

char16_t lookup(uint16_t code) {
  for (const NecPiece& piece : kNecLinePieces) {
    if (piece.code == code) return static_cast<char16_t>(piece.shape);
  }
  if (code >> 8 == 0x86) return kNone;
  // UCS-4 is built into the C library; UTF-32 would load one more converter module.
  static const iconv_t converter = iconv_open("UCS-4BE", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return kNone;
  const char32_t c = convert(converter, code);
  return c >= kNoCharacter ? kNone : static_cast<char16_t>(c);
}

}  // namespace

// Codes are converted on first use and kept: a screen holds a few hundred distinct characters,
// so the converter runs that often, not once a cell per frame.
std::optional<char32_t> sjis_to_unicode(uint16_t code) {
  static char16_t table[kLeads * kTrails];
  if (!platform::sjis_is_lead(static_cast<uint8_t>(code >> 8)) ||
      !platform::sjis_is_trail(static_cast<uint8_t>(code & 0xFF))) {
    return std::nullopt;
  }
  char16_t& entry = table[slot_of(code)];
  if (entry == kUnknown) {
    const char16_t c = lookup(code);
    entry = c == kNone ? kNoCharacter : c;
  }
  if (entry == kNoCharacter) return std::nullopt;
  return entry;
}

}  // namespace host
