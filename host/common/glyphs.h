// What a terminal shows for one cell of the emulated text screen.
//
// Each emulated cell maps to one terminal column. A two-column character (its Left cell) either
// has a wide Unicode look-alike, written once over both columns (WideOnce), or a narrow or
// ambiguous one, written as two narrow characters that join up (NarrowPair): a line piece and its
// continuation to the right ("┏━", "┓ "), a shade twice ("▒▒"), anything else and a blank ("① ").
// Its Right cell then shows nothing of its own (RightHalf).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/display.h"
#include "text/text_encoding.h"

namespace host {

struct Glyph {
  enum class Width { Narrow, WideOnce, NarrowPair, RightHalf };
  std::string text;  // UTF-8; for NarrowPair the left column
  Width width = Width::Narrow;
  std::string pair_second;  // NarrowPair: the right column
  bool operator==(const Glyph&) const = default;
};

// The glyph of a cell. User-defined characters are looked up in view.user_characters.
Glyph glyph_of(const platform::DisplayCell& cell, const platform::DisplayView& view);

// The glyph of a two-column character code (lead << 8 | trail), given the user-defined patterns
// (16 rows of 2 bytes each) or nullptr.
Glyph two_column_glyph(uint16_t code,
                       const std::map<uint16_t, std::array<uint8_t, 32>>* user_characters);

// The shade (U+0020, U+2591 to U+2593, U+2588) that shows a user-defined character's pattern
// twice, as its two columns.
char32_t user_character_shade(const std::array<uint8_t, 32>& pattern);

// What the machines' fonts show for a single-byte code: ASCII, except the yen sign at 0x5C, and
// the half-width katakana; U+FFFD for control codes and lone lead bytes. Inline: a renderer asks
// for most cells of a screen.
inline char32_t single_byte_character(uint8_t code) {
  if (code == 0x5C) return U'¥';
  if (code >= 0x20 && code <= 0x7E) return code;
  if (code >= 0xA1 && code <= 0xDF) return U'｡' + (code - 0xA1);
  return U'\uFFFD';
}

using text::utf8;
using text::utf8_next;

}  // namespace host
