/*
 * Checks how the code of a display cell becomes the text that a host shows, and how code points
 * are classed by width and encoded as UTF-8. The cell tests are tables: each row gives a code, the
 * part of the character the cell holds and the glyph expected, and expect_glyphs compares it with
 * what glyph_of returns. The view handed along is a default one, except where user-defined
 * characters are tested; there it points at a map of bit patterns. The width and UTF-8 tests call
 * the text functions directly.
 */
#include "host/common/glyphs.h"

#include <gtest/gtest.h>

#include "text/east_asian_width.h"

namespace host {

// GoogleTest finds this overload by argument-dependent lookup, so it stands outside the unnamed
// namespace below, where that lookup would not reach it. The quotes make an empty text and a blank
// distinguishable in a failure message.
void PrintTo(const Glyph& glyph, std::ostream* out) {
  *out << '"' << glyph.text << "\" width " << static_cast<int>(glyph.width) << " \""
       << glyph.pair_second << '"';
}

namespace {

using platform::CellPart;
using platform::DisplayCell;
using platform::DisplayView;
using Width = Glyph::Width;

Glyph narrow(const char* text) {
  return {text, Width::Narrow, ""};
}
// One text stands for both columns here, so the second text is empty rather than a blank.
Glyph wide(const char* text) {
  return {text, Width::WideOnce, ""};
}
// One text for each column. A blank as `second` is a real expectation and differs from the empty
// string of the other helpers.
Glyph pair(const char* text, const char* second) {
  return {text, Width::NarrowPair, second};
}

// A single byte is stored as it is; a two-byte code has its first byte in the high half, as in
// 0x889F.
struct GlyphCase {
  uint16_t code;
  CellPart part;
  Glyph glyph;
};

// Takes a pointer range so that tables of different lengths can share it. EXPECT rather than
// ASSERT lets the rows after a failing one still be compared.
void expect_glyphs(const GlyphCase* begin, const GlyphCase* end, const DisplayView& view) {
  for (const GlyphCase* c = begin; c != end; ++c) {
    // A failure is reported at the one comparison below, so without this trace it would not tell
    // which row it came from.
    SCOPED_TRACE(testing::Message()
                 << std::hex << "code 0x" << c->code << " part " << static_cast<int>(c->part));
    EXPECT_EQ(glyph_of(DisplayCell{.code = c->code, .part = c->part}, view), c->glyph);
  }
}

// The rows sit on the edges of the ranges: 0xA1 and 0xDF are the first and last half-width
// katakana codes, and their neighbours 0xA0 and 0xE0 give U+FFFD, as control bytes do. 0x5C is a
// yen sign here, not a backslash. A right half has no text of its own, because the glyph of the
// left half covers both columns.
TEST(GlyphsTest, SingleBytesShowAsTheMachinesFontsShowThem) {
  const GlyphCase cases[] = {
      {0x20, CellPart::Single, narrow(" ")},
      {'A', CellPart::Single, narrow("A")},
      {'~', CellPart::Single, narrow("~")},
      {0x5C, CellPart::Single, narrow("¥")},
      {0xA1, CellPart::Single, narrow("｡")},
      {0xB1, CellPart::Single, narrow("ｱ")},
      {0xDF, CellPart::Single, narrow("ﾟ")},
      {0x00, CellPart::Single, narrow("\uFFFD")},
      {0x1B, CellPart::Single, narrow("\uFFFD")},
      {0x7F, CellPart::Single, narrow("\uFFFD")},
      {0x80, CellPart::Single, narrow("\uFFFD")},
      {0x81, CellPart::Single, narrow("\uFFFD")},
      {0xA0, CellPart::Single, narrow("\uFFFD")},
      {0xE0, CellPart::Single, narrow("\uFFFD")},
      {0xFF, CellPart::Single, narrow("\uFFFD")},
      {0x889F, CellPart::Right, {"", Width::RightHalf, ""}},
  };
  expect_glyphs(std::begin(cases), std::end(cases), DisplayView{});
}

// The second text continues the arm that reaches the right edge, in the weight of that arm: ┏ is
// followed by ━, but ┠, heavy only in its upright, by ─. A piece with no arm to the right, such as
// ┓, is followed by a blank. Without this a horizontal line would have a gap in every second
// column.
TEST(GlyphsTest, LinePiecesJoinTheirRightNeighbour) {
  const GlyphCase cases[] = {
      // The JIS pieces of AT mode.
      {0x849F, CellPart::Left, pair("─", "─")},
      {0x84A0, CellPart::Left, pair("│", " ")},
      {0x84A1, CellPart::Left, pair("┌", "─")},
      {0x84AA, CellPart::Left, pair("━", "━")},
      {0x84AB, CellPart::Left, pair("┃", " ")},
      {0x84AC, CellPart::Left, pair("┏", "━")},
      {0x84AD, CellPart::Left, pair("┓", " ")},
      {0x84AE, CellPart::Left, pair("┛", " ")},
      {0x84AF, CellPart::Left, pair("┗", "━")},
      {0x84B0, CellPart::Left, pair("┣", "━")},
      {0x84B1, CellPart::Left, pair("┳", "━")},
      {0x84B2, CellPart::Left, pair("┫", " ")},
      {0x84B3, CellPart::Left, pair("┻", "━")},
      {0x84B5, CellPart::Left, pair("┠", "─")},
      {0x84B7, CellPart::Left, pair("┨", " ")},
      {0x84BE, CellPart::Left, pair("╂", "─")},
      // The NEC pieces of PC-98 mode, with the shapes of their JIS counterparts.
      {0x86A2, CellPart::Left, pair("─", "─")},
      {0x86A3, CellPart::Left, pair("━", "━")},
      {0x86A5, CellPart::Left, pair("┃", " ")},
      {0x86B1, CellPart::Left, pair("┏", "━")},
      {0x86B5, CellPart::Left, pair("┓", " ")},
      {0x86B9, CellPart::Left, pair("┗", "━")},
      {0x86BD, CellPart::Left, pair("┛", " ")},
      {0x86C2, CellPart::Left, pair("┠", "─")},
      {0x86C5, CellPart::Left, pair("┣", "━")},
      {0x86CA, CellPart::Left, pair("┨", " ")},
      {0x86CD, CellPart::Left, pair("┫", " ")},
      {0x86D5, CellPart::Left, pair("┳", "━")},
      {0x86DD, CellPart::Left, pair("┻", "━")},
      // Other NEC codes have no look-alike.
      {0x86A4, CellPart::Left, wide("〓")},
      {0x869F, CellPart::Left, wide("〓")},
  };
  expect_glyphs(std::begin(cases), std::end(cases), DisplayView{});
}

// Whether a character is shown once or with a blank depends on its width class: 亜 fills two
// columns by itself, while ① has to be padded to keep the rest of the row in place. The mark 〓
// appears in two roles, as the real character of 0x81AC and as the substitute for codes without a
// shape.
TEST(GlyphsTest, TwoColumnCharactersShowOnceWhenWideElseWithABlank) {
  const GlyphCase cases[] = {
      {0x889F, CellPart::Left, wide("亜")},
      {0x82A0, CellPart::Left, wide("あ")},
      {0x8340, CellPart::Left, wide("ァ")},
      {0x8140, CellPart::Left, wide("\u3000")},
      {0x8260, CellPart::Left, wide("Ａ")},
      {0x815F, CellPart::Left, wide("＼")},
      {0x81AC, CellPart::Left, wide("〓")},
      {0x8740, CellPart::Left, pair("①", " ")},
      {0x8753, CellPart::Left, pair("⑳", " ")},
      {0x8754, CellPart::Left, pair("Ⅰ", " ")},
      {0x839F, CellPart::Left, pair("Α", " ")},
      {0x8440, CellPart::Left, pair("А", " ")},
      {0x81A1, CellPart::Left, pair("■", " ")},
      {0x819B, CellPart::Left, pair("○", " ")},
      {0x81A8, CellPart::Left, pair("→", " ")},
      {0x8191, CellPart::Left, wide("￠")},
      // Codes the converter cannot decode, and the user-defined area, which has no shape.
      {0x8540, CellPart::Left, wide("〓")},
      {0xEB9F, CellPart::Left, wide("〓")},
      {0xF040, CellPart::Left, wide("〓")},
      {0x81AD, CellPart::Left, wide("〓")},
  };
  expect_glyphs(std::begin(cases), std::end(cases), DisplayView{});
}

// A 16 x 16 pattern with its first `pixels` pixels set.
std::array<uint8_t, 32> pattern_with(int pixels) {
  // Starts all clear, then sets pixels row by row from the high bit down: pixel 9 is bit 0x40 of
  // byte 1. `pixels` must stay within 0 to 256, since 32 bytes hold no more.
  std::array<uint8_t, 32> pattern{};
  for (int i = 0; i < pixels; ++i) pattern[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
  return pattern;
}

// The counts sit on both sides of each change of shade: 0 is blank, 1 to 96 give ░, 97 to 160 ▒,
// 161 to 224 ▓ and 225 to 256 █.
TEST(GlyphsTest, UserDefinedCharactersShowAsAShadeOfTheirDensity) {
  std::array<uint8_t, 32> checkerboard{};
  // A row is two bytes, so i / 2 is the row number and alternate rows are shifted by one pixel.
  // Each byte has 4 bits set, which makes 32 * 4 = 128 pixels, half of the pattern.
  for (size_t i = 0; i < checkerboard.size(); ++i) checkerboard[i] = (i / 2) % 2 ? 0x55 : 0xAA;
  const std::map<uint16_t, std::array<uint8_t, 32>> patterns = {
      {0xEB9F, checkerboard},      {0xEBA0, pattern_with(0)},   {0xEBA1, pattern_with(1)},
      {0xEBA2, pattern_with(96)},  {0xEBA3, pattern_with(97)},  {0xEBA4, pattern_with(160)},
      {0xEBA5, pattern_with(161)}, {0xEBA6, pattern_with(224)}, {0xEBA7, pattern_with(225)},
      {0xEBA8, pattern_with(256)}, {0x889F, pattern_with(256)},
  };
  DisplayView view;
  // The view keeps only a pointer, so the map has to outlive the comparisons below.
  view.user_characters = &patterns;
  const GlyphCase cases[] = {
      {0xEB9F, CellPart::Left, pair("▒", "▒")}, {0xEBA0, CellPart::Left, pair(" ", " ")},
      {0xEBA1, CellPart::Left, pair("░", "░")}, {0xEBA2, CellPart::Left, pair("░", "░")},
      {0xEBA3, CellPart::Left, pair("▒", "▒")}, {0xEBA4, CellPart::Left, pair("▒", "▒")},
      {0xEBA5, CellPart::Left, pair("▓", "▓")}, {0xEBA6, CellPart::Left, pair("▓", "▓")},
      {0xEBA7, CellPart::Left, pair("█", "█")}, {0xEBA8, CellPart::Left, pair("█", "█")},
      {0x889F, CellPart::Left, pair("█", "█")},  // a redefined character shows its pattern
      {0xEBA9, CellPart::Left, wide("〓")},      // not defined
  };
  expect_glyphs(std::begin(cases), std::end(cases), view);
}

// Neighbours can differ: ░ is narrow but ▒ ambiguous, and U+FF60 is wide but U+FF61, where the
// half-width forms begin, narrow. U+4DC0 is narrow although it lies between two blocks of
// ideographs.
TEST(EastAsianWidthTest, ClassesOfWhatTheHostsShow) {
  struct WidthCase {
    char32_t c;
    text::EastAsianWidth width;
  };
  const WidthCase cases[] = {
      {U'A', text::EastAsianWidth::Narrow},         {U'¥', text::EastAsianWidth::Narrow},
      {U'ｱ', text::EastAsianWidth::Narrow},         {U'░', text::EastAsianWidth::Narrow},
      {U'▒', text::EastAsianWidth::Ambiguous},      {U'█', text::EastAsianWidth::Ambiguous},
      {U'━', text::EastAsianWidth::Ambiguous},      {U'①', text::EastAsianWidth::Ambiguous},
      {U'\uFFFD', text::EastAsianWidth::Ambiguous}, {U'Α', text::EastAsianWidth::Ambiguous},
      {U'\u3000', text::EastAsianWidth::Wide},      {U'〓', text::EastAsianWidth::Wide},
      {U'亜', text::EastAsianWidth::Wide},          {U'ア', text::EastAsianWidth::Wide},
      {U'Ａ', text::EastAsianWidth::Wide},          {U'￠', text::EastAsianWidth::Wide},
      {U'\uFF60', text::EastAsianWidth::Wide},      {U'\uFF61', text::EastAsianWidth::Narrow},
      {U'\u4DC0', text::EastAsianWidth::Narrow},    {U'\U00020000', text::EastAsianWidth::Wide},
  };
  for (const WidthCase& c : cases) {
    // The cast prints the code point as a number; C++20 streams refuse a char32_t.
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(c.c));
    EXPECT_EQ(text::east_asian_width(c.c), c.width);
  }
}

// One character for each length from one to four bytes. U+4E9C, for example, splits into the bits
// 0100, 111010 and 011100, which give E4, BA and 9C.
TEST(GlyphsTest, Utf8EncodesEveryLength) {
  EXPECT_EQ(text::utf8(U'A'), "A");
  EXPECT_EQ(text::utf8(U'¥'), "\xC2\xA5");
  EXPECT_EQ(text::utf8(U'亜'), "\xE4\xBA\x9C");
  EXPECT_EQ(text::utf8(U'\U00020000'), "\xF0\xA0\x80\x80");
}

}  // namespace
}  // namespace host
