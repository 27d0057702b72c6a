/*
 * Checks how BitmapFont turns hex-format text into glyphs and how loading reports failure. parse()
 * keeps the well-formed lines and passes over the rest, while load() returns either a font or a
 * one-line message. The last test reads the installed default font and fails, not skips, where it
 * is absent.
 */
#include "host/pixel/bitmap_font.h"

#include <gtest/gtest.h>

#include "host/pixel/pixel_testing.h"
#include "support/test_support.h"

namespace host::pixel {
namespace {

TEST(BitmapFontTest, ReadsNarrowAndWideGlyphsAndSkipsOtherLines) {
  const std::string text =
      "0041:00000000182442427E42424242000000\n"
      "# a comment\n"
      "3042:" +
      std::string(64, 'F') +
      "\r\n"
      "0042:123\n"  // too short
      "0043:" +
      std::string(32, 'G') +
      "\n"                                        // not hex
      "0041:FF00000000000000000000000000FF00\n";  // a later line for the same code wins
  const BitmapFont font = BitmapFont::parse(text);
  const FontGlyph* a = font.find(U'A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 8);
  // The first line for 0041 has 00 in rows 0 and 14, so FF in both shows that the later line
  // replaced it.
  EXPECT_EQ(a->rows[0], 0xFF00);  // narrow rows sit in the top 8 bits
  EXPECT_EQ(a->rows[1], 0x0000);
  EXPECT_EQ(a->rows[14], 0xFF00);
  const FontGlyph* hiragana = font.find(U'あ');
  ASSERT_NE(hiragana, nullptr);
  // Width follows from the digit count: 64 digits over 16 rows are 4 a row, or 16 pixels, and 32
  // digits give 8.
  EXPECT_EQ(hiragana->width, 16);
  EXPECT_EQ(hiragana->rows[15], 0xFFFF);
  EXPECT_EQ(font.find(U'B'), nullptr);
  EXPECT_EQ(font.find(U'C'), nullptr);
}

TEST(BitmapFontTest, AMissingFileNamesThePackage) {
  testing_support::ScratchDir dir;
  auto loaded = BitmapFont::load(dir.file("none.hex"));
  ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
  const std::string& message = std::get<std::string>(loaded);
  EXPECT_NE(message.find(dir.file("none.hex")), std::string::npos) << message;
  EXPECT_NE(message.find("Debian package unifont"), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos);

  // A readable file that yields no glyph is an error as well, not an empty font.
  dir.write("empty.hex", "not a font\n");
  auto empty = BitmapFont::load(dir.file("empty.hex"));
  ASSERT_TRUE(std::holds_alternative<std::string>(empty));
}

TEST(BitmapFontTest, TheDefaultFontHasBothSizesOfTheMachinesCharacters) {
  auto loaded = BitmapFont::load(kDefaultFontPath);
  // The streamed std::get runs only when the assertion fails, which is when loaded holds the
  // message; evaluated on success it would throw.
  ASSERT_TRUE(std::holds_alternative<BitmapFont>(loaded)) << std::get<std::string>(loaded);
  const BitmapFont& font = std::get<BitmapFont>(loaded);
  struct Case {
    char32_t c;
    int width;
  };
  for (const Case& c : {Case{U'A', 8}, Case{U'¥', 8}, Case{U'ｱ', 8}, Case{U'あ', 16},
                        Case{U'漢', 16}, Case{U'①', 16}, Case{U'０', 16}}) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    const FontGlyph* glyph = font.find(c.c);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->width, c.width);
  }
}

}  // namespace
}  // namespace host::pixel
