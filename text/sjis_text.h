// Shift_JIS and Unicode for the host's side of DOS text: batch lines handed to the shell and
// written to the terminal, and menu files written with a UTF-8 editor read by the emulated DOS.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace text {

// The UTF-8 form of Shift_JIS bytes, or nothing when a byte sequence has no character: a lone
// or ill-paired lead byte, an undefined code, a byte that is no character (0x80, 0xA0, 0xFD to
// 0xFF). ASCII, controls included, passes unchanged (0x5C stays a backslash, as commands need);
// half-width katakana become U+FF61 to U+FF9F.
std::optional<std::string> sjis_text_to_utf8(std::string_view sjis);

// The Shift_JIS form of one character (one or two bytes), or nothing when it has none: the
// reverse of the CP932 table that sjis_text_to_utf8 reads with, so a character's form shows that
// character again (the private use characters are the user-defined codes, F040 to F9FC, which
// that table holds but a terminal cannot show). Besides, the JIS X 0208 forms that Linux text uses
// for a few of its characters (the wave dash U+301C, the double vertical line U+2016, the minus
// sign U+2212, the em dash, the cent, pound and not signs) map to the codes of their look-alikes,
// and the yen sign and the overline to 0x5C and 0x7E. Controls and ASCII map to themselves.
std::optional<std::string> unicode_to_sjis(char32_t c);

}  // namespace text
