// How the emulated DOS reads a text file written on the host: as it is, or converted from UTF-8
// through the host's encoder (text/text_encoding.h) as the program reads it.
#pragma once
#include <memory>
#include <string>

#include "platform/dos/dos_file_source.h"
#include "text/text_encoding.h"

namespace platform {

// Opens `host_path` for reading as the program is to see it: each line as it is, or converted
// from UTF-8 (a leading byte order mark dropped). A file that is Linux text (a bare LF line end,
// or a line read as UTF-8) and whose last line has no line end gets the CR LF its DOS twin would
// end with, so that a reader removing each line's last byte removes the line end there too; a
// DOS file is read as it is, to its last byte. nullptr with errno set when it cannot be opened,
// and with errno EILSEQ and `problem` set ("line 3: U+2603 (☃) has no Shift_JIS form") when a
// line is to be converted and cannot be: the file is then unreadable as a whole, before the
// program reads a byte of it. The file is looked through once to decide, then read from its
// start again through the same open file; both stream.
std::unique_ptr<ByteSource> open_text_source(const std::string& host_path,
                                             const text::TextReading& reading,
                                             std::string& problem);

}  // namespace platform
