// X bitmap fonts (BDF, PCF, gzip'd) as KOYOMI_FONT gives them: glyphs placed by their metrics in
// the 16-dot cell, their codes read through the charset, and the default font behind them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/pixel/bitmap_font.h"
#include "support/test_support.h"

namespace host::pixel {
namespace {

// A half-width font: 'A' a 5 x 3 bitmap one pixel in and resting on the baseline's second line
// below; the yen sign where ASCII has the backslash, and a half-width katakana.
constexpr const char* kHalfWidthBdf =
    "STARTFONT 2.1\n"
    "FONT -test-fixed-medium-r-normal--16-150-75-75-c-80-jisx0201.1976-0\n"
    "STARTPROPERTIES 4\n"
    "CHARSET_REGISTRY \"JISX0201.1976\"\n"
    "CHARSET_ENCODING \"0\"\n"
    "FONT_ASCENT 14\n"
    "FONT_DESCENT 2\n"
    "ENDPROPERTIES\n"
    "CHARS 3\n"
    "STARTCHAR A\nENCODING 65\nDWIDTH 8 0\nBBX 5 3 1 -2\nBITMAP\nF8\n88\nF8\nENDCHAR\n"
    "STARTCHAR yen\nENCODING 92\nDWIDTH 8 0\nBBX 8 1 0 10\nBITMAP\nFF\nENDCHAR\n"
    "STARTCHAR ka\nENCODING 177\nDWIDTH 8 0\nBBX 8 1 0 0\nBITMAP\n81\nENDCHAR\n"
    "ENDFONT\n";

constexpr const char* kShinonome = "/usr/share/fonts/X11/misc/";

std::array<uint16_t, 16> rows_of(const BitmapFont& font, char32_t c) {
  const FontGlyph* glyph = font.find(c);
  return glyph != nullptr ? glyph->rows : std::array<uint16_t, 16>{};
}

bool have(const char* command) {
  return std::system((std::string("command -v ") + command + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(FontFileTest, BdfGlyphsTakeTheirPlaceInTheCellAndTheirCharactersFromTheCharset) {
  testing_support::ScratchDir dir;
  dir.write("half.bdf", kHalfWidthBdf);
  ASSERT_EQ(
      std::system(("gzip -c " + dir.file("half.bdf") + " > " + dir.file("half.bdf.gz")).c_str()),
      0);
  for (const char* name : {"half.bdf", "half.bdf.gz"}) {
    SCOPED_TRACE(name);
    auto loaded = BitmapFont::load_file(dir.file(name));
    ASSERT_TRUE(std::holds_alternative<BitmapFont>(loaded)) << std::get<std::string>(loaded);
    const BitmapFont& font = std::get<BitmapFont>(loaded);
    EXPECT_EQ(font.size(), 3u);
    std::array<uint16_t, 16> a{};
    a[13] = 0x7C00;  // the bitmap's top is 14 - (-2 + 3) lines down, one pixel in
    a[14] = 0x4400;
    a[15] = 0x7C00;
    EXPECT_EQ(rows_of(font, U'A'), a);
    EXPECT_EQ(font.find(U'A')->width, 8);
    std::array<uint16_t, 16> yen{};
    yen[3] = 0xFF00;  // its bottom 10 above the baseline
    EXPECT_EQ(rows_of(font, U'\u00A5'), yen);
    EXPECT_EQ(font.find(U'\\'), nullptr);  // JIS X 0201 has no backslash
    EXPECT_NE(font.find(U'\uFF71'), nullptr);
  }
}

TEST(FontFileTest, AFileOfNoKnownFontIsNamedInOneLine) {
  testing_support::ScratchDir dir;
  dir.write("empty.bdf",
            "STARTFONT 2.1\nCHARSET_REGISTRY \"KOI8\"\nSTARTCHAR a\nENCODING 65\n"
            "BBX 8 1 0 0\nBITMAP\nFF\nENDCHAR\n");
  dir.write("cut.pcf.gz", "\x1f\x8b\x08\x00");
  for (const char* name : {"empty.bdf", "cut.pcf.gz"}) {
    SCOPED_TRACE(name);
    auto loaded = BitmapFont::load_file(dir.file(name));
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
    const std::string& message = std::get<std::string>(loaded);
    EXPECT_NE(message.find(dir.file(name)), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

// The compiled fonts read as the same glyphs as their BDF source (pcf2bdf's), for a kanji, a
// kana and a Latin letter of each width.
TEST(FontFileTest, PcfFontsReadAsTheirBdf) {
  const std::string kanji = std::string(kShinonome) + "shnmk16.pcf.gz";
  const std::string half = std::string(kShinonome) + "shnm8x16r.pcf.gz";
  if (!testing_support::file_exists(kanji) || !have("pcf2bdf")) {
    GTEST_SKIP() << "needs xfonts-shinonome and pcf2bdf";
  }
  testing_support::ScratchDir dir;
  for (const auto& [pcf, bdf] : {std::pair{kanji, "k16.bdf"}, std::pair{half, "r16.bdf"}}) {
    const std::string convert = "zcat " + pcf + " | pcf2bdf > " + dir.file(bdf);
    ASSERT_EQ(std::system(convert.c_str()), 0);
  }
  auto pcf_pair = BitmapFont::load(kanji + ":" + half);
  auto bdf_pair = BitmapFont::load(dir.file("k16.bdf") + ":" + dir.file("r16.bdf"));
  ASSERT_TRUE(std::holds_alternative<BitmapFont>(pcf_pair));
  ASSERT_TRUE(std::holds_alternative<BitmapFont>(bdf_pair));
  const BitmapFont& from_pcf = std::get<BitmapFont>(pcf_pair);
  const BitmapFont& from_bdf = std::get<BitmapFont>(bdf_pair);
  EXPECT_GT(from_pcf.size(), 6000u);
  for (char32_t c : {U'月', U'あ', U'Ａ', U'T', U'g', U'\u00A5', U'\uFF71'}) {
    SCOPED_TRACE(static_cast<uint32_t>(c));
    ASSERT_NE(from_pcf.find(c), nullptr);
    EXPECT_EQ(from_pcf.find(c)->width, c < 0x3000 || c >= 0xFF61 ? 8 : 16);
    EXPECT_EQ(rows_of(from_pcf, c), rows_of(from_bdf, c));
    EXPECT_NE(rows_of(from_pcf, c), (std::array<uint16_t, 16>{}));
  }
}

// What the named fonts lack comes from the default font; what they have, from them.
TEST(FontFileTest, TheDefaultFontFillsInWhatTheNamedOnesLack) {
  testing_support::ScratchDir dir;
  dir.write("half.bdf", kHalfWidthBdf);
  if (!testing_support::file_exists(kDefaultFontPath)) GTEST_SKIP() << "needs unifont";
  auto unifont = BitmapFont::load_file(kDefaultFontPath);
  auto named = BitmapFont::load(dir.file("half.bdf"));
  ASSERT_TRUE(std::holds_alternative<BitmapFont>(named));
  const BitmapFont& font = std::get<BitmapFont>(named);
  const BitmapFont& fallback = std::get<BitmapFont>(unifont);
  EXPECT_NE(rows_of(font, U'A'), rows_of(fallback, U'A'));
  EXPECT_EQ(rows_of(font, U'B'), rows_of(fallback, U'B'));
  EXPECT_EQ(rows_of(font, U'あ'), rows_of(fallback, U'あ'));
  EXPECT_NE(font.find(U'あ'), nullptr);
}

}  // namespace
}  // namespace host::pixel
