/*
 * Checks the DisplayView that view_of builds from the video state: a cell for each text position
 * with its code and final colours, the palette, the graphics plane if one is shown, and a
 * generation number. Tests send text and escape sequences through a console driver, draw on the
 * plane directly, then take a view and compare its cells. On a PC-98 the paper of the plane lies
 * behind the text; on an AT in graphics mode a cell takes both its colours from the plane. The
 * last tests fill screens at random and work out each cell again by these rules.
 */
#include "platform/machine/display.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include "platform/console/dosv_display.h"
#include "platform/console/pc98_console.h"
#include "platform/devices/at_video.h"
#include "platform/devices/pc98_video.h"

namespace platform {
namespace {

// Sends one byte at a time, so a double-byte character such as 86 B1 reaches the driver in two
// calls and has to be joined there.
void write(ConsoleDriver& driver, std::string_view bytes) {
  for (char c : bytes) driver.write(static_cast<uint8_t>(c));
}

TEST(PaletteTest, Pc98DigitalCodesAndLevels) {
  // In entries 1 to 7 bit 0 is blue, bit 1 red and bit 2 green, so 6 is yellow. Entries 9 to 15
  // repeat them at level AA, and 8 is a grey, not a second black.
  const uint32_t expected[16] = {0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF,
                                 0xFFFF00, 0xFFFFFF, 0x777777, 0x0000AA, 0xAA0000, 0xAA00AA,
                                 0x00AA00, 0x00AAAA, 0xAAAA00, 0xAAAAAA};
  const Palette palette = Palette::pc98_digital();
  for (int entry = 0; entry < 16; ++entry) {
    EXPECT_EQ(palette.rgb[entry], expected[entry]) << entry;
  }
  Palette menu = palette;
  menu.set_pc98(0, 0x226);  // green 2, red 2, blue 6
  EXPECT_EQ(menu.rgb[0], 0x222266u);
  // The digits are green, red and blue, and each is doubled into a byte: green 9 gives 99, red F
  // gives FF, blue 3 gives 33.
  menu.set_pc98(15, 0x9F3);
  EXPECT_EQ(menu.rgb[15], 0xFF9933u);
}

TEST(PaletteTest, VgaDefault) {
  // Here bit 0 is blue, bit 1 green and bit 2 red, unlike the PC-98 order. Entry 6 breaks the
  // pattern: it is the brown AA5500, not AAAA00.
  const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  const Palette palette = Palette::vga_default();
  for (int entry = 0; entry < 16; ++entry) {
    EXPECT_EQ(palette.rgb[entry], expected[entry]) << entry;
  }
}

class Pc98ViewTest : public testing::Test {
 protected:
  // Builds a new view on each call, so a test must call it again after a change.
  DisplayView view() const { return view_of(video, mouse); }

