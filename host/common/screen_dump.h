// The screen as a text file, for tests and scripts: first one line per text row, as a terminal
// would show it (UTF-8, one column per cell, see glyphs.h), then a line "fg" and one line per
// row of one hex digit per cell, the colour number of its glyph, then "bg" and the same for the
// backgrounds. Every line ends in a newline.
#pragma once
#include <optional>
#include <string>

#include "platform/machine/display.h"

namespace host {

std::string screen_dump(const platform::DisplayView& view);

// One row of the text part, without its newline.
std::string screen_dump_row(const platform::DisplayView& view, int row);

// Writes the dump to `path`, replacing the file; false when it cannot be written (errno says why).
std::optional<std::string> write_screen_dump(const platform::DisplayView& view,
                                             const std::string& path);

}  // namespace host
