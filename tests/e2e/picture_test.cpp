// The screen as a picture: snap:PATH.png and KOYOMI_SCREEN=PATH.png write what the machines
// showed, pixel for pixel, at the screen's own size.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "host/pixel/png_file.h"
#include "launcher_run.h"

namespace launcher_e2e {
namespace {

using host::pixel::Image;

constexpr uint32_t kMenuBlue = 0x222266;  // PC-98 palette entry 0 while the menu is up
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

Image picture(const LauncherScratch& scratch, const std::string& name) {
  std::string why;
  std::optional<Image> image = host::pixel::read_png(scratch.dir().file(name), &why);
  EXPECT_TRUE(image.has_value()) << name << ": " << why;
  return image.value_or(Image{});
}

// How many pixels of the rectangle (both corners included) show `rgb`.
int count(const Image& image, int x1, int y1, int x2, int y2, uint32_t rgb) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += image.at(x, y) == rgb;
  }
  return n;
}

int area(int x1, int y1, int x2, int y2) {
  return (x2 - x1 + 1) * (y2 - y1 + 1);
}

TEST(PictureTest, Pc98MenuWithItsYellowBarOnTheDarkBlueBackground) {
  LauncherScratch scratch;
  const LauncherRun run = scratch.run("pc98", 25, "snap:menu.png esc");
  ASSERT_EQ(run.exit_code, 1) << run.stderr_text;
  const Image image = picture(scratch, "menu.png");
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  // Row 1 and column 80 hold nothing: the graphics of palette entry 0 show.
  EXPECT_EQ(count(image, 0, 0, 639, 15, kMenuBlue), area(0, 0, 639, 15));
  EXPECT_EQ(count(image, 632, 0, 639, 399, kMenuBlue), area(632, 0, 639, 399));
  // Slot 1's bar, row 5 from column 7 to 53: yellow, the title's glyph pixels showing the blue
  // behind; the circled number in columns 4-5 stays plain.
  const int bar = area(48, 64, 423, 79);
  const int yellow = count(image, 48, 64, 423, 79, kYellow);
  EXPECT_GT(yellow, bar * 9 / 10);
  EXPECT_EQ(yellow + count(image, 48, 64, 423, 79, kMenuBlue), bar);
  EXPECT_EQ(count(image, 400, 64, 423, 79, kYellow), area(400, 64, 423, 79));  // trailing blanks
  EXPECT_EQ(count(image, 424, 64, 431, 79, kYellow), 0);  // the frame's column 54
  EXPECT_EQ(count(image, 24, 64, 39, 79, kYellow), 0);
  EXPECT_GT(count(image, 24, 64, 39, 79, kWhite), 0);
  EXPECT_EQ(count(image, 48, 96, 423, 111, kYellow), 0);  // slot 2 is plain
  // The day's block digit 6 from column 64 of row 14: the block character, a one-pixel
  // checkerboard in yellow over the blue.
  for (int y = 208; y < 224; ++y) {
    for (int x = 504; x < 536; ++x) {
      ASSERT_EQ(image.at(x, y), (x + y) % 2 == 0 ? kYellow : kMenuBlue) << x << "," << y;
    }
  }
}

TEST(PictureTest, Pc98HandCursorAtItsHotSpot) {
  LauncherScratch scratch;
  const LauncherRun run = scratch.run("pc98", 25, "mouse:300,100,0 snap:hand.png esc");
  ASSERT_EQ(run.exit_code, 1) << run.stderr_text;
  const Image image = picture(scratch, "hand.png");
  ASSERT_EQ(image.width, 640);
  // The hot spot is pixel 4 of the cursor's row 2: fill (colour 6) between outline (colour 7).
  const uint32_t row2[] = {kMenuBlue, kWhite, kYellow, kYellow, kWhite, kMenuBlue};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(image.at(297 + i, 100), row2[i]) << 297 + i;
  const uint32_t row0[] = {kMenuBlue, kWhite, kWhite, kWhite, kWhite, kMenuBlue};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(image.at(297 + i, 98), row0[i]) << 297 + i;
  // Row 11 (line 109): an outline pixel, then one of both layers, where the fill wins.
  EXPECT_EQ(image.at(296, 109), kMenuBlue);
  EXPECT_EQ(image.at(297, 109), kWhite);
  EXPECT_EQ(image.at(298, 109), kYellow);
  EXPECT_EQ(image.at(300, 97), kMenuBlue);  // above the cursor
}

