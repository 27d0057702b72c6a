#include "host/pixel/renderer.h"

#include <gtest/gtest.h>

#include <string_view>

#include "host/pixel/pixel_testing.h"
#include "platform/console/dosv_display.h"
#include "platform/console/pc98_console.h"
#include "platform/devices/at_video.h"
#include "platform/devices/pc98_video.h"

namespace host::pixel {
namespace {

using platform::RasterOp;
using testing_fonts::hex_line;
using testing_fonts::solid_rows;

void write(platform::ConsoleDriver& driver, std::string_view bytes) {
  for (char c : bytes) driver.write(static_cast<uint8_t>(c));
}

// 'A' is a glyph of two vertical bars (columns 1 and 6), 'あ' a frame around its 16 x 16 cell;
// the blanks of both widths are blank.
BitmapFont test_font() {
  std::array<uint16_t, 16> frame = solid_rows(0x8001);
  frame[0] = frame[15] = 0xFFFF;
  return BitmapFont::parse(hex_line(U'A', solid_rows(0x4200), 8) + hex_line(U' ', {}, 8) +
                           hex_line(U'あ', frame, 16) + hex_line(U'　', {}, 16));
}

class PixelTest : public testing::Test {
 protected:
  PixelTest() : font_(test_font()), renderer_(font_) {}

  // Whether each pixel of a cell's row y, left to right, shows `rgb`.
  static std::string row_of(const Image& image, int column, int row, int y, uint32_t rgb) {
    std::string bits;
    for (int x = 0; x < 8; ++x) bits += image.at(column * 8 + x, row * 16 + y) == rgb ? '#' : '.';
    return bits;
  }

  BitmapFont font_;
  Renderer renderer_;
};

class Pc98PixelTest : public PixelTest {
 protected:
  Image render() const { return renderer_.render(platform::view_of(video, mouse)); }

  platform::Pc98Video video{25};
  platform::Pc98Console console{video};
  platform::MouseCursorView mouse;
};

constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kMenuBlue = 0x222266;  // palette entry 0 as the menu sets it

TEST_F(Pc98PixelTest, GlyphPixelsInTheTextColourOverTheGraphics) {
  video.graphics_shown = true;
  video.palette.set_pc98(0, 0x226);
  write(console, "\x1b[3;4H\x1b[0;33mA");  // column 4, row 3
  const Image image = render();
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 400);
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(row_of(image, 3, 2, y, kYellow), ".#....#.") << y;
    EXPECT_EQ(row_of(image, 3, 2, y, kMenuBlue), "#.####.#") << y;
  }
  EXPECT_EQ(image.at(0, 0), kMenuBlue);
}

TEST_F(Pc98PixelTest, ReverseVideoShowsTheGraphicsThroughTheGlyph) {
  video.graphics_shown = true;
  video.graphics.fill_box(0, 0, 639, 399, 4, RasterOp::Replace, 0x0F);  // green
  write(console, "\x1b[7;33mA\x1b[0;4;36mA\x1b[8mA\x1b[7mA");
  const Image image = render();
  for (int y = 0; y < 16; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(row_of(image, 0, 0, y, kYellow), "#.####.#");   // reverse yellow
    EXPECT_EQ(row_of(image, 0, 0, y, 0x00FF00), ".#....#.");  // the green behind
    EXPECT_EQ(row_of(image, 1, 0, y, 0x00FFFF), y == 15 ? "########" : ".#....#.");  // underline
    EXPECT_EQ(row_of(image, 2, 0, y, 0x00FF00), "########");  // secret: nothing of it
    EXPECT_EQ(row_of(image, 3, 0, y, 0x00FFFF), "########");  // secret and reverse: solid
  }
}

TEST_F(Pc98PixelTest, TheBlockCharacterShowsItsPattern) {
  std::array<uint8_t, 32>& pattern = video.user_characters[0xEB9F];
  for (int y = 0; y < 16; ++y) pattern[2 * y] = pattern[2 * y + 1] = y % 2 ? 0x55 : 0xAA;
  write(console, "\x1b[14;64H\x1b[0;33m\xeb\x9f\x81\x40");  // then a full-width blank
  const Image image = render();
  for (int y = 0; y < 16; ++y) {
    SCOPED_TRACE(y);
    const char* expected = y % 2 ? ".#.#.#.#" : "#.#.#.#.";
    EXPECT_EQ(row_of(image, 63, 13, y, kYellow), expected);
    EXPECT_EQ(row_of(image, 64, 13, y, kYellow), expected);
    EXPECT_EQ(row_of(image, 65, 13, y, 0x000000), "########");  // no graphics: black behind
  }
}

