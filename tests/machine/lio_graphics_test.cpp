/*
 * Checks the graphics calls of the PC-98 by the video state they leave, the pixels they read back
 * and their trace. lio_start and lio_end are tested for the DOS heap they take and give back,
 * while the drawing tests call the other functions without them. Pixel colours depend on the
 * palette mode set by lio_gcolor1 and on whether the machine has sixteen colours.
 */
#include "machine/lio_graphics.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_state.h"
#include "support/test_machine.h"

namespace {

using platform::Family;
using testing_support::TestMachine;

TEST(Lio, StartReservesTheWorkAreaFromTheDosHeapUntilTheEnd) {
  TestMachine m(Family::Pc98);
  EXPECT_TRUE(lio_start());
  EXPECT_EQ(platform::dos_state(m.machine()).heap.used(),
            6160u + 16);  // 385 paragraphs and the header
  lio_end();
  EXPECT_EQ(platform::dos_state(m.machine()).heap.used(), 0u);
  EXPECT_EQ(m.trace(), (std::vector<std::string>{"lio_start() -> ok", "lio_end()"}));

  platform::MachineOptions small;
  // One byte less than the work area alone needs, so the start fails and must leave the heap
  // unused.
  small.heap_limit = 6159;
  TestMachine tight(small);
  EXPECT_FALSE(lio_start());
  EXPECT_EQ(platform::dos_state(tight.machine()).heap.used(), 0u);
  // Ending after a failed start is allowed.
  lio_end();
}

// The start-up's test for the 16-colour board: a pixel set in colour 8 reads back as 8 only
// when sixteen colours are on.
int sixteen_colour_test() {
  lio_ginit();
  lio_gcolor1(0, 0, 7, 2);
  lio_gpset(0, 0, 8);
  const int colour = lio_gpoint(0, 0);
  // The pixel is put back to 0, so the test leaves nothing on the screen.
  lio_gpset(0, 0, 0);
  return colour;
}

TEST(Lio, SixteenColoursOnlyWithTheBoard) {
  {
    TestMachine m(Family::Pc98);
    EXPECT_EQ(sixteen_colour_test(), 8);
    EXPECT_EQ(m.devices().pc98_video->palette_mode, 2);
    EXPECT_EQ(m.devices().pc98_video->graphics.paper(0, 0), 0);
    EXPECT_EQ(m.trace().at(3), "lio_gpoint(0,0) -> 8");
  }
  TestMachine m(Family::Pc98);
  m.devices().pc98_video->sixteen_colours = false;
  // Without the board the mode stays 0 and three bits are kept: 8 is binary 1000, which leaves 0.
  EXPECT_EQ(sixteen_colour_test(), 0);
  EXPECT_EQ(m.devices().pc98_video->palette_mode, 0);
}

TEST(Lio, ScreenAndColourCallsSetTheGraphicsState) {
  TestMachine m(Family::Pc98);
  platform::Pc98Video& video = *m.devices().pc98_video;
  lio_gscreen(3, 0, 0, 1);
  EXPECT_TRUE(video.graphics_shown);
  lio_gcolor1(0, 0, 5, 2);
  EXPECT_EQ(video.graphics_foreground, 5);
  lio_gcolor2(0, 0x226);
  // Each hex digit is doubled into a byte: 2, 2, 6 become 22, 22, 66.
  EXPECT_EQ(video.palette.rgb[0], 0x222266u);
  lio_gcolor2(15, 0xAAA);
  EXPECT_EQ(video.palette.rgb[15], 0xAAAAAAu);
  lio_ginit();
  EXPECT_EQ(video.palette_mode, 0);
  EXPECT_EQ(video.graphics_foreground, 7);
  lio_gscreen(3, 0, 0, 0);
  EXPECT_FALSE(video.graphics_shown);
  EXPECT_EQ(m.trace(), (std::vector<std::string>{"lio_gscreen(3,0,0,1)", "lio_gcolor1(0,0,5,2)",
                                                 "lio_gcolor2(0,0x226)", "lio_gcolor2(15,0xAAA)",
                                                 "lio_ginit()", "lio_gscreen(3,0,0,0)"}));
}

TEST(Lio, EightColourModeKeepsThreeBits) {
  TestMachine m(Family::Pc98);
  lio_gcolor1(0, 0, 7, 0);
  lio_gpset(639, 399, 13);
  // 13 is binary 1101, and its low three bits are 5.
  EXPECT_EQ(lio_gpoint(639, 399), 5);
  // Column 640 is just past the last one, 639, and reads as -1.
  EXPECT_EQ(lio_gpoint(640, 0), -1);
}

}  // namespace
