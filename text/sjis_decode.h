// Two-byte Shift_JIS codes as Unicode, for hosts that show the emulated text screen: the standard
// codes as the C library's CP932 converter gives them (from a table made with it when the
// program is built), and the NEC PC-98 line pieces (86 xx), which no standard table holds, as
// the JIS box-drawing characters of the same shape.
#pragma once
#include <cstdint>
#include <optional>

namespace text {

// The character of a two-byte code (lead << 8 | trail), or nothing when it has none that a
// terminal can show: undefined codes, 86 xx codes other than the line pieces, and the
// user-defined area (which converts to private use).
std::optional<char32_t> sjis_to_unicode(uint16_t code);

}  // namespace text
