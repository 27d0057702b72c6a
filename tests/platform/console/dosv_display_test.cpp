/*
 * Feeds byte streams to a DosvDisplay and checks what they leave in the AtVideo behind it: the
 * text cells, the cursor and, in graphics mode, the pixels. The display has no cursor of its own
 * to rely on; tests move the one in AtVideo directly, as a BIOS call would, and the next write
 * must follow it. Many graphics tests first mark the plane with a box or fill, then write, so that
 * repainted cells can be told from untouched ones. The last two tests look at mode changes and at
 * text rows that do not fit on the plane.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/console/dosv_display.h"
#include "platform/devices/at_video.h"

namespace platform {
namespace {

// The remaining fields keep their defaults, so comparing a cell with this also expects nothing
// else to be set in it.
TextAttr colours(uint8_t colour, uint8_t background) {
  TextAttr a;
  a.colour = colour;
  a.background = background;
  return a;
}

class DosvDisplayTest : public testing::Test {
 protected:
  // Goes byte by byte into the same display, so a sequence or a pair may be split between two
  // calls.
  void write(std::string_view bytes) {
    for (char c : bytes) display.write(static_cast<uint8_t>(c));
  }
  void expect_cursor(int column, int row) {
    EXPECT_EQ(video.cursor_column, column);
    EXPECT_EQ(video.cursor_row, row);
  }
  // Every pixel of the 8 x 16 cell shows this ink and paper.
  void expect_cell_pixels(int column, int row, uint8_t ink, uint8_t paper) {
    // The ASSERTs end this helper at the first wrong pixel, not the calling test, so a bad cell
    // gives one message instead of up to 128.
    for (int y = 16 * row; y < 16 * row + 16; ++y) {
      for (int x = 8 * column; x < 8 * column + 8; ++x) {
        ASSERT_EQ(video.graphics.ink(x, y), ink) << x << "," << y;
        ASSERT_EQ(video.graphics.paper(x, y), paper) << x << "," << y;
      }
    }
  }
  const TextCell& cell(int column, int row) { return video.text.at(column, row); }

  // Declared before display because members are initialised in this order and the display is built
  // on it.
  AtVideo video{25};
  DosvDisplay display{video};
};

TEST_F(DosvDisplayTest, StartsInTextModeWithTheBiosState) {
  EXPECT_EQ(video.mode, 3);
  EXPECT_FALSE(video.graphics_mode());
  EXPECT_EQ(video.bios_rows_minus_one, 24);
  EXPECT_EQ(AtVideo(30).bios_rows_minus_one, 29);
  EXPECT_EQ(display.foreground(), 7);
  EXPECT_EQ(display.background(), 0);
}

TEST_F(DosvDisplayTest, RenditionUsesIbmColourNumbersAndBoldAddsEight) {
  struct Case {
    const char* bytes;
    uint8_t foreground, background;
  };
  // Escape colours count red as 1 and blue as 4, IBM numbers the other way round, so the two bits
  // change places: 33 is 3 and becomes 6, 31 becomes 4, 46 gives background 3. Bold then adds 8,
  // which makes 1;33 colour 14. Codes 4, 5 and 8 leave the colours alone.
  const Case cases[] = {
      {"\x1b[0;35m", 5, 0},       {"\x1b[0;33m", 6, 0},  {"\x1b[0;37m", 7, 0},
      {"\x1b[1;33m", 14, 0},      {"\x1b[1;37m", 15, 0}, {"\x1b[0;31m", 4, 0},
      {"\x1b[0;32m", 2, 0},       {"\x1b[0;34m", 1, 0},  {"\x1b[0;36m", 3, 0},
      {"\x1b[30m", 0, 0},         {"\x1b[44m", 7, 1},    {"\x1b[31;46m", 4, 3},
      {"\x1b[1;34m\x1b[m", 7, 0}, {"\x1b[4;5;8m", 7, 0},
  };
  for (const Case& c : cases) {
    // Skips the ESC byte to keep the trace message printable.
    SCOPED_TRACE(c.bytes + 1);
    // The display is shared by the cases, so bold or a background from the last one would
    // otherwise carry over.
    write("\x1b[0m");
    write(c.bytes);
    EXPECT_EQ(display.foreground(), c.foreground);
    EXPECT_EQ(display.background(), c.background);
  }
}

TEST_F(DosvDisplayTest, TextModeWritesTheBufferAtTheBiosCursorOnly) {
  // Comparing this counter before and after the write shows whether the plane was touched at all.
  const uint64_t plane = video.graphics.generation();
  video.cursor_column = 53;  // as the BIOS cursor call leaves it
  video.cursor_row = 2;
  write("\x1b[1;33mA\x84\xab");
  EXPECT_EQ(cell(53, 2), (TextCell{'A', CellPart::Single, colours(14, 0)}));
  EXPECT_EQ(cell(54, 2), (TextCell{0x84AB, CellPart::Left, colours(14, 0)}));
  EXPECT_EQ(cell(55, 2).part, CellPart::Right);
  expect_cursor(56, 2);
  EXPECT_EQ(video.graphics.generation(), plane);
}

TEST_F(DosvDisplayTest, ReverseSwapsColoursOfWrittenCells) {
  write("\x1b[7;33;44mR\x1b[0;1;7;32mS");
  // 33 gives colour 6 and 44 background 1, stored swapped as 1 on 6. The swap is made for the cell
  // alone: foreground() still reports the unswapped 10 for bold green.
  EXPECT_EQ(cell(0, 0).attr, colours(1, 6));
  EXPECT_EQ(cell(1, 0).attr, colours(0, 10));
  EXPECT_EQ(display.foreground(), 10);
}

TEST_F(DosvDisplayTest, ScreenModeEighteenRepaintsTheText) {
  write("\x1b[1;33mA\x1b[44mB");
  write("\x1b[=18h");
  EXPECT_EQ(video.mode, 0x12);
  EXPECT_EQ(video.palette.rgb, Palette::vga_default().rgb);
  expect_cell_pixels(0, 0, 14, 0);
  expect_cell_pixels(1, 0, 14, 1);
  expect_cell_pixels(2, 0, 7, 0);
  EXPECT_EQ(video.graphics.paper(0, 479), 0);
}

TEST_F(DosvDisplayTest, GraphicsModeWritePaintsTheCellsBackgroundIncluded) {
  write("\x1b[=18h");
  // Fills the plane with a colour that the text does not use, so the neighbours of the written
  // cells show whether painting went too far.
  video.graphics.fill_box(0, 0, 639, 479, 9, RasterOp::Replace, 0x0F);
  write("\x1b[3;5H\x1b[0;35m\x1b[41mx\x86\xa5");
  expect_cell_pixels(4, 2, 5, 4);
  expect_cell_pixels(5, 2, 5, 4);  // a two-column character covers 16 x 16
  expect_cell_pixels(6, 2, 5, 4);
  expect_cell_pixels(7, 2, 9, 9);
  expect_cell_pixels(3, 2, 9, 9);
}

TEST_F(DosvDisplayTest, WritingBlanksRemovesABoxUnderThem) {
  write("\x1b[=18h\x1b[0;37m");
  // The box includes its end coordinates. The 47 blanks from column 6 cover x 48 to 423 and y 128
  // to 143, one pixel short of it on the right and at the bottom.
  video.graphics.fill_box(48, 128, 424, 144, 7, RasterOp::Xor, 0x0F);
  write("\x1b[9;7H");
  write(std::string(47, ' '));
  for (int column = 6; column <= 52; ++column) expect_cell_pixels(column, 8, 7, 0);
  EXPECT_EQ(video.graphics.paper(424, 128), 7);  // the column that was not written keeps it
  EXPECT_EQ(video.graphics.paper(48, 144), 7);   // and so does the row below
}

// A lead byte pairs only with the byte written next at the same cursor: a BIOS cursor move in
// between drops it, so the next character lands whole where the cursor now is.
TEST_F(DosvDisplayTest, ACursorMoveDropsAPendingLeadByte) {
  write("\x1b[=18hab\x88");
  video.cursor_column = 3;  // as the BIOS sets it
  video.cursor_row = 6;
  write("\x87\x40x");
  // The dropped lead byte leaves no trace at its old place, not even as a single character.
  EXPECT_EQ(cell(2, 0), (TextCell{' ', CellPart::Single, colours(7, 0)}));
  EXPECT_EQ(cell(3, 6).code, 0x8740);
  EXPECT_EQ(cell(3, 6).part, CellPart::Left);
  EXPECT_EQ(cell(5, 6).code, 'x');
  write("\x88");  // without a move it pairs as always
  write("\x9f");
  EXPECT_EQ(cell(6, 6).code, 0x889F);
}

TEST_F(DosvDisplayTest, OverwritingHalfAPairRepaintsOnlyTheBrokenHalf) {
  write("\x1b[=18h\x1b[0;33m\x86\xa3");
  // XOR with 3 marks the row. A repainted cell loses the mark, while an untouched blank keeps ink
  // 7 ^ 3 = 4 on paper 3.
  video.graphics.fill_box(0, 0, 639, 15, 3, RasterOp::Xor, 0x0F);
  write("\x1b[1;2H\x1b[0;32mz");
  EXPECT_EQ(cell(0, 0), (TextCell{' ', CellPart::Single, colours(6, 0)}));  // its own attribute
  expect_cell_pixels(0, 0, 6, 0);
  expect_cell_pixels(1, 0, 2, 0);
  expect_cell_pixels(2, 0, 7 ^ 3, 3);  // untouched neighbour keeps the box
  // The other way round: the left half overwritten, the right one broken.
  write("\x1b[2;5H\x1b[0;33m\x86\xa3");
  video.graphics.fill_box(0, 16, 639, 31, 3, RasterOp::Xor, 0x0F);
  write("\x1b[2;5H\x1b[0;32mz");
  EXPECT_EQ(cell(5, 1), (TextCell{' ', CellPart::Single, colours(6, 0)}));
  expect_cell_pixels(4, 1, 2, 0);
  expect_cell_pixels(5, 1, 6, 0);
  expect_cell_pixels(3, 1, 7 ^ 3, 3);
}

TEST_F(DosvDisplayTest, WrapAndScrollRepaintInGraphicsMode) {
  write("\x1b[=18h\x1b[1;1H\x1b[0;36mT\x1b[2;1HS");
  // Sets bit 8 over the whole plane. The X in the last column of the last row wraps and scrolls,
  // and the cells checked afterwards must be free of that bit, which shows that they were painted
  // anew from the text buffer.
  video.graphics.fill_box(0, 0, 639, 479, 8, RasterOp::Or, 0x0F);
  write("\x1b[25;80H\x1b[0;32mX");
  expect_cursor(0, 24);
  EXPECT_EQ(cell(0, 0).code, 'S');
  EXPECT_EQ(cell(79, 23).code, 'X');
  expect_cell_pixels(0, 0, 3, 0);
  expect_cell_pixels(79, 23, 2, 0);
  expect_cell_pixels(79, 24, 7, 0);
  write("\x1b[10;80H\x86\xa3");  // a two-column character at the last column moves on whole
  EXPECT_EQ(cell(79, 9).code, ' ');
  EXPECT_EQ(cell(0, 10).part, CellPart::Left);
  expect_cursor(2, 10);
}

TEST_F(DosvDisplayTest, ClearScreenEmptiesBufferAndPlaneAndHomes) {
  write("\x1b[=18h\x1b[1;33m\x1b[5;5HAB");
  video.graphics.fill_box(0, 400, 639, 479, 6, RasterOp::Replace, 0x0F);
  write("\x1b[2J");
  expect_cursor(0, 0);
  EXPECT_EQ(cell(4, 4), TextCell{});
  EXPECT_EQ(video.graphics.paper(33, 70), 0);
  // Ink 0 tells a cleared plane from a painted blank, whose ink would be the current colour.
  EXPECT_EQ(video.graphics.ink(33, 70), 0);
  EXPECT_EQ(video.graphics.paper(100, 450), 0);
  // Clearing the screen does not reset the rendition: bold yellow stays in force.
  EXPECT_EQ(display.foreground(), 14);
}

TEST_F(DosvDisplayTest, ControlsAndCursorPosition) {
  struct Case {
    const char* bytes;
    int column, row;
  };
  // Positions in the sequences count from 1, the expected ones from 0. Values beyond the screen
  // stop at its edge, a line feed keeps the column, a tab goes from column 3 to 8, and a bell
  // moves nothing.
  const Case cases[] = {{"\x1b[3;54H", 53, 2},  {"\x1b[H", 0, 0},        {"\x1b[99;99H", 79, 24},
                        {"\x1b[3;10H\r", 0, 2}, {"\x1b[3;10H\n", 9, 3},  {"\x1b[3;10H\b", 8, 2},
                        {"\x1b[3;4H\t", 8, 2},  {"\x1b[3;10H\x07", 9, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes + 1);
    write(c.bytes);
    expect_cursor(c.column, c.row);
  }
}

TEST_F(DosvDisplayTest, CursorLeftOffTheScreenIsBroughtBackBeforeWriting) {
  video.cursor_column = 120;
  video.cursor_row = -3;
  write("Q");
  // Column 120 is pulled back to 79 and row -3 to 0. Writing in the last column then wraps to the
  // start of row 1.
  EXPECT_EQ(cell(79, 0).code, 'Q');
  expect_cursor(0, 1);
}

TEST_F(DosvDisplayTest, CutPairBeforeAnEscapeKeepsTheSequence) {
  write("\x88\x1b[0;33mA");
  // The lone lead byte is written before the sequence takes effect, so it still has the old
  // colour.
  EXPECT_EQ(cell(0, 0), (TextCell{0x88, CellPart::Single, colours(7, 0)}));
  EXPECT_EQ(cell(1, 0), (TextCell{'A', CellPart::Single, colours(6, 0)}));
}

TEST(AtVideoTest, TextModeDropsTheGraphicsAndKeepsTheText) {
  AtVideo video(25);
  DosvDisplay display(video);
  for (char c : std::string_view("\x1b[=18h\x1b[1;33mK")) display.write(static_cast<uint8_t>(c));
  // Changes the palette, so that the comparison below shows set_mode putting the defaults back.
  video.palette.rgb[0] = 0x0000AA;
  video.set_mode(3);
  EXPECT_FALSE(video.graphics_mode());
  EXPECT_EQ(video.text.at(0, 0).code, 'K');
  EXPECT_EQ(video.graphics.ink(0, 0), 0);
  EXPECT_EQ(video.palette.rgb, Palette::vga_default().rgb);
}

TEST(AtVideoTest, RowsBelowThePlaneAreClipped) {
  AtVideo video(31);
  DosvDisplay display(video);
  for (char c : std::string_view("\x1b[=18h\x1b[0;33m\x1b[31;1HZ\x1b[30;1HY")) {
    display.write(static_cast<uint8_t>(c));
  }
  EXPECT_EQ(video.text.at(0, 30).code, 'Z');
  EXPECT_EQ(video.graphics.ink(0, 479), 6);  // row 30 is the last one on the plane
}

}  // namespace
}  // namespace platform
