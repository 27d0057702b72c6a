/*
 * Finds the key that types a character by searching the rows' strings, then derives the scan code
 * and reported character from the match's index, which must stand for the same key in both
 * strings.
 */
#include "platform/devices/key_layout.h"

#include <cstring>

namespace platform {
namespace {

struct Position {
  const KeyRowText* row;
  size_t index;
};

std::optional<Position> find(std::span<const KeyRowText> layout, uint8_t character,
                             const char* KeyRowText::*text) {
  // strchr also matches the terminating NUL, so a zero character would be found one past the row's
  // last key.
  if (character == 0) return std::nullopt;
  for (const KeyRowText& row : layout) {
    const char* found = std::strchr(row.*text, character);
    if (found != nullptr) return Position{&row, static_cast<size_t>(found - row.*text)};
  }
  return std::nullopt;
}

uint8_t control_code(uint8_t character) {
  const bool controllable =
      (character >= '@' && character <= '_') || (character >= 'a' && character <= 'z');
  // Keeping the low five bits gives 'c' (0x63) and 'C' (0x43) the same code, 0x03.
  return controllable ? character & 0x1F : character;
}

}  // namespace

std::optional<TypedKey> type_character(std::span<const KeyRowText> layout, uint8_t character,
                                       bool shift, bool ctrl) {
  std::optional<Position> at = find(layout, character, &KeyRowText::normal);
  if (!at) {
    at = find(layout, character, &KeyRowText::shifted);
    if (!at) return std::nullopt;
    shift = true;
  }
  const char* text = shift ? at->row->shifted : at->row->normal;
  uint8_t produced = static_cast<uint8_t>(text[at->index]);
  if (ctrl) produced = control_code(produced);
  return TypedKey{static_cast<uint8_t>(at->row->first_scan + at->index), produced, shift};
}

}  // namespace platform
