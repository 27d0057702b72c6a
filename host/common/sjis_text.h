// Shift_JIS text as UTF-8, for the host's side of DOS text: batch lines handed to the shell and
// written to the terminal.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The UTF-8 form of Shift_JIS bytes, or nothing when a byte sequence has no character: a lone
// or ill-paired lead byte, an undefined code, a byte that is no character (0x80, 0xA0, 0xFD to
// 0xFF). ASCII, controls included, passes unchanged (0x5C stays a backslash, as commands need);
// half-width katakana become U+FF61 to U+FF9F.
std::optional<std::string> sjis_text_to_utf8(std::string_view sjis);

}  // namespace host
