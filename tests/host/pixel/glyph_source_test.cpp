/*
 * Checks how GlyphSource turns the machine's one- and two-byte codes into pixel rows. A code is
 * answered from the user's patterns, from the font or from line pieces that GlyphSource supplies
 * itself, and a hollow box stands for what none of them has. The small font in the fixture holds
 * six glyphs with known rows, so a result can be traced to its source. The frame tests compare
 * pieces with each other, by shape and by the pixels where they meet.
 */
#include "host/pixel/glyph_source.h"

#include <gtest/gtest.h>

#include "host/pixel/pixel_testing.h"

namespace host::pixel {
namespace {

using platform::CellPart;
using testing_fonts::counting_rows;
using testing_fonts::hex_line;
using testing_fonts::solid_rows;

class GlyphSourceTest : public testing::Test {
 protected:
  // counting_rows puts the row number in the top four bits, so a glyph moved by even one row no
  // longer matches. Narrow glyphs keep this mark, although hex_line writes only the top byte of
  // their rows.
  GlyphSourceTest()
      : font_(BitmapFont::parse(
            hex_line(U'\\', solid_rows(0x1800), 8) + hex_line(U'¥', counting_rows(0x8100), 8) +
            hex_line(U'A', counting_rows(0x4200), 8) + hex_line(U'ｱ', counting_rows(0x2400), 8) +
            hex_line(U'あ', counting_rows(0x8001), 16) + hex_line(U'Α', solid_rows(0xF000), 8))),
        glyphs_(font_) {}

