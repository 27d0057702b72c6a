/*
 * Checks the text of the progress box and how it lands on a drawn menu. The byte test builds the
 * five expected lines by hand; the parameterised test draws frame, slot list and box in that
 * order, then reads the box back from the screen for both machine families. The last test looks at
 * AT pixels, where the box has to replace a highlight already on the plane before its own colour
 * is applied.
 */
#include "menu/progress_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "machine/screen_library/screen_library.h"
#include "menu/frame.h"
#include "menu/menu_data.h"
#include "support/test_machine.h"
#include "support/test_support.h"

namespace {

using testing_support::cell_at;
using testing_support::Family;
using testing_support::screen_text;
using testing_support::sjis;
using testing_support::TestMachine;

std::string pieces(const char* piece, int count) {
  std::string run;
  for (int i = 0; i < count; ++i) run += piece;
  return run;
}

TEST(ProgressBox, LinesAreTheSameThirtyBytesInBothModes) {
  const std::string side = "\x86\xA5";
  // Each line is 30 bytes. The borders are 2 + 13 * 2 + 2; the text line is 2 + 3 + 21 + 2 + 2,
  // the message being nine two-byte characters and three dots.
  const std::string expected[5] = {
      "\x86\xB1" + pieces("\x86\xA3", 13) + "\x86\xB5",
      side + std::string(26, ' ') + side,
      side + "   " + sjis("実行ファイル作成中...") + "  " + side,
      side + std::string(26, ' ') + side,
      "\x86\xB9" + pieces("\x86\xA3", 13) + "\x86\xBD",
  };
  for (int line = 0; line < 5; ++line) EXPECT_EQ(progress_box_lines[line], expected[line]);
}

class ProgressBoxTest : public testing::TestWithParam<std::tuple<Family, int>> {};

TEST_P(ProgressBoxTest, StandsAtColumns25To54OfRows12To16) {
  auto [family, slots] = GetParam();
  TestMachine machine(family, slots == 12 ? 30 : 25);
  if (family == Family::At) vga_open(18, 640, 480);
  slot_count = static_cast<int16_t>(slots);
  std::memset(slot_titles, 0, sizeof slot_titles);
  draw_frame();
  draw_slot_list();
  // Takes the output of the frame and the list away, so that the bytes read after the box start
  // with its own colour sequence.
  machine.console_bytes();
  show_progress_box();
  platform::DisplayView view = machine.view();
  for (int line = 0; line < 5; ++line) {
    SCOPED_TRACE(testing::Message() << "line " << line + 1);
    EXPECT_EQ(screen_text(view, 25, 12 + line, 30), progress_box_lines[line]);
    EXPECT_EQ(cell_at(view, 24, 12 + line).code, 0x20);
  }
  std::string bytes = machine.console_bytes();
  EXPECT_EQ(bytes.substr(0, 2 + 5), family == Family::At ? "\x1b[1;33m" : "\x1b[7;33m");
}

INSTANTIATE_TEST_SUITE_P(BothModes, ProgressBoxTest,
                         testing::Combine(testing::Values(Family::Pc98, Family::At),
                                          testing::Values(10, 12)));

TEST(ProgressBox, AtModePaintsTheBoxOverAnOldHighlightThenXorsYellow) {
  TestMachine machine(Family::At);
  vga_open(18, 640, 480);
  slot_count = 10;
  std::memset(slot_titles, 0, sizeof slot_titles);
  draw_slot_list();
  draw_slot(5, 1);  // the bar crosses the box on row 13
  show_progress_box();
  const platform::GraphicsPlane& plane = *machine.view().plane;
  // Inside the box every blank cell's paper is 0 XOR 6, the old highlight gone; the extra pixel
  // column and row take colour 6 as well.
  for (auto [x, y] :
       {std::pair{192, 176}, {300, 200}, {300, 208}, {432, 200}, {300, 256}, {432, 256}}) {
    EXPECT_EQ(plane.paper(x, y), 6) << x << "," << y;
  }
  // Column 25 starts at x 8 * 24 = 192 and column 54 ends at 431, so 432 is the extra column and
  // 433 lies outside. Row 16 ends at y 255, which makes 257 the first line beyond the extra one.
  EXPECT_EQ(plane.paper(433, 200), 0);
  EXPECT_EQ(plane.paper(300, 257), 0);
  EXPECT_EQ(plane.paper(191, 180), 0);
  EXPECT_EQ(plane.paper(180, 208), 7);  // the bar outside the box stays inverted
  EXPECT_EQ(cell_at(machine.view(), 30, 13).bg, 6);
}

}  // namespace