TEST(PictureTest, AtHighlightIsABoxXoredOverTheGlyphs) {
  LauncherScratch scratch;
  const LauncherRun run = scratch.run("at", 25, "snap:first.png down snap:second.png esc");
  ASSERT_EQ(run.exit_code, 1) << run.stderr_text;
  const Image first = picture(scratch, "first.png");
  const Image second = picture(scratch, "second.png");
  ASSERT_EQ(first.width, 640);
  ASSERT_EQ(first.height, 480);
  // Slot 1's box from (48, 64) to (424, 80): white paper, the title's glyph pixels black.
  const int box = area(48, 64, 424, 80);
  const int white = count(first, 48, 64, 424, 80, kWhite);
  EXPECT_GT(white, box * 9 / 10);
  EXPECT_EQ(white + count(first, 48, 64, 424, 80, kBlack), box);
  EXPECT_EQ(first.at(425, 70), kBlack);
  EXPECT_EQ(first.at(424, 80), kWhite);  // the top line of the divider row below
  // One key later slot 1's box is inverted back, pixel for pixel, and slot 2's is lit.
  for (int y = 64; y <= 80; ++y) {
    for (int x = 48; x <= 424; ++x) {
      ASSERT_EQ(second.at(x, y), first.at(x, y) == kWhite ? kBlack : kWhite) << x << "," << y;
    }
  }
  EXPECT_EQ(count(second, 400, 96, 423, 111, kWhite), area(400, 96, 423, 111));
  EXPECT_EQ(count(first, 0, 400, 639, 479, kBlack), area(0, 400, 639, 479));  // below the text
  // The day, 6 May, in block digits: boxes from (504, 208), 16 pixels a cell; the 6's second row
  // is on, off, off.
  EXPECT_EQ(count(first, 505, 225, 519, 239, kYellow), area(505, 225, 519, 239));
  EXPECT_EQ(count(first, 521, 225, 551, 239, kBlack), area(521, 225, 551, 239));
  EXPECT_EQ(count(first, 505, 209, 551, 223, kYellow), area(505, 209, 551, 223));
}