  // Must stay declared before glyphs_, whose constructor takes it: members are initialised in
  // order of declaration.
  BitmapFont font_;
  GlyphSource glyphs_;
};

TEST_F(GlyphSourceTest, SingleBytesShowTheMachinesCharacters) {
  struct Case {
    uint8_t code;
    char32_t shown;
  };
  // The font has a backslash glyph too, with different rows, so 0x5C passes only if it is mapped
  // to the yen sign.
  for (const Case& c : {Case{0x41, U'A'}, Case{0x5C, U'¥'}, Case{0xB1, U'ｱ'}}) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(glyphs_.narrow(c.code), font_.find(c.shown)->rows);
  }
}

TEST_F(GlyphSourceTest, TwoColumnCharactersSplitOverTheirCells) {
  const WideRows a = font_.find(U'あ')->rows;
  const CellRows left = glyphs_.cell(0x82A0, CellPart::Left, nullptr);
  const CellRows right = glyphs_.cell(0x82A0, CellPart::Right, nullptr);
  for (int y = 0; y < 16; ++y) {
    // The left cell takes the high byte and the right cell the low one: row 3 is 0x8001 ^ 0x3000 ^
    // 0x0030 = 0xB031, split into 0xB0 and 0x31.
    EXPECT_EQ(left[y], a[y] >> 8) << y;
    EXPECT_EQ(right[y], a[y] & 0xFF) << y;
  }
}

TEST_F(GlyphSourceTest, ANarrowGlyphOfATwoByteCodeStandsInTheMiddle) {
  // An 8-pixel glyph leaves 8 of the 16 columns free, 4 on each side, so 0xF000 moves right by 4
  // to 0x0F00.
  EXPECT_EQ(glyphs_.wide(0x839F, nullptr), solid_rows(0x0F00));  // Greek capital alpha
}

TEST_F(GlyphSourceTest, UserDefinedCharactersShowTheirPattern) {
  std::array<uint8_t, 32> checkerboard;
  // Two bytes make one 16-pixel row: bytes 2 and 3, both 0x55, are row 1, 0x5555.
  for (int y = 0; y < 16; ++y) checkerboard[2 * y] = checkerboard[2 * y + 1] = y % 2 ? 0x55 : 0xAA;
  const UserCharacters user = {{0xEB9F, checkerboard}};
  const WideRows rows = glyphs_.wide(0xEB9F, &user);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(rows[y], y % 2 ? 0x5555 : 0xAAAA) << y;
  // Without the definition the code has no glyph.
  EXPECT_EQ(glyphs_.wide(0xEB9F, nullptr), replacement_box(16));
}

TEST_F(GlyphSourceTest, WhatTheFontLacksShowsAHollowBox) {
  // The box leaves a one-pixel margin all round: rows 1 to 14 and columns 1 to 14, or columns 1 to
  // 6 in the narrow one. Rows between its top and bottom have just the two side pixels, 0x4002 or
  // 0x4200.
  const WideRows box16 = replacement_box(16);
  EXPECT_EQ(box16[0], 0);
  EXPECT_EQ(box16[1], 0x7FFE);
  EXPECT_EQ(box16[7], 0x4002);
  EXPECT_EQ(box16[14], 0x7FFE);
  EXPECT_EQ(box16[15], 0);
  const WideRows box8 = replacement_box(8);
  EXPECT_EQ(box8[1], 0x7E00);
  EXPECT_EQ(box8[7], 0x4200);
  struct Case {
    const char* what;
    WideRows shown;
    WideRows expected;
  };
  const Case cases[] = {
      {"a kanji the font lacks", glyphs_.wide(0x8C8E, nullptr), box16},
      {"an undefined two-byte code", glyphs_.wide(0x85A0, nullptr), box16},
      {"a control code", glyphs_.narrow(0x07), box8},
      {"a letter the font lacks", glyphs_.narrow('B'), box8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.shown, c.expected);
  }
}

// The frame's pieces: the PC-98's own code and the JIS code of the same shape.
struct PiecePair {
  uint16_t nec;
  uint16_t jis;
};
constexpr PiecePair kFramePieces[] = {
    {0x86B1, 0x84AC}, {0x86A3, 0x84AA}, {0x86D5, 0x84B1}, {0x86B5, 0x84AD}, {0x86A5, 0x84AB},
    {0x86C5, 0x84B0}, {0x86CD, 0x84B2}, {0x86C2, 0x84B5}, {0x86A2, 0x849F}, {0x86CA, 0x84B7},
    {0x86B9, 0x84AF}, {0x86DD, 0x84B3}, {0x86BD, 0x84AE},
};

TEST_F(GlyphSourceTest, NecAndJisLinePiecesArePixelForPixelAlike) {
  for (const PiecePair& pair : kFramePieces) {
    SCOPED_TRACE(pair.nec);
    const WideRows nec = glyphs_.wide(pair.nec, nullptr);
    EXPECT_EQ(nec, glyphs_.wide(pair.jis, nullptr));
    // The fixture's font has no line pieces, so these rows come from GlyphSource itself. Without
    // this check two replacement boxes would pass as equal.
    EXPECT_NE(nec, replacement_box(16));
  }
}

// Which pixels of a piece's edge are set: its left or right column, top or bottom row.
uint16_t column_bits(const WideRows& rows, int x) {
  uint16_t bits = 0;
  // Column 0 is the top bit of a row, hence the shift by 15 - x. Row y lands in bit y, so a line
  // through row 7 alone gives 1 << 7.
  for (int y = 0; y < 16; ++y) bits |= static_cast<uint16_t>(((rows[y] >> (15 - x)) & 1) << y);
  return bits;
}

TEST_F(GlyphSourceTest, LinePiecesMeetTheirNeighboursAtTheSamePixels) {
  struct Join {
    const char* what;
    uint16_t first, second;  // left and right, or top and bottom
    bool side_by_side;
  };
  // Each join pairs a 0x86 code with a 0x84 one, so the two sets must also fit when mixed.
  const Join joins[] = {
      {"top-left corner, heavy horizontal", 0x86B1, 0x84AA, true},
      {"heavy horizontal, top junction", 0x86A3, 0x84B1, true},
      {"light left tee, light horizontal", 0x86C2, 0x849F, true},
      {"light horizontal, light right tee", 0x849F, 0x86CA, true},
      {"top-left corner, vertical", 0x86B1, 0x84AB, false},
      {"vertical, light left tee", 0x86A5, 0x84B5, false},
      {"heavy left tee, bottom-left corner", 0x84B0, 0x86B9, false},
  };
  for (const Join& join : joins) {
    SCOPED_TRACE(join.what);
    const WideRows first = glyphs_.wide(join.first, nullptr);
    const WideRows second = glyphs_.wide(join.second, nullptr);
    if (join.side_by_side) {
      // Two blank edges would be equal as well, so the first piece must really reach its edge.
      EXPECT_NE(column_bits(first, 15), 0);
      EXPECT_EQ(column_bits(first, 15), column_bits(second, 0));
    } else {
      EXPECT_NE(first[15], 0);
      EXPECT_EQ(first[15], second[0]);
    }
  }
  // Light lines are one pixel, heavy ones two.
  EXPECT_EQ(column_bits(glyphs_.wide(0x849F, nullptr), 0), 1 << 7);
  // 3 << 7 sets bits 7 and 8: the heavy line adds row 8 to the light line's row 7, so both share a
  // row.
  EXPECT_EQ(column_bits(glyphs_.wide(0x84AA, nullptr), 0), 3 << 7);
}

}  // namespace
}  // namespace host::pixel
