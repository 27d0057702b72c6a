/*
 * Checks the large day number in both of its forms: character cells on a Pc98 machine and pixel
 * boxes on an At machine. Each form is tested twice, once against a few values written out by hand
 * and once for days 1 to 31 against the shared digit pictures. Every day gets a new machine, so
 * nothing drawn for one day can hide a fault in the next.
 */
#include "calendar/day_digits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar_machine.h"
#include "support/digit_pictures.h"

namespace {

using calendar_testing::CalendarMachine;
using calendar_testing::civil;

using testing_support::digit_pictures;

// Text columns 57 to 76 of rows 14 to 18: '#' a block character cell, '.' a full-width blank,
// ' ' an untouched column.
std::vector<std::string> expected_panel(int day) {
  std::vector<std::string> rows(5, std::string(20, ' '));
  auto put = [&](int digit, int origin) {
    for (int i = 0; i < 5; ++i) {
      for (int j = 0; j < 3; ++j) {
        char c = digit_pictures[digit][i][j];
        // A picture cell is two text columns wide, and the row's index 0 is column 57: with origin
        // 64, picture column 2 fills indexes 11 and 12, which are columns 68 and 69.
        rows[i][origin - 57 + 2 * j] = rows[i][origin - 57 + 2 * j + 1] = c;
      }
    }
  };
  if (day < 10) {
    // A lone digit takes columns 64 to 69. Two digits take 60 to 65 and 68 to 73, which leaves 66
    // and 67 untouched between them.
    put(day, 64);
  } else {
    put(day / 10, 60);
    put(day % 10, 68);
  }
  return rows;
}

std::vector<std::string> shown_panel(const platform::DisplayView& view) {
  std::vector<std::string> rows;
  for (int row = 14; row <= 18; ++row) {
    std::string text;
    for (int column = 57; column <= 76; ++column) {
      uint16_t code = view.at(column - 1, row - 1).code;
      // Both halves of a full-width character are expected to carry its whole code, so each gives
      // a mark of its own. The question mark matches no expected row, so a stray character fails
      // the comparison.
      text += code == 0xEB9F ? '#' : code == 0x8140 ? '.' : code == 0x20 ? ' ' : '?';
    }
    rows.push_back(text);
  }
  return rows;
}

TEST(DayDigitsText, PlacesOneOrTwoDigits) {
  struct Case {
    int day;
    std::vector<std::string> rows;
  };
  // Drawn by hand rather than built from digit_pictures, so these rows also catch a mistake in the
  // pictures that the test of every day would share.
  const Case cases[] = {
      {1,
       {"       ....##       ", "       ....##       ", "       ....##       ",
        "       ....##       ", "       ....##       "}},
      {10,
       {"   ....##  ######   ", "   ....##  ##..##   ", "   ....##  ##..##   ",
        "   ....##  ##..##   ", "   ....##  ######   "}},
      {7,
       {"       ######       ", "       ##..##       ", "       ....##       ",
        "       ....##       ", "       ....##       "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    CalendarMachine machine(platform::Family::Pc98, civil(1991, 5, 6));
    day_digits_draw(c.day);
    EXPECT_EQ(shown_panel(machine.view()), c.rows);
  }
}

TEST(DayDigitsText, EveryDayInYellow) {
  for (int day = 1; day <= 31; ++day) {
    SCOPED_TRACE(day);
    CalendarMachine machine(platform::Family::Pc98, civil(1991, 5, 6));
    day_digits_draw(day);
    platform::DisplayView view = machine.view();
    // Stops here on a wrong shape, as the colour check below takes its cells from what is shown.
    // That check covers the digits' blank cells as well as their blocks.
    ASSERT_EQ(shown_panel(view), expected_panel(day));
    for (int row = 14; row <= 18; ++row) {
      for (int column = 57; column <= 76; ++column) {
        if (view.at(column - 1, row - 1).code != 0x20) {
          EXPECT_EQ(view.at(column - 1, row - 1).fg, 6) << column << "," << row;
        }
      }
    }
  }
}

TEST(DayDigitsBoxes, PixelPositions) {
  struct Probe {
    int x, y, colour;
    bool boxed;  // a box sets ink and paper alike; elsewhere only the paper shows
    const char* what;
  };
  // Day 10: the 1 at x 472-520, the 0 at x 536-584, y 208-288.
  const Probe probes[] = {
      {504, 250, 6, true, "the later on-box covers the shared line"},
      {503, 250, 0, true, "off-box of the 1"},
      {472, 208, 0, true, "top-left corner of the 1's off-box"},
      {520, 208, 6, true, "right edge of the 1"},
      {521, 208, 0, false, "gap between the digits"},
      {535, 288, 0, false, "gap on the bottom line"},
      {536, 288, 6, true, "bottom-left corner of the 0"},
      {584, 288, 6, true, "bottom-right corner of the 0"},
      {585, 288, 0, false, "right of the digits"},
      {560, 250, 0, true, "hole of the 0"},
      {510, 207, 0, false, "above the digits"},
      {510, 289, 0, false, "below the digits"},
  };
  CalendarMachine machine(platform::Family::At, civil(1991, 5, 10));
  day_digits_draw(10);
  const platform::GraphicsPlane& plane = machine.plane();
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(plane.paper(p.x, p.y), p.colour);
    // Outside the boxes the ink is left unchecked, since only the paper is seen there.
    if (p.boxed) {
      EXPECT_EQ(plane.ink(p.x, p.y), p.colour);
    }
  }
}

// Every day by the middle pixel of each cell: a lone digit's cells start at x 504, a day of two
// has its tens at x 472 and its units at x 536; the rows at y 208, 224 ... 272, each cell 16
// pixels a side. Between and around the digits nothing is drawn.
TEST(DayDigitsBoxes, EveryDayByTheMiddleOfEachCell) {
  for (int day = 1; day <= 31; ++day) {
    SCOPED_TRACE(day);
    CalendarMachine machine(platform::Family::At, civil(1991, 5, 6));
    day_digits_draw(day);
    const platform::GraphicsPlane& plane = machine.plane();
    auto expect_digit = [&](int digit, int left) {
      for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 3; ++j) {
          // Eight pixels in from the corner keeps clear of the lines that neighbouring boxes
          // share, so the order of drawing does not matter. For a lone digit's last column, x is
          // 504 + 16 * 2 + 8 = 544.
          const int x = left + 16 * j + 8, y = 208 + 16 * i + 8;
          EXPECT_EQ(plane.paper(x, y), digit_pictures[digit][i][j] == '#' ? 6 : 0) << x << "," << y;
        }
      }
    };
    if (day < 10) {
      // A lone digit spans 504 to 552, centred on x 528 like the pair that spans 472 to 584.
      expect_digit(day, 504);
    } else {
      expect_digit(day / 10, 472);
      expect_digit(day % 10, 536);
      EXPECT_EQ(plane.paper(528, 250), 0) << "between the digits";
    }
    // One pixel outside the pair on either side, at heights just above, within and just below the
    // digits. A lone digit is narrower, so the same points must stay empty for it too.
    for (int y : {207, 250, 289}) {
      EXPECT_EQ(plane.paper(471, y), 0);
      EXPECT_EQ(plane.paper(585, y), 0);
    }
  }
}

}  // namespace