  Pc98Video video{25};
  // The console is built on `video`, so it must be declared after it: members are constructed in
  // order of declaration.
  Pc98Console console{video};
  MouseCursorView mouse;
};

TEST_F(Pc98ViewTest, TextColourInFrontOfTheGraphicsBehind) {
  video.graphics_shown = true;
  video.graphics.fill_box(8, 0, 15, 15, 4, RasterOp::Replace, 0x0F);  // behind column 1 only
  // Yellow (33) is colour 6 and cyan (36) colour 5 in this family's order. The attribute carries
  // on from one sequence to the next, so F keeps the underline and the cyan of E and only adds
  // secret.
  write(console, "\x1b[0;33mAB\x1b[7;33mCD\x1b[0;4;36mE\x1b[8mF");
  const DisplayView v = view();
  // code, part, fg, bg, underline, then the raw reverse and secret flags.
  const DisplayCell expected[] = {
      {'A', CellPart::Single, 6, 0, false, false, false},
      {'B', CellPart::Single, 6, 4, false, false, false},
      {'C', CellPart::Single, 0, 6, false, true, false},  // the graphics behind shows through
      {'D', CellPart::Single, 0, 6, false, true, false},
      {'E', CellPart::Single, 5, 0, true, false, false},
      {'F', CellPart::Single, 0, 0, true, false, true},  // the glyph takes the background
  };
  for (int column = 0; column < 6; ++column) {
    EXPECT_EQ(v.at(column, 0), expected[column]) << column;
  }
  // The view points at the video's own plane, so it must not be used after `video` is gone.
  EXPECT_EQ(v.plane, &video.graphics);
  EXPECT_EQ(v.family, Family::Pc98);
  EXPECT_EQ(v.columns, 80);
  EXPECT_EQ(v.rows, 25);
  EXPECT_EQ(v.cells.size(), 80u * 25u);
}

TEST_F(Pc98ViewTest, HiddenGraphicsShowNothingBehind) {
  // The plane holds colour 4 but is not shown, so the ground behind the text must read 0.
  video.graphics.clear(4);
  write(console, "\x1b[7;33mC\x86\xb1");
  const DisplayView v = view();
  EXPECT_EQ(v.at(0, 0), (DisplayCell{'C', CellPart::Single, 0, 6, false, true, false}));
  // Both halves carry the whole code, and the part tells them apart.
  EXPECT_EQ(v.at(1, 0), (DisplayCell{0x86B1, CellPart::Left, 0, 6, false, true, false}));
  EXPECT_EQ(v.at(2, 0), (DisplayCell{0x86B1, CellPart::Right, 0, 6, false, true, false}));
  EXPECT_EQ(v.plane, nullptr);
}

TEST_F(Pc98ViewTest, CarriesPaletteUserCharactersAndMouse) {
  video.palette.set_pc98(0, 0x226);
  video.user_characters[0xEB9F].fill(0xAA);
  mouse.visible = true;
  mouse.x = 320;
  mouse.pattern[3] = 0x2400;
  const DisplayView v = view();
  EXPECT_EQ(v.palette.rgb[0], 0x222266u);
  ASSERT_NE(v.user_characters, nullptr);
  // The pattern is found under the character's own code.
  EXPECT_EQ(v.user_characters->at(0xEB9F)[31], 0xAA);
  EXPECT_TRUE(v.mouse.visible);
  EXPECT_EQ(v.mouse.x, 320);
  EXPECT_EQ(v.mouse.pattern[3], 0x2400);
}

TEST_F(Pc98ViewTest, GenerationMovesWithEverythingShown) {
  uint64_t last = view().generation;
  // Takes a new view and compares its number with that of the view before, so each call answers
  // for the change just made.
  auto moved = [&] {
    const uint64_t now = view().generation;
    const bool changed = now != last;
    last = now;
    return changed;
  };
  // Nothing changed between the two views: a number that merely counted views would fail here.
  EXPECT_FALSE(moved());
  write(console, "\x1b[5;5H\x1b[0;33m");
  EXPECT_FALSE(moved());  // cursor and attribute are not on the screen
  write(console, "A");
  EXPECT_TRUE(moved());
  // The graphics are still hidden, yet the number moves: a new number does not prove that the
  // picture differs.
  video.graphics.set_pixel(1, 1, 3);
  EXPECT_TRUE(moved());
  video.graphics_shown = true;
  EXPECT_TRUE(moved());
  video.palette.set_pc98(0, 0x226);
  EXPECT_TRUE(moved());
  video.user_characters[0xEB9F].fill(0x55);
  EXPECT_TRUE(moved());
  // Bytes 0 and 31 are changed one at a time, so a number that took in only part of the pattern
  // would be caught.
  video.user_characters[0xEB9F][0] = 0xAA;
  EXPECT_TRUE(moved());
  video.user_characters[0xEB9F][31] = 0x01;
  EXPECT_TRUE(moved());
  // The pointer is not visible yet; its position and pattern count all the same.
  mouse.x = 10;
  EXPECT_TRUE(moved());
  mouse.pattern[31] = 0x8000;
  EXPECT_TRUE(moved());
  mouse.visible = true;
  EXPECT_TRUE(moved());
}

class AtViewTest : public testing::Test {
 protected:
  AtVideo video{25};
  DosvDisplay display{video};
};

TEST_F(AtViewTest, HighlightBoxInvertsColumnsSevenToFiftyThree) {
  // 18 is mode 0x12, the graphics mode, and row 9 of the sequence is row 8 of the view.
  write(display, "\x1b[=18h\x1b[0;37m\x1b[9;1H");
  for (int i = 0; i < 80; ++i) write(display, "t");
  const DisplayView before = view_of(video);
  // A cell shows the pixel at its centre, 8 * column + 4. Column 6 has 52 and column 52 has 420,
  // both within 48 to 424, while columns 5 (44) and 53 (428) fall outside. Row 8 has its centre at
  // 136, row 9 at 152, below the box.
  video.graphics.fill_box(48, 128, 424, 144, 7, RasterOp::Xor, 0x0F);
  const DisplayView lit = view_of(video);
  for (int column = 0; column < 80; ++column) {
    SCOPED_TRACE(column);
    const bool inside = column >= 6 && column <= 52;
    EXPECT_EQ(lit.at(column, 8).fg, inside ? 0 : 7);
    EXPECT_EQ(lit.at(column, 8).bg, inside ? 7 : 0);
    EXPECT_EQ(lit.at(column, 8).code, 't');
    EXPECT_EQ(lit.at(column, 9), before.at(column, 9));  // its top line only: centre untouched
  }
  EXPECT_NE(lit.generation, before.generation);
  // The same Xor again must bring back each cell as it was.
  video.graphics.fill_box(48, 128, 424, 144, 7, RasterOp::Xor, 0x0F);
  EXPECT_EQ(view_of(video).cells, before.cells);
}

TEST_F(AtViewTest, ProgressBoxShowsItsColoursInsideTheRectangle) {
  // The ten letters take columns 19 to 28 of row 11.
  write(display, "\x1b[=18h\x1b[0;37m\x1b[12;20HXXXXXXXXXX");
  // The box starts at x 192, the left edge of column 24, so the letters in columns 24 to 28 vanish
  // from the plane though their codes stay in the text.
  video.graphics.fill_box(192, 176, 432, 256, 0, RasterOp::Replace, 0x0F);
  write(display, "\x1b[1;33m\x1b[12;25H\x86\xb1\x86\xa3");
  // Drawn after the text, so it changes ink and paper alike: ink 14 becomes 14 ^ 6 = 8 and paper 0
  // becomes 6.
  video.graphics.fill_box(192, 176, 432, 256, 6, RasterOp::Xor, 0x0F);
  const DisplayView v = view_of(video);
  EXPECT_EQ(v.at(24, 11), (DisplayCell{0x86B1, CellPart::Left, 14 ^ 6, 6, false}));
  EXPECT_EQ(v.at(27, 11), (DisplayCell{0x86A3, CellPart::Right, 14 ^ 6, 6, false}));
  EXPECT_EQ(v.at(28, 11), (DisplayCell{'X', CellPart::Single, 6, 6, false}));  // painted over
  EXPECT_EQ(v.at(23, 11), (DisplayCell{'X', CellPart::Single, 7, 0, false}));
  // The far corner belongs to the box.
  EXPECT_EQ(video.graphics.paper(432, 256), 6);
}

TEST_F(AtViewTest, TextModeShowsTheBufferAttributes) {
  write(display, "\x1b[1;33m\x1b[44mA");
  video.graphics.clear(5);  // no plane is shown in text mode
  const DisplayView v = view_of(video);
  EXPECT_EQ(v.family, Family::At);
  EXPECT_EQ(v.plane, nullptr);
  EXPECT_EQ(v.user_characters, nullptr);
  // IBM 14 (bright yellow) shows as shared 6, IBM 1 (dim blue) as 9, IBM 7 (grey) as 15.
  EXPECT_EQ(v.at(0, 0), (DisplayCell{'A', CellPart::Single, 6, 9, false}));
  // Nothing was written here, so the cell shows the blank screen's own attribute.
  EXPECT_EQ(v.at(1, 0), (DisplayCell{' ', CellPart::Single, 15, 0, false}));
  // The palette is reordered together with the colour numbers: shared 6 holds the bright yellow
  // that VGA keeps at 14. A cell's colour is therefore right only with the palette of its own
  // view.
  EXPECT_EQ(v.palette.rgb[6], 0xFFFF55u);
  EXPECT_EQ(v.palette.rgb[9], 0x0000AAu);
}

TEST(AtViewRowsTest, CellsBelowThePlaneShowTheirAttribute) {
  AtVideo video(31);
  DosvDisplay display(video);
  // Row 31 is row 30 of the view. Its centre is at 16 * 30 + 8 = 488, below a plane of 480 lines,
  // while row 29 has its centre at 472 and still shows the plane.
  write(display, "\x1b[=18h\x1b[0;33m\x1b[31;1HZ");
  video.graphics.clear(2);
  const DisplayView v = view_of(video);
  EXPECT_EQ(v.rows, 31);
  EXPECT_EQ(v.plane, &video.graphics);
  EXPECT_EQ(v.at(0, 30), (DisplayCell{'Z', CellPart::Single, 6, 0, false}));
  EXPECT_EQ(v.at(0, 29), (DisplayCell{' ', CellPart::Single, 2, 2, false}));
}

TEST(AtViewGenerationTest, MovesWithTextPlanePaletteAndMode) {
  AtVideo video(25);
  DosvDisplay display(video);
  uint64_t last = view_of(video).generation;
  auto moved = [&] {
    const uint64_t now = view_of(video).generation;
    const bool changed = now != last;
    last = now;
    return changed;
  };
  EXPECT_FALSE(moved());
  write(display, "A");
  EXPECT_TRUE(moved());
  write(display, "\x1b[=18h");
  EXPECT_TRUE(moved());
  // The entry is written straight into the palette, and the view must still notice.
  video.palette.rgb[0] = 0x000004;
  EXPECT_TRUE(moved());
  // The box covers pixels 0 and 1 each way and reaches no cell's centre, so the number must follow
  // the plane and not just the cells.
  video.graphics.fill_box(0, 0, 1, 1, 7, RasterOp::Xor, 0x0F);
  EXPECT_TRUE(moved());
}

// Random text in random attributes over a plane with random boxes and painted cells.
class RandomScreen {
 public:
  // The seed fixes the whole sequence, so a failing seed can be run again with the same screen.
  explicit RandomScreen(unsigned seed) : random_(seed) {}

