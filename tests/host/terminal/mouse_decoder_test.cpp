/*
 * Checks the two steps from a terminal's mouse bytes to a pointer event. The parsers turn SGR or
 * X10 text into a MouseReport with 1-based cells, and a MouseTracker turns reports into pixel
 * positions and a button mask. The tracker keeps its buttons between calls, so the order of
 * reports matters in the button tests.
 */
#include "host/terminal/mouse_decoder.h"

#include <gtest/gtest.h>

namespace host::terminal {
namespace {

TEST(SgrMouse, ParsesPressMotionAndRelease) {
  EXPECT_EQ(parse_sgr_mouse("0;1;1", 'M'), (MouseReport{0, 1, 1, false}));
  EXPECT_EQ(parse_sgr_mouse("32;40;12", 'M'), (MouseReport{32, 40, 12, false}));
  EXPECT_EQ(parse_sgr_mouse("2;80;25", 'm'), (MouseReport{2, 80, 25, true}));
  EXPECT_EQ(parse_sgr_mouse("64;3;3", 'M'), (MouseReport{64, 3, 3, false}));
}

// Besides missing, extra and non-numeric fields, a column or row of 0 is refused, as cells count
// from 1.
TEST(SgrMouse, RejectsMalformedReports) {
  for (const char* bad :
       {"", "0", "0;1", "0;1;", "0;;1", "0;1;1;1", "0;0;1", "0;1;0", "x;1;1", "-1;1;1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parse_sgr_mouse(bad, 'M').has_value());
  }
  EXPECT_FALSE(parse_sgr_mouse("0;1;1", 'X').has_value());
}

TEST(X10Mouse, ReleaseIsButtonThree) {
  // Each byte is offset by 32: "5" (53) is column 21, "%" (37) is row 5, and "#" (35) is button 3.
  EXPECT_EQ(parse_x10_mouse(" 5%"), (MouseReport{0, 21, 5, false}));
  EXPECT_EQ(parse_x10_mouse("#5%"), (MouseReport{3, 21, 5, true}));
}

struct PointerCase {
  const char* what;
  MouseReport report;
  int x, y;
};

// Column 7 gives 6 * 8 + 4 = 52 and row 5 gives 4 * 16 + 8 = 72. Clamping happens on cells, so
// column 120 becomes 80 and lands on 636, a centre, not on 639.
TEST(MouseTracker, PointsAtTheCentreOfTheEmulatedCell) {
  const MouseArea area{};  // PC-98: 80 x 25 cells of 8 x 16 on 640 x 400
  const PointerCase cases[] = {
      {"top left", {0, 1, 1, false}, 4, 8},
      {"column 7 of slot 1's row", {0, 7, 5, false}, 52, 72},
      {"bottom right", {0, 80, 25, false}, 636, 392},
      {"beyond the screen is clamped to its edge", {0, 120, 40, false}, 636, 392},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.what);
    MouseTracker tracker;
    auto event = tracker.apply(c.report, area);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->kind, platform::InputEvent::Kind::Mouse);
    EXPECT_EQ(event->x, c.x);
    EXPECT_EQ(event->y, c.y);
  }
}

TEST(MouseTracker, RowsLeftOutAtTheTopShiftTheMapping) {
  MouseArea area;
  area.first_row = 1;  // the terminal's first row shows emulated row 2
  MouseTracker tracker;
  auto event = tracker.apply({0, 7, 4, false}, area);
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->y, 16 * 4 + 8);
}

TEST(MouseTracker, PlaneHeightBoundsThePointer) {
  MouseArea area;
  area.rows = 30;  // more text rows than the 400 lines of the plane
  MouseTracker tracker;
  // Row 30 would be centred on 29 * 16 + 8 = 472, so the last line, 399, is used.
  EXPECT_EQ(tracker.apply({0, 1, 30, false}, area)->y, 399);
}

TEST(MouseTracker, TracksButtonsFromPressThroughDragToRelease) {
  const MouseArea area{};
  MouseTracker tracker;
  struct Step {
    MouseReport report;
    // A mask: 1 is left and 2 is right, so 3 means both are held.
    int buttons;
  };
  const Step steps[] = {
      {{0, 2, 2, false}, 1},   // left press
      {{32, 5, 9, false}, 1},  // drag with the left button
      {{2, 5, 9, false}, 3},   // right press as well
      {{0, 5, 9, true}, 2},    // left released
      {{2, 5, 9, true}, 0},    // right released
      {{2, 5, 9, false}, 2},   // right press
      {{3, 5, 9, true}, 0},    // X10-style release of all
  };
  // One tracker runs through the steps, so each expected mask depends on those before it.
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    auto event = tracker.apply(steps[i].report, area);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->buttons, steps[i].buttons);
  }
}

TEST(MouseTracker, WheelAndMiddleButtonChangeNothing) {
  const MouseArea area{};
  MouseTracker tracker;
  // Left is held first, so the final check can show that the ignored reports did not clear it.
  tracker.apply({0, 2, 2, false}, area);
  EXPECT_FALSE(tracker.apply({64, 2, 2, false}, area).has_value());
  EXPECT_FALSE(tracker.apply({65, 2, 2, false}, area).has_value());
  EXPECT_FALSE(tracker.apply({1, 2, 2, false}, area).has_value());
  EXPECT_FALSE(tracker.apply({1, 2, 2, true}, area).has_value());
  EXPECT_EQ(tracker.buttons(), 1);
}

}  // namespace
}  // namespace host::terminal
