// The colours of an emulated cell as terminal renditions (SGR, ECMA-48 8.3.117).
//
// The palette gives the RGB each colour number shows as at this moment. A terminal with direct
// colour gets that RGB; others the nearest of the 256-colour cube and grey ramp, or of the eight
// basic colours (bold for the full-level shades, so the dim ones stay apart where bold is bright).
// Without colour (NO_COLOR, or a terminal that has none) the cell keeps its meaning through
// reverse video, bold, faint and underline: a light background (the highlight bar, today in
// PC-98 mode, AT mode's block digits) shows reversed, the dim shades (AT mode's bold: today, the
// calendar heading) faint, the holiday colours red and magenta bold and underlined, yellow bold.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/machine/display.h"

namespace host::terminal {

enum class ColourMode { Direct, Indexed256, Basic8, Monochrome };

// NO_COLOR (set and not empty) wins; then COLORTERM "truecolor" or "24bit"; then the terminal's
// own count of colours (terminfo "colors", -1 when unknown).
ColourMode choose_colour_mode(const char* no_color, const char* colorterm, int terminal_colours);
// The mode when the environment alone decides it, so that the terminal's count is not needed.
std::optional<ColourMode> colour_mode_from_environment(const char* no_color, const char* colorterm);

// The colours a terminal that names itself in its secondary device attributes answer
// ("CSI > terminal ; version ; rom c") is known to draw, for a terminal description that counts
// fewer (xterm's own TERM=xterm says 8); nothing for a terminal not known here.
std::optional<ColourMode> colour_mode_of_terminal(int terminal, int version);
// Whether `better` shows more colours than `now`.
bool more_colours(ColourMode better, ColourMode now);

// Index 16-255 of the xterm 256-colour palette nearest to an RGB value (the first 16 are left
// out: terminals let users change them).
int nearest_256(uint32_t rgb);
// 0-7 in SGR order (black, red, green, yellow, blue, magenta, cyan, white): a channel counts when
// it is at least half of the strongest one; a colour with every channel under 0x40 is black.
int nearest_basic(uint32_t rgb);

// The whole rendition of a cell: "\e[0;...m", starting from the default so that no earlier
// rendition carries over.
std::string rendition(const platform::DisplayCell& cell, const platform::Palette& palette,
                      ColourMode mode);

// The rendition of what lies beyond the emulated screen: the monitor's black surround, or the
// terminal's own background without colour.
std::string surround_rendition(ColourMode mode);

}  // namespace host::terminal
