// How the emulated DOS reads a text file written on the host. DOS text is Shift_JIS; a file
// written with a UTF-8 editor is converted to Shift_JIS as it is read, so the program sees the
// bytes it would see on DOS. The conversion table is the host's (an encoder it supplies).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/dos_file_source.h"

namespace platform {

enum class TextEncoding {
  Auto,      // UTF-8 when the file is valid UTF-8 with at least one non-ASCII character
  ShiftJis,  // every file as it is
  Utf8,      // every file converted
};

// One Unicode character in Shift_JIS, one or two bytes; nothing when it has no Shift_JIS form.
using SjisEncoder = std::function<std::optional<std::string>(char32_t)>;

// The UTF-8 bytes of a code point (at most U+10FFFF).
std::string utf8(char32_t c);

struct TextReading {
  TextEncoding encoding = TextEncoding::Auto;
  SjisEncoder encoder;  // unset: every file is read as it is
};

// Opens `host_path` for reading as the program is to see it: as it is, or converted from UTF-8
// (a leading byte order mark dropped). nullptr with errno set when it cannot be opened, and with
// errno EILSEQ and `problem` set ("line 3: U+2603 (☃) has no Shift_JIS form") when it is to be
// converted and cannot be: the file is then unreadable as a whole, before the program reads a
// byte of it. The file is looked through once to decide, then read from its start again through
// the same open file; both stream.
std::unique_ptr<ByteSource> open_text_source(const std::string& host_path,
                                             const TextReading& reading, std::string& problem);

}  // namespace platform
