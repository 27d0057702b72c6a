/*
 * Checks the arithmetic between the emulated picture and the window, in both directions: the
 * window size for a scale and shape, the emulated pixel under the pointer, the placing of the
 * picture in a window of any size, and the scale of the first window. Each test is a table of
 * cases passed to one function.
 */
#include "host/window/window_options.h"

#include <gtest/gtest.h>

namespace host::window {
namespace {

// With 4:3 the width sets the height: 640 x 400 at scale 3 is 1920 wide, and three quarters of
// that is 1440, not 1200.
TEST(WindowOptionsTest, WindowSizeByScaleAndShape) {
  struct Case {
    Size picture;
    WindowOptions options;
    Size window;
  };
  const Case cases[] = {
      {{640, 400}, {2, false}, {1280, 800}}, {{640, 400}, {1, true}, {640, 480}},
      {{640, 400}, {3, true}, {1920, 1440}}, {{640, 480}, {2, true}, {1280, 960}},  // already 4:3
      {{640, 496}, {1, false}, {640, 496}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.options.scale << c.options.four_by_three);
    EXPECT_EQ(window_size(c.picture, c.options), c.window);
  }
}

TEST(WindowOptionsTest, ThePointerFindsItsEmulatedPixel) {
  struct Case {
    Point in_window;
    Size window;
    Point expected;
  };
  const Case cases[] = {
      {{0, 0}, {1280, 800}, {0, 0}},
      {{1, 1}, {1280, 800}, {0, 0}},  // one emulated pixel is 2 x 2
      {{2, 3}, {1280, 800}, {1, 1}},
      {{1279, 799}, {1280, 800}, {639, 399}},
      {{1300, -5}, {1280, 800}, {639, 0}},   // outside, while a button holds the pointer
      {{100, 479}, {640, 480}, {100, 399}},  // 4:3: 480 lines show 400
      {{100, 6}, {640, 480}, {100, 5}},
      {{100, 5}, {640, 480}, {100, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in_window.x << "," << c.in_window.y);
    EXPECT_EQ(picture_point(c.in_window, c.window, {640, 400}), c.expected);
  }
}

TEST(WindowOptionsTest, ThePictureTakesTheLargestWholeScaleThatFitsCentred) {
  struct Case {
    Size window;
    bool four_by_three;
    // The scale, the picture's top left corner in the window, and its size there.
    Layout layout;
  };
  const Case cases[] = {
      {{1280, 800}, false, {2, {0, 0}, {1280, 800}}},
      {{960, 600}, false, {1, {160, 100}, {640, 400}}},     // 1.5 times: 1, centred
      {{1920, 1080}, false, {2, {320, 140}, {1280, 800}}},  // the height decides
      {{2048, 1536}, false, {3, {64, 168}, {1920, 1200}}},
      {{600, 300}, false, {1, {-20, -50}, {640, 400}}},  // smaller: its middle
      {{1920, 1440}, true, {3, {0, 0}, {1920, 1440}}},
      {{1920, 1200}, true, {2, {320, 120}, {1280, 960}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width << " x " << c.window.height);
    // For 1920 x 1080 the width allows 3 but the height only 2, so 1280 x 800 is drawn at (1920 -
    // 1280) / 2 = 320 and (1080 - 800) / 2 = 140. The same halving goes negative in a window that
    // is too small.
    EXPECT_EQ(fit(c.window, {640, 400}, c.four_by_three), c.layout);
  }
}

TEST(WindowOptionsTest, TheFirstWindowFitsTheScreenAtMostAtTheScaleAsked) {
  struct Case {
    Size screen;
    WindowOptions options;
    int scale;
  };
  const Case cases[] = {
      {{1920, 1200}, {2, false}, 2}, {{1920, 1200}, {3, false}, 3},
      {{1920, 1150}, {3, false}, 2},  // AT 4:3 or 3 x 400 taller than the screen
      {{1920, 1200}, {3, true}, 2},  {{1920, 1200}, {8, false}, 3},
      {{800, 600}, {2, false}, 1},   {{320, 200}, {4, false}, 1},  // never less than 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.height << " " << c.options.scale);
    // Scale 3 in 4:3 needs 1440 lines, more than 1200, so it drops to 2; a request for 8 stops at
    // 1920 / 640 = 3.
    EXPECT_EQ(first_scale(c.screen, {640, 400}, c.options), c.scale);
  }
}

}  // namespace
}  // namespace host::window
