/*
 * Checks which rows of an emulated screen are shown on a terminal of a given size, and what is
 * said when they do not fit. The rows needed run from the first to the last row that holds
 * something, so blank rows at the edges can be dropped, the bottom one first. The last test turns
 * a layout that failed into a notice for several widths.
 */
#include "host/terminal/layout.h"

#include <gtest/gtest.h>

#include "host/terminal/test_view.h"

namespace host::terminal {
namespace {

using testing::blank_view;
using testing::menu_view;
using testing::put_text;

TEST(Layout, PlacesTheScreenOrSaysWhatItNeeds) {
  struct Case {
    const char* what;
    int screen_rows;
    TerminalSize size;
    // In order: whether it fits, the first screen row shown, the rows shown, then the columns and
    // rows needed. The need is filled in even when nothing fits.
    Layout layout;
  };
  const Case cases[] = {
      {"80x25 shows all 25 rows", 25, {80, 25}, {true, 0, 25, 80, 23}},
      {"a larger terminal shows the screen's rows", 25, {132, 40}, {true, 0, 25, 80, 23}},
      {"80x24 leaves out the blank row 25", 25, {80, 24}, {true, 0, 24, 80, 23}},
      {"80x23 leaves out the blank row 1 as well", 25, {80, 23}, {true, 1, 23, 80, 23}},
      {"80x22 is too small for the frame", 25, {80, 22}, {false, 0, 0, 80, 23}},
      {"79 columns are too few", 25, {79, 25}, {false, 0, 0, 80, 23}},
      {"a 30-row screen on 80x25 keeps the menu's rows", 30, {80, 25}, {true, 0, 25, 80, 23}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(choose_layout(menu_view(c.screen_rows), c.size), c.layout);
  }
}

TEST(Layout, TwelveSlotMenuNeedsItsFrameRows) {
  platform::DisplayView view = menu_view(30);
  // The menu starts at row index 1, so content at index 27 makes 27 rows needed.
  put_text(view, 2, 27, "bottom edge of a 12-slot frame");  // row 28
  EXPECT_EQ(choose_layout(view, {80, 25}), (Layout{false, 0, 0, 80, 27}));
  EXPECT_EQ(choose_layout(view, {80, 27}), (Layout{true, 1, 27, 80, 27}));
  EXPECT_EQ(choose_layout(view, {80, 30}), (Layout{true, 0, 30, 80, 27}));
}

TEST(Layout, WhatCountsAsHoldingSomething) {
  platform::DisplayView view = blank_view();
  EXPECT_FALSE(row_holds_something(view, 3));
  view.cells[3 * 80 + 10].code = 0x8140;  // a full-width blank shows nothing
  EXPECT_FALSE(row_holds_something(view, 3));
  view.cells[3 * 80 + 11].bg = 7;  // a reversed blank does
  EXPECT_TRUE(row_holds_something(view, 3));
  view.cells[4 * 80 + 0].underline = true;
  EXPECT_TRUE(row_holds_something(view, 4));
  put_text(view, 0, 0, "ERR cfg read");
  // Rows 0, 3 and 4 now hold something, so the need is 5 rows, counting the blank ones between.
  EXPECT_EQ(choose_layout(view, {80, 5}), (Layout{true, 0, 5, 80, 5}));
}

TEST(Layout, ABlankScreenFitsAnywhereWide) {
  EXPECT_EQ(choose_layout(blank_view(), {80, 1}), (Layout{true, 0, 1, 80, 1}));
}

TEST(Layout, NoticeFitsAnyWidthWithTheSizeNeededAndTheWayOut) {
  const Layout layout = choose_layout(menu_view(), {60, 20});
  const std::pair<TerminalSize, std::string> cases[] = {
      {{100, 20}, "Koyomi needs a terminal of 80x23 (this one is 100x20); ESC cancels"},
      {{60, 20}, "Koyomi needs 80x23 (now 60x20); ESC cancels"},
      {{40, 20}, "Needs 80x23; ESC cancels"},
      {{20, 5}, "80x23; ESC quits"},
      {{9, 5}, "80x23 ESC"},
      {{4, 5}, "80x2\r\n3 ES\r\nC"},
  };
  for (const auto& [size, text] : cases) {
    SCOPED_TRACE(size.columns);
    const std::string notice = size_notice(layout, size);
    EXPECT_EQ(notice, text);
    // Each pass measures one line; adding 2 skips the "\r\n" and, after the last line, ends the
    // loop.
    for (size_t start = 0, end; start <= notice.size(); start = end + 2) {
      end = std::min(notice.find("\r\n", start), notice.size());
      EXPECT_LE(static_cast<int>(end - start), size.columns);
    }
  }
}

}  // namespace
}  // namespace host::terminal