TEST_F(Pc98PixelTest, TheMouseCursorHasItsHotSpotAtThePointerAndTextInFront) {
  video.graphics_shown = true;
  mouse.visible = true;
  mouse.x = 100;
  mouse.y = 50;
  mouse.hot_x = 4;
  mouse.hot_y = 2;
  mouse.colour1 = 7;
  mouse.colour2 = 6;
  mouse.pattern[2] = 0x2400;       // outline row 2: columns 2 and 5
  mouse.pattern[16 + 2] = 0x3C00;  // fill row 2: columns 2 to 5, over the outline
  mouse.pattern[3] = 0x2400;
  const Image image = render();
  // Row 2 of the cursor is line 50; column 0 of it is x 96.
  EXPECT_EQ(image.at(100, 50), kYellow);  // the hot spot, a fill pixel
  EXPECT_EQ(image.at(98, 50), kYellow);   // fill over outline
  EXPECT_EQ(image.at(97, 50), 0x000000);  // transparent
  EXPECT_EQ(image.at(98, 51), 0xFFFFFF);  // outline only
  EXPECT_EQ(image.at(101, 51), 0xFFFFFF);
  EXPECT_EQ(image.at(99, 51), 0x000000);
  // The cursor lives on the graphics plane: a reversed text cell over it covers it.
  write(console, "\x1b[4;13H\x1b[7;37m ");  // column 13 (x 96-103), row 4 (y 48-63)
  const Image covered = render();
  EXPECT_EQ(covered.at(100, 50), 0xFFFFFF);
  EXPECT_EQ(covered.at(98, 51), 0xFFFFFF);
}

TEST_F(Pc98PixelTest, TwoColumnCharactersSpanTheirCells) {
  write(console, "\x1b[0;37m\x82\xa0");
  const Image image = render();
  EXPECT_EQ(row_of(image, 0, 0, 0, 0xFFFFFF), "########");
  EXPECT_EQ(row_of(image, 1, 0, 0, 0xFFFFFF), "########");
  EXPECT_EQ(row_of(image, 0, 0, 7, 0xFFFFFF), "#.......");
  EXPECT_EQ(row_of(image, 1, 0, 7, 0xFFFFFF), ".......#");
}

class AtPixelTest : public PixelTest {
 protected:
  Image render() const { return renderer_.render(platform::view_of(video)); }

  platform::AtVideo video{25};
  platform::DosvDisplay display{video};
};

TEST_F(AtPixelTest, AnXorBoxInvertsGlyphPixelsAndASecondOneRestoresThem) {
  write(display, "\x1b[=18h\x1b[0;37m\x1b[9;7HAA");  // row 9, columns 7 and 8: x 48-63
  video.palette.rgb[0] = 0x000000;  // as the library's palette for mode 0x12 has them
  video.palette.rgb[7] = 0xFFFFFF;
  const Image before = render();
  EXPECT_EQ(before.width, 640);
  EXPECT_EQ(before.height, 480);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(row_of(before, 6, 8, y, 0xFFFFFF), ".#....#.") << y;
  // The slot highlight's box: columns 7 to 53 of row 9, one more pixel column and line.
  video.graphics.fill_box(48, 128, 424, 144, 7, RasterOp::Xor, 0x0F);
  const Image lit = render();
  for (int y = 0; y < 16; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(row_of(lit, 6, 8, y, 0x000000), ".#....#.");  // glyph pixels now black
    EXPECT_EQ(row_of(lit, 6, 8, y, 0xFFFFFF), "#.####.#");  // on white
  }
  EXPECT_EQ(lit.at(424, 144), 0xFFFFFF);  // both corners included
  EXPECT_EQ(lit.at(425, 144), 0x000000);
  EXPECT_EQ(lit.at(48, 145), 0x000000);
  video.graphics.fill_box(48, 128, 424, 144, 7, RasterOp::Xor, 0x0F);
  EXPECT_EQ(render().pixels, before.pixels);
}

TEST_F(AtPixelTest, TextModeShowsTheTextModeColours) {
  write(display, "\x1b[1;33m\x1b[44mA");  // bright yellow on dim blue
  const Image image = render();
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 400);
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(row_of(image, 0, 0, y, 0xFFFF55), ".#....#.") << y;
    EXPECT_EQ(row_of(image, 0, 0, y, 0x0000AA), "#.####.#") << y;
  }
}

TEST(Pc98TextColourTest, DigitalColoursByTheirBits) {
  const uint32_t expected[8] = {0x000000, 0x0000FF, 0xFF0000, 0xFF00FF,
                                0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF};
  for (uint8_t colour = 0; colour < 8; ++colour) {
    EXPECT_EQ(pc98_text_rgb(colour), expected[colour]) << int{colour};
  }
}

}  // namespace
}  // namespace host::pixel