  // `most_colour` limits the text colour to what the family has: the callers pass 7 for the PC-98
  // and 15 for the AT.
  void fill_text(TextScreen& text, uint8_t most_colour) {
    for (int row = 0; row < text.rows(); ++row) {
      for (int column = 0; column < text.columns(); ++column) {
        TextAttr attr;
        attr.colour = pick(0, most_colour);
        attr.background = pick(0, 15);
        attr.reverse = pick(0, 3) == 0;
        attr.underline = pick(0, 3) == 0;
        attr.secret = pick(0, 7) == 0;
        // The column moves on by one even after a double, so the next character may land on its
        // right half, and a double may be put in the last column. The tests read the screen back
        // for their expected values, so they hold whatever it makes of this.
        if (pick(0, 5) == 0) {
          text.put_double(column, row, 0x8800 | pick(0x9F, 0xFC), attr);
        } else {
          text.put_single(column, row, pick(0x20, 0x7E), attr);
        }
      }
    }
  }
  void draw(GraphicsPlane& plane) {
    for (int i = 0; i < 12; ++i) {
      plane.fill_box(pick(-8, 650), pick(-8, 490), pick(-8, 650), pick(-8, 490), pick(0, 15),
                     static_cast<RasterOp>(pick(0, 3)), 0x0F);
      // Multiples of 8 and 16 keep the painted cell on the grid of text cells.
      plane.paint_cell(8 * pick(0, 79), 16 * pick(0, 29), 8, 16, pick(0, 15), pick(0, 15));
    }
  }
  uint8_t pick(int low, int high) {
    return static_cast<uint8_t>(std::uniform_int_distribution<int>(low, high)(random_));
  }