TEST(PictureTest, AtTextModeAfterTheTearDownInItsOwnColours) {
  LauncherScratch scratch;
  const LauncherRun run =
      scratch.run("at", 25, "f2", {{"KOYOMI_SCREEN", scratch.dir().file("end.png")}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const Image image = picture(scratch, "end.png");
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  // The frame's top-left corner at columns 2-3 of row 2 in the text mode's magenta: its arms
  // meet at pixel (15, 23).
  EXPECT_EQ(image.at(15, 23), 0xAA00AAu);
  EXPECT_EQ(image.at(23, 24), 0xAA00AAu);
  EXPECT_EQ(image.at(16, 31), 0xAA00AAu);
  EXPECT_EQ(image.at(14, 22), kBlack);
  EXPECT_EQ(count(image, 0, 0, 639, 15, kBlack), area(0, 0, 639, 15));
}

TEST(PictureTest, AnotherFontInTheSameFormatIsTheOneShown) {
  LauncherScratch scratch;
  // A font of one glyph: T, a solid block.
  scratch.dir().write("tiny.hex", "0054:" + std::string(32, 'F') + "\n");
  const LauncherRun run = scratch.run("pc98", 25, "snap:tiny.png esc",
                                      {{"KOYOMI_FONT", scratch.dir().file("tiny.hex")}});
  ASSERT_EQ(run.exit_code, 1) << run.stderr_text;
  const Image image = picture(scratch, "tiny.png");
  ASSERT_EQ(scratch.run("pc98", 25, "snap:default.png esc").exit_code, 1);
  const Image by_default = picture(scratch, "default.png");
  // The heading "Test menu" at column 4 of row 3, in yellow: the T solid, the e (which the font
  // lacks) as the default font draws it.
  EXPECT_EQ(count(image, 24, 32, 31, 47, kYellow), area(24, 32, 31, 47));
  EXPECT_LT(count(by_default, 24, 32, 31, 47, kYellow), area(24, 32, 31, 47));
  EXPECT_GT(count(image, 32, 32, 39, 47, kYellow), 0);
  for (int y = 32; y < 48; ++y) {
    for (int x = 32; x < 40; ++x) EXPECT_EQ(image.at(x, y), by_default.at(x, y)) << x << "," << y;
  }
}

// The rows of a glyph in BDF text, for a glyph that fills its 16-line cell (BBX w 16 0 -2), in
// the top bits of 16: the font file's own bitmap, read without the launcher's reader.
std::vector<uint16_t> bdf_rows(const std::string& bdf, int encoding) {
  const size_t at = bdf.find("\nENCODING " + std::to_string(encoding) + "\n");
  const size_t bitmap = bdf.find("BITMAP\n", at);
  if (at == std::string::npos || bitmap == std::string::npos) return {};
  std::vector<uint16_t> rows;
  size_t line = bitmap + 7;
  for (int r = 0; r < 16; ++r) {
    const size_t end = bdf.find('\n', line);
    const std::string hex = bdf.substr(line, end - line);
    const auto value = static_cast<uint16_t>(std::stoul(hex, nullptr, 16));
    rows.push_back(hex.size() == 2 ? static_cast<uint16_t>(value << 8) : value);
    line = end + 1;
  }
  return rows;
}

// The cell's pixels that are not the menu's blue, as rows in the top bits of 16.
std::vector<uint16_t> lit_rows(const Image& image, int x, int y, int width) {
  std::vector<uint16_t> rows;
  for (int r = 0; r < 16; ++r) {
    uint16_t bits = 0;
    for (int c = 0; c < width; ++c) {
      if (image.at(x + c, y + r) != kMenuBlue) bits |= static_cast<uint16_t>(0x8000 >> c);
    }
    rows.push_back(bits);
  }
  return rows;
}

// A pair of the period's 16-dot fonts, as Debian ships them (PCF, gzip'd) and as BDF, draws the
// menu: the heading's T and the calendar's 月 are the fonts' own bitmaps.
TEST(PictureTest, ABdfOrPcfFontPairDrawsTheMenuWithItsOwnBitmaps) {
  const std::string fonts = "/usr/share/fonts/X11/misc/";
  const std::string kanji = fonts + "shnmk16.pcf.gz", half = fonts + "shnm8x16r.pcf.gz";
  if (!testing_support::file_exists(kanji) ||
      std::system("command -v pcf2bdf >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "needs xfonts-shinonome and pcf2bdf";
  }
  LauncherScratch scratch;
  for (const auto& [pcf, bdf] : {std::pair{kanji, "k16.bdf"}, std::pair{half, "r16.bdf"}}) {
    const std::string convert = "zcat " + pcf + " | pcf2bdf > " + scratch.dir().file(bdf);
    ASSERT_EQ(std::system(convert.c_str()), 0);
  }
  const std::string kanji_bdf = scratch.dir().read("k16.bdf");
  const std::string half_bdf = scratch.dir().read("r16.bdf");
  const std::string pairs[] = {kanji + ":" + half,
                               scratch.dir().file("k16.bdf") + ":" + scratch.dir().file("r16.bdf")};
  for (const std::string& pair : pairs) {
    SCOPED_TRACE(pair);
    const LauncherRun run = scratch.run("pc98", 25, "snap:fonts.png esc", {{"KOYOMI_FONT", pair}});
    ASSERT_EQ(run.exit_code, 1) << run.stderr_text;
    const Image image = picture(scratch, "fonts.png");
    EXPECT_EQ(lit_rows(image, 24, 32, 8), bdf_rows(half_bdf, 'T'));      // column 4, row 3
    EXPECT_EQ(lit_rows(image, 448, 80, 16), bdf_rows(kanji_bdf, 0x376E));  // 月, JIS 376E
  }
}

// A font that is missing or no regular file is refused at once with one line, whether a snap
// or the dump at the end asks for pictures; no picture is started.
TEST(PictureTest, WithoutAReadableFontNothingRunsAndOneLineNamesThePackage) {
  LauncherScratch scratch;
  const std::string fifo = scratch.dir().file("font.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A file far past any font's size, sparse, so that the test writes nothing.
  const std::string huge = scratch.dir().file("huge.hex");
  scratch.dir().write("huge.hex", "");
  std::filesystem::resize_file(huge, std::uintmax_t{65} << 20);
  struct FontCase {
    std::string path;
    std::string why;
  };
  const FontCase fonts[] = {
      {scratch.dir().file("missing.hex"), "No such file or directory"},
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {scratch.dir().path(), "Is a directory"},
      {huge, "larger than 67108864 bytes"},
  };
  for (const FontCase& font : fonts) {
    for (const auto& [script, screen] :
         {std::pair{"snap:menu.png esc", "screen.txt"}, std::pair{"esc", "end.png"}}) {
      SCOPED_TRACE(font.path + " " + script);
      const auto started = std::chrono::steady_clock::now();
      const LauncherRun run =
          scratch.run("pc98", 25, script,
                      {{"KOYOMI_FONT", font.path}, {"KOYOMI_SCREEN", scratch.dir().file(screen)}});
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
      EXPECT_EQ(run.exit_code, 2);
      EXPECT_EQ(run.stderr_text, "koyomi: cannot read the font " + font.path + ": " + font.why +
                                     " (install the Debian package unifont or set KOYOMI_FONT)\n");
      EXPECT_FALSE(run.ini_exists);
      EXPECT_FALSE(scratch.dir().exists("menu.png"));
      EXPECT_FALSE(scratch.dir().exists("end.png"));
    }
  }
}

}  // namespace
}  // namespace launcher_e2e
