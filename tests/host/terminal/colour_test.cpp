/*
 * Checks the way from a cell's colour numbers to the escape sequence that sets them.
 * choose_colour_mode() settles how much colour the terminal gets, nearest_256() and
 * nearest_basic() reduce an RGB value to a colour index, and rendition() looks up the cell's
 * colours in the palette and writes the sequence for the mode. Some tests compare whole sequences;
 * others ask only that cells with different meanings come out different.
 */
#include "host/terminal/colour.h"

#include <gtest/gtest.h>

#include <set>

namespace host::terminal {
namespace {

// The first input that counts decides, and a null pointer means the variable is not set. A
// COLORTERM of "yes" names no direct colour, so the count decides; a count of 88 still gives the
// basic eight, and -1 gives them too, while 0 means no colour.
TEST(ColourMode, NoColorThenColortermThenTheTerminalsCount) {
  struct Case {
    const char* no_color;
    const char* colorterm;
    int colours;
    ColourMode mode;
  };
  const Case cases[] = {
      {"1", "truecolor", 256, ColourMode::Monochrome},
      {"", "truecolor", 8, ColourMode::Direct},  // an empty NO_COLOR does not count
      {nullptr, "24bit", 8, ColourMode::Direct},
      {nullptr, "yes", 256, ColourMode::Indexed256},
      {nullptr, nullptr, 88, ColourMode::Basic8},
      {nullptr, nullptr, 8, ColourMode::Basic8},
      {nullptr, nullptr, -1, ColourMode::Basic8},
      {nullptr, nullptr, 0, ColourMode::Monochrome},
  };
  for (const Case& c : cases) {
    // The null check is needed: adding a null char pointer to a std::string is undefined
    // behaviour.
    SCOPED_TRACE(std::to_string(c.colours) + (c.colorterm ? c.colorterm : "-"));
    EXPECT_EQ(choose_colour_mode(c.no_color, c.colorterm, c.colours), c.mode);
  }
}

// A cube index is 16 + 36r + 6g + b over the levels 0, 95, 135, 175, 215 and 255; the greys from
// 232 on are 8, 18, 28 and so forth. 0xAAAA00 is nearest to level 3 in red and green: 16 + 108 +
// 18 = 142. 0x777777 is 119, nearest to grey 118, index 243.
TEST(Nearest256, PicksCubeOrGreyRamp) {
  const std::pair<uint32_t, int> cases[] = {
      {0x000000, 16},  {0xFFFFFF, 231}, {0xFF0000, 196}, {0x00FF00, 46},
      {0x0000FF, 21},  {0xFFFF00, 226}, {0x00FFFF, 51},  {0x222266, 17},
      {0x777777, 243}, {0xAAAA00, 142}, {0x0000AA, 19},  {0x808080, 244},
  };
  for (const auto& [rgb, index] : cases) {
    SCOPED_TRACE(rgb);
    EXPECT_EQ(nearest_256(rgb), index);
  }
}

// The index has one bit for each component: 1 red, 2 green, 4 blue. 0x222266 must stay blue
// although it is dark, while the grey 0x303030, which has no hue, falls to black.
TEST(NearestBasic, KeepsTheHueOfDimAndDarkColours) {
  const std::pair<uint32_t, int> cases[] = {
      {0x000000, 0}, {0x222266, 4}, {0xFF0000, 1}, {0x00AA00, 2}, {0xFFFF00, 3}, {0x0000AA, 4},
      {0xAA00AA, 5}, {0x00FFFF, 6}, {0xFFFFFF, 7}, {0x777777, 7}, {0x303030, 0},
  };
  for (const auto& [rgb, index] : cases) {
    SCOPED_TRACE(rgb);
    EXPECT_EQ(nearest_basic(rgb), index);
  }
}

// The character is a plain space, so what differs between results comes from the colours and the
// underline.
platform::DisplayCell cell(uint8_t fg, uint8_t bg, bool underline = false) {
  return {0x20, platform::CellPart::Single, fg, bg, underline};
}

// Each hex digit of 0x226 is doubled into a byte, so background 0 becomes 34, 34, 102, the dark
// blue expected below.
platform::Palette pc98_menu_palette() {
  platform::Palette p = platform::Palette::pc98_digital();
  p.set_pc98(0, 0x226);
  return p;
}

// Each sequence starts with 0, which clears what the previous one set, so a cell's look does not
// depend on its neighbours.
TEST(Rendition, EachModeSaysTheColoursItsWay) {
  const platform::Palette palette = pc98_menu_palette();
  EXPECT_EQ(rendition(cell(7, 0), palette, ColourMode::Direct),
            "\x1b[0;38;2;255;255;255;48;2;34;34;102m");
  EXPECT_EQ(rendition(cell(7, 0), palette, ColourMode::Indexed256), "\x1b[0;38;5;231;48;5;17m");
  EXPECT_EQ(rendition(cell(7, 0), palette, ColourMode::Basic8), "\x1b[0;1;37;44m");
  EXPECT_EQ(rendition(cell(6, 0, true), palette, ColourMode::Indexed256),
            "\x1b[0;4;38;5;226;48;5;17m");
}

TEST(Rendition, BasicColoursKeepFullAndDimShadesApart) {
  platform::Palette at;  // the AT menu palette: full colours 1-7, dim shades 9-15
  const uint32_t at_rgb[16] = {0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF,
                               0xFFFF00, 0xFFFFFF, 0x777777, 0x0000AA, 0xAA0000, 0xAA00AA,
                               0x00AA00, 0x00AAAA, 0xAAAA00, 0xAAAAAA};
  std::copy(std::begin(at_rgb), std::end(at_rgb), at.rgb.begin());
  // Both colours reduce to red, 31, so another attribute has to tell 0xFF0000 from 0xAA0000. The
  // dim one is the plain 31.
  EXPECT_NE(rendition(cell(2, 0), at, ColourMode::Basic8),
            rendition(cell(10, 0), at, ColourMode::Basic8));
  EXPECT_EQ(rendition(cell(10, 0), at, ColourMode::Basic8), "\x1b[0;31;40m");
}

// Without colour the highlight bar, today, holidays and weekdays must still look different.
TEST(Rendition, MonochromeTellsHighlightTodayAndHolidaysApart) {
  const platform::Palette pc98 = pc98_menu_palette();
  const std::string weekday = rendition(cell(7, 0), pc98, ColourMode::Monochrome);
  const std::string holiday = rendition(cell(2, 0), pc98, ColourMode::Monochrome);
  const std::string equinox = rendition(cell(6, 0), pc98, ColourMode::Monochrome);
  const std::string highlight = rendition(cell(0, 6), pc98, ColourMode::Monochrome);  // reversed
  const std::string today = rendition(cell(0, 7), pc98, ColourMode::Monochrome);
  const std::string today_holiday = rendition(cell(0, 2), pc98, ColourMode::Monochrome);
  EXPECT_EQ(weekday, "\x1b[0m");
  // A set drops equal strings, so a size of 4 means that no two of these look the same. The
  // highlight is left out: it only has to differ from a weekday.
  EXPECT_EQ(std::set<std::string>({weekday, holiday, equinox, today}).size(), 4u);
  EXPECT_NE(highlight, weekday);
  EXPECT_NE(today_holiday, holiday);
  EXPECT_NE(today_holiday, today);
  // "38;" would open an extended foreground colour and ";3" one of the basic ones.
  for (const std::string& r : {weekday, holiday, equinox, highlight, today}) {
    EXPECT_EQ(r.find("38;"), std::string::npos) << "no colour at all";
    EXPECT_EQ(r.find(";3"), std::string::npos);
  }

  // AT mode: today is bold, which shows as a dim shade; the slot bar is XOR (white under black).
  platform::Palette at = pc98;
  at.rgb = {0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF,
            0x777777, 0x0000AA, 0xAA0000, 0xAA00AA, 0x00AA00, 0x00AAAA, 0xAAAA00, 0xAAAAAA};
  const std::string at_weekday = rendition(cell(7, 0), at, ColourMode::Monochrome);
  const std::string at_today = rendition(cell(15, 0), at, ColourMode::Monochrome);
  const std::string at_bar = rendition(cell(0, 7), at, ColourMode::Monochrome);
  EXPECT_NE(at_today, at_weekday);
  EXPECT_NE(at_bar, at_weekday);
  // The block digits are cells lit in one colour, glyph and background alike: they must show.
  EXPECT_NE(rendition(cell(6, 6), at, ColourMode::Monochrome).find(";7"), std::string::npos);
  // Black on black has nothing lit, so unlike the block digits it gets no reverse video.
  EXPECT_EQ(rendition(cell(0, 0), at, ColourMode::Monochrome), "\x1b[0m");
  // The heading shares today's dim white: faint as in colour, not reversed like the bar.
  EXPECT_EQ(at_today, "\x1b[0;2m");
  // 1 is bold and 2 is faint; the bold keeps dim yellow apart from today's dim white.
  EXPECT_EQ(rendition(cell(14, 0), at, ColourMode::Monochrome), "\x1b[0;1;2m");  // dim yellow
}

}  // namespace
}  // namespace host::terminal
