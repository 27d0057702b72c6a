#include "host/terminal/colour.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <iterator>
#include <string_view>

namespace host::terminal {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kBlackBelow = 0x40;
constexpr int kBrightFrom = 0xC0;

struct Rgb {
  int r, g, b;
};

Rgb split(uint32_t rgb) {
  return {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
          static_cast<int>(rgb & 0xFF)};
}

int distance(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

int nearest_level(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) best = i;
  }
  return best;
}

int luminance(uint32_t rgb) {
  const Rgb c = split(rgb);
  return 299 * c.r + 587 * c.g + 114 * c.b;
}

int strongest(uint32_t rgb) {
  const Rgb c = split(rgb);
  return std::max({c.r, c.g, c.b});
}

// What each colour number means when there is no colour: red and magenta are the holidays and
// Sundays, yellow the equinox days (and the heading, the block digits).
struct MonoStyle {
  bool bold;
  bool underline;
};
// By colour 0-7; the grey (8) and the dim shades (9-15) mean what their colour does.
constexpr std::array<MonoStyle, 8> kMonoStyles = {{
    {false, false},  // black
    {false, false},  // blue
    {true, true},    // red
    {true, true},    // magenta
    {false, false},  // green
    {false, false},  // cyan
    {true, false},   // yellow
    {false, false},  // white
}};
constexpr int kFirstDimShade = 9;

// A rendition's bytes, written in place: a screen's renditions are each built once, but from
// a dozen pieces, which as strings of their own cost more than the rest of a first frame's cell.
class Sgr {
 public:
  Sgr() { add("\x1b[0"); }
  void add(std::string_view text) {
    assert(text.size() <= static_cast<size_t>(std::end(bytes_) - at_));
    at_ = std::copy(text.begin(), text.end(), at_);
  }
  void add(int number) { at_ = std::to_chars(at_, std::end(bytes_), number).ptr; }
  std::string done() {
    add("m");
    return std::string(bytes_, at_);
  }

 private:
  char bytes_[64];  // the longest: "\x1b[0;4;38;2;255;255;255;48;2;255;255;255m", 42 bytes
  char* at_ = bytes_;
};

void add_direct(Sgr& out, std::string_view layer, uint32_t rgb) {
  const Rgb c = split(rgb);
  out.add(layer);
  out.add(";2;");
  out.add(c.r);
  out.add(";");
  out.add(c.g);
  out.add(";");
  out.add(c.b);
}

void add_colours(Sgr& out, const platform::DisplayCell& cell, const platform::Palette& palette,
                 ColourMode mode) {
  const uint32_t fg = palette.rgb[cell.fg & 15];
  const uint32_t bg = palette.rgb[cell.bg & 15];
  switch (mode) {
    case ColourMode::Direct:
      add_direct(out, ";38", fg);
      add_direct(out, ";48", bg);
      return;
    case ColourMode::Indexed256:
      out.add(";38;5;");
      out.add(nearest_256(fg));
      out.add(";48;5;");
      out.add(nearest_256(bg));
      return;
    case ColourMode::Basic8:
      if (strongest(fg) >= kBrightFrom) out.add(";1");
      out.add(";3");
      out.add(nearest_basic(fg));
      out.add(";4");
      out.add(nearest_basic(bg));
      return;
    case ColourMode::Monochrome:
      return;
  }
}

void add_mono_attributes(Sgr& out, const platform::DisplayCell& cell,
                         const platform::Palette& palette) {
  const int fg = cell.fg & 15, bg = cell.bg & 15;
  // A background lighter than its glyph, or a coloured cell with its glyph in the same colour
  // (AT mode's block digits), is a lit area: reverse video.
  const bool light_background =
      luminance(palette.rgb[bg]) > luminance(palette.rgb[fg]) ||
      (fg == bg && luminance(palette.rgb[bg]) > luminance(palette.rgb[0]));
  const int ink = light_background ? bg : fg;
  const MonoStyle style = kMonoStyles[ink & 7];
  if (style.bold) out.add(";1");
  // The dim shades (AT mode's bold: today, the calendar heading) show faint, as they look dimmer
  // than the plain text in colour.
  if (ink >= kFirstDimShade) out.add(";2");
  if (style.underline || cell.underline) out.add(";4");
  if (light_background) out.add(";7");
}

}  // namespace

std::optional<ColourMode> colour_mode_from_environment(const char* no_color,
                                                       const char* colorterm) {
  if (no_color != nullptr && *no_color != '\0') return ColourMode::Monochrome;
  if (colorterm != nullptr) {
    const std::string_view value = colorterm;
    if (value == "truecolor" || value == "24bit") return ColourMode::Direct;
  }
  return std::nullopt;
}

ColourMode choose_colour_mode(const char* no_color, const char* colorterm, int terminal_colours) {
  if (auto mode = colour_mode_from_environment(no_color, colorterm)) return *mode;
  if (terminal_colours >= 256) return ColourMode::Indexed256;
  if (terminal_colours >= 8 || terminal_colours < 0) return ColourMode::Basic8;
  return ColourMode::Monochrome;
}

// The terminals whose answers say what they draw: xterm (41) has drawn 256 colours since long
// before any patch level in use, VTE (65, version 0.36 and later as 3600) direct colour.
struct KnownTerminal {
  int terminal;
  int first_version;
  ColourMode mode;
};
constexpr KnownTerminal kKnownTerminals[] = {
    {41, 0, ColourMode::Indexed256},
    {65, 3600, ColourMode::Direct},
};

std::optional<ColourMode> colour_mode_of_terminal(int terminal, int version) {
  for (const KnownTerminal& known : kKnownTerminals) {
    if (known.terminal == terminal && version >= known.first_version) return known.mode;
  }
  return std::nullopt;
}

bool more_colours(ColourMode better, ColourMode now) {
  // The enumerators run from the most colours to none.
  return static_cast<int>(better) < static_cast<int>(now);
}

int nearest_256(uint32_t rgb) {
  const Rgb c = split(rgb);
  const int r = nearest_level(c.r), g = nearest_level(c.g), b = nearest_level(c.b);
  const Rgb cube{kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]};
  const int grey_step = std::clamp(((c.r + c.g + c.b) / 3 - 8 + 5) / 10, 0, 23);
  const int grey_level = 8 + 10 * grey_step;
  const Rgb grey{grey_level, grey_level, grey_level};
  if (distance(c, grey) < distance(c, cube)) return 232 + grey_step;
  return 16 + 36 * r + 6 * g + b;
}

int nearest_basic(uint32_t rgb) {
  const Rgb c = split(rgb);
  const int top = strongest(rgb);
  if (top < kBlackBelow) return 0;
  const auto on = [top](int channel) { return 2 * channel >= top; };
  return (on(c.r) ? 1 : 0) | (on(c.g) ? 2 : 0) | (on(c.b) ? 4 : 0);
}

std::string rendition(const platform::DisplayCell& cell, const platform::Palette& palette,
                      ColourMode mode) {
  Sgr out;
  if (mode == ColourMode::Monochrome) {
    add_mono_attributes(out, cell, palette);
  } else {
    if (cell.underline) out.add(";4");
    add_colours(out, cell, palette, mode);
  }
  return out.done();
}

std::string surround_rendition(ColourMode mode) {
  switch (mode) {
    case ColourMode::Direct:
      return "\x1b[0;48;2;0;0;0m";
    case ColourMode::Indexed256:
      return "\x1b[0;48;5;16m";
    case ColourMode::Basic8:
      return "\x1b[0;40m";
    case ColourMode::Monochrome:
      break;
  }
  return "\x1b[0m";
}

}  // namespace host::terminal
