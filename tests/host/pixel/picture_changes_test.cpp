/*
 * Checks that PictureChanges reports just enough of the screen to repaint. Each step alters the
 * video memory or the mouse, asks for the areas changed since the previous view, paints them over
 * the kept picture and compares that with a fresh render of everything. The steps share one
 * fixture and build on each other, so their order matters.
 */
#include "host/pixel/picture_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "host/pixel/pixel_testing.h"
#include "platform/console/pc98_console.h"
#include "platform/devices/pc98_video.h"

namespace host::pixel {
namespace {

using platform::RasterOp;

// A PC-98 screen changed step by step: each step's areas are what changed, and painting only
// them over the last picture gives the picture of the whole screen.
class PictureChangesTest : public testing::Test {
 public:  // the steps' changes reach the screen
  PictureChangesTest()
      : font_(
            BitmapFont::parse(testing_fonts::hex_line(U'A', testing_fonts::solid_rows(0x4200), 8) +
                              testing_fonts::hex_line(U' ', {}, 8))),
        renderer_(font_) {
    video_.graphics_shown = true;
    // The solid pattern leaves no transparent pixel in the cursor's 16 x 16 square, so a stale or
    // missing part of it shows up.
    for (int i = 0; i < 16; ++i) mouse_.pattern[i] = 0xFFFF;
  }

  void write(std::string_view bytes) {
    for (char c : bytes) console_.write(static_cast<uint8_t>(c));
  }

  std::vector<Area> step() {
    const platform::DisplayView view = platform::view_of(video_, mouse_);
    const std::vector<Area> areas = changes_.since_last(view);
    // The first step has no picture to paint over, so a full render gives it its size and
    // contents.
    if (picture_.width == 0) renderer_.render(view, picture_);
    for (const Area& area : areas) renderer_.render(view, picture_, area);
    const Image whole = renderer_.render(view);
    EXPECT_EQ(picture_.pixels, whole.pixels) << "the changed areas missed a change";
    return areas;
  }

  // Order matters here: renderer_ is built from font_, and console_ from video_.
  BitmapFont font_;
  Renderer renderer_;
  platform::Pc98Video video_{25};
  platform::Pc98Console console_{video_};
  platform::MouseCursorView mouse_;
  PictureChanges changes_;
  Image picture_;
};

TEST_F(PictureChangesTest, OnlyTheCellsTilesAndCursorThatChangedAreRedrawn) {
  const Area whole{0, 0, 640, 400};
  struct Step {
    const char* what;
    // Takes the fixture by its base type; a test body, being in a derived class, could not reach
    // protected members that way.
    std::function<void(PictureChangesTest&)> change;
    std::vector<Area> areas;
  };
  // Areas are left, top, right, bottom, the last two exclusive. Row 4, column 6 starts at x 40, y
  // 48, and two cells end at 56, 64. Cells apart in one row share one area, from x 8 to 80. A
  // moved cursor gives its old square and its new one, which is not clipped at 640. Palette and
  // user character changes redraw everything, even though no cell shows 0xEB9F.
  const Step steps[] = {
      {"the first view", [](auto&) {}, {whole}},
      {"nothing", [](auto&) {}, {}},
      {"two cells of row 4", [](auto& t) { t.write("\x1b[4;6HAA"); }, {{40, 48, 56, 64}}},
      {"cells apart in one row, and another row",
       [](auto& t) { t.write("\x1b[2;2HA\x1b[2;10HA\x1b[3;1HA"); },
       {{8, 16, 80, 32}, {0, 32, 8, 48}}},
      {"a box over two tiles",
       [](auto& t) { t.video_.graphics.fill_box(100, 20, 109, 21, 4, RasterOp::Replace, 0x0F); },
       {{96, 16, 112, 32}}},
      {"the cursor shown",
       [](auto& t) {
         t.mouse_.visible = true;
         t.mouse_.x = 300;
         t.mouse_.y = 200;
       },
       {{300, 200, 316, 216}}},
      {"the cursor moved",
       [](auto& t) {
         t.mouse_.x = 630;
         t.mouse_.y = 10;
       },
       {{300, 200, 316, 216}, {630, 10, 646, 26}}},
      {"a palette entry", [](auto& t) { t.video_.palette.set_pc98(0, 0x226); }, {whole}},
      {"a user-defined character",
       [](auto& t) { t.video_.user_characters[0xEB9F][0] = 0xFF; },
       {whole}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(*this);
    EXPECT_EQ(step(), s.areas);
  }
}

}  // namespace
}  // namespace host::pixel
