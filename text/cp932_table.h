// The CP932 two-byte codes as Unicode and back, built into the program when it is built: a
// converter module loaded at start-up would cost more than the rest of the first frame. Both
// tables are made by text/generator, the first from the C library's own converter and the second
// from the first, so that the two directions agree.
#pragma once
#include <cstdint>

namespace text::cp932 {

// By lead byte index (0x81-0x9F, then 0xE0-0xFC) and trail byte - 0x40; every CP932 character
// lies in the Basic Multilingual Plane.
constexpr int kLeads = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
constexpr int kTrails = 0xFC - 0x40 + 1;
// The entry of a code that has no character.
constexpr char16_t kNoCharacter = 0;
// The private use area, where the user-defined codes (F040 to F9FC) convert.
constexpr bool private_use(char32_t c) {
  return c >= 0xE000 && c <= 0xF8FF;
}

// The slot of a two-byte code (lead << 8 | trail) whose bytes are a lead and a trail byte.
constexpr int slot_of(uint16_t code) {
  const int lead = code >> 8;
  const int lead_index = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
  return lead_index * kTrails + ((code & 0xFF) - 0x40);
}

extern const char16_t kToUnicode[kLeads * kTrails];

// A character and the two-byte code it is written as.
struct Encoding {
  char16_t character;
  uint16_t code;
};
// Every character of kToUnicode once, in character order, with the code it is written as: the
// first code that shows it, except that one of the NEC-selected IBM extensions (leads ED and EE)
// yields to one of the IBM extensions (leads FA to FC), as CP932 writes them.
extern const Encoding kFromUnicode[];
extern const int kFromUnicodeCount;

}  // namespace text::cp932