 private:
  std::mt19937 random_;
};

// Each cell of a view as its rule reads it, cell by cell through the screen's own accessors:
// whatever the view does to read whole rows at once must come to the same. One PC-98 screen is
// wider than a row of the usual screen.
TEST(ViewCellsTest, Pc98CellsAreTheTextColourInFrontOfThePaperBehind) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    RandomScreen random(seed);
    Pc98Video video(25);
    if (seed == 6) video.text = TextScreen(100, 25);
    random.fill_text(video.text, 7);
    random.draw(video.graphics);
    // Seeds 2, 4 and 6 show the graphics; the others must come out with 0 behind the text.
    video.graphics_shown = seed % 2 == 0 || seed == 6;
    const DisplayView view = view_of(video, MouseCursorView{});
    ASSERT_EQ(view.cells.size(), static_cast<size_t>(video.text.columns()) * 25);
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < video.text.columns(); ++column) {
        const TextCell& cell = video.text.at(column, row);
        const uint8_t behind =
            video.graphics_shown ? video.graphics.paper(8 * column + 4, 16 * row + 8) : 0;
        // Reverse swaps the text colour and what lies behind, and secret then gives the glyph the
        // ground's colour. With colour 6 over paper 4: plain is 6 on 4, reverse 4 on 6, secret 4
        // on 4, and both together 6 on 6.
        const uint8_t ground = cell.attr.reverse ? cell.attr.colour : behind;
        const uint8_t glyph = cell.attr.secret    ? ground
                              : cell.attr.reverse ? behind
                                                  : cell.attr.colour;
        const DisplayCell expected{cell.code,           cell.part,         glyph,           ground,
                                   cell.attr.underline, cell.attr.reverse, cell.attr.secret};
        // ASSERT stops the test at the first wrong cell, so one fault does not print a message for
        // each cell of the screen.
        ASSERT_EQ(view.at(column, row), expected) << column << "," << row;
      }
    }
  }
}

// In mode 0x12 a cell shows the ink and paper at its tile's centre, and one below the plane its
// own colours.
TEST(ViewCellsTest, AtCellsInGraphicsModeShowThePlaneAtTheirCentre) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    RandomScreen random(seed);
    // With 31 rows the last one lies below the plane, so both sides of the rule are met.
    AtVideo video(31);
    video.set_mode(0x12);
    random.fill_text(video.text, 15);
    random.draw(video.graphics);
    const DisplayView view = view_of(video);
    for (int row = 0; row < 31; ++row) {
      for (int column = 0; column < 80; ++column) {
        const TextCell& cell = video.text.at(column, row);
        const bool on_plane = 16 * row + 8 < video.graphics.height();
        const int x = 8 * column + 4, y = 16 * row + 8;
        // Underline, reverse and secret are left at their defaults although fill_text set them at
        // random: in this mode the view must not pass them on.
        const DisplayCell expected{cell.code, cell.part,
                                   on_plane ? video.graphics.ink(x, y) : cell.attr.colour,
                                   on_plane ? video.graphics.paper(x, y) : cell.attr.background};
        ASSERT_EQ(view.at(column, row), expected) << column << "," << row;
      }
    }
  }
}

}  // namespace
}  // namespace platform
