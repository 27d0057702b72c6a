// The CP932 two-byte codes as Unicode, one entry per code, built into the program when it is
// built: a converter module loaded at start-up would cost more than the rest of the first frame.
// The table is made by text/generator from the C library's own converter.
#pragma once
#include <cstdint>

namespace host::cp932 {

// By lead byte index (0x81-0x9F, then 0xE0-0xFC) and trail byte - 0x40; every CP932 character
// lies in the Basic Multilingual Plane.
constexpr int kLeads = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
constexpr int kTrails = 0xFC - 0x40 + 1;
// The entry of a code that has no character, or only one in the private use area.
constexpr char16_t kNoCharacter = 0;

// The slot of a two-byte code (lead << 8 | trail) whose bytes are a lead and a trail byte.
constexpr int slot_of(uint16_t code) {
  const int lead = code >> 8;
  const int lead_index = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
  return lead_index * kTrails + ((code & 0xFF) - 0x40);
}

extern const char16_t kToUnicode[kLeads * kTrails];

}  // namespace host::cp932
