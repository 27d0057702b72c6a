// The window desk's terminal screen as the window draws it: the cursor, where the programs leave
// it shown, and the full reset that gives the next program after the menu a fresh screen.
#include "host/window_desk/pty_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs_side.h"

namespace host::window_desk {
namespace {

// The cells of row 0 that show reversed, by column.
std::vector<int> reversed_columns(const PtyScreen& screen) {
  const platform::DisplayView view = screen.view();
  std::vector<int> columns;
  for (int column = 0; column < PtyScreen::kColumns; ++column) {
    if (view.at(column, 0).reverse) columns.push_back(column);
  }
  return columns;
}

TEST(PtyScreenTest, TheCursorShowsAsItsCellReversedWhileTheProgramsLeaveItShown) {
  struct Case {
    const char* name;
    std::string output;
    std::vector<int> reversed;
  };
  const Case cases[] = {
      {"at the start", "", {0}},
      {"after a prompt", "C:\\>", {4}},
      {"on a reversed cell, shown plain", "ab\033[7mc\033[0m\033[D", {}},
      {"on the right half of a wide character, both halves", "\xe6\x97\xa5\033[D", {0, 1}},
      {"hidden", "ab\033[?25l", {}},
      {"shown again", "ab\033[?25l\033[?25h", {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyScreen screen;
    ASSERT_EQ(screen.problem(), "");
    screen.take_output(c.output);
    EXPECT_EQ(reversed_columns(screen), c.reversed);
  }
}

// What the window desk sends before each launcher run, after whatever a program left.
TEST(PtyScreenTest, AFullResetLeavesABlankScreenWithTheCursorShownAtTheTopLeft) {
  PtyScreen screen;
  ASSERT_EQ(screen.problem(), "");
  // A program that left the alternate screen up, the cursor hidden and red ink, after a line.
  screen.take_output("OLD LINE\r\n\033[?1049h\033[?25l\033[31mFULL SCREEN\033c");
  const platform::DisplayView view = screen.view();
  for (const platform::DisplayCell& cell : view.cells) {
    ASSERT_EQ(cell.code, 0x20);
  }
  EXPECT_EQ(reversed_columns(screen), std::vector<int>{0});
  screen.take_output("NEW");
  EXPECT_EQ(screen.view().at(0, 0).code, 'N');
  EXPECT_EQ(screen.view().at(0, 0).fg, 7);  // the ink as at start, not the program's red
}

// The text the desk leaves where it started when the job ends away from the menu.
TEST(PtyScreenTest, ItsTextIsEachRowToTheLastThatIsNotBlankWithoutTrailingBlanks) {
  struct Case {
    const char* name;
    std::string output;
    std::string text;
  };
  const Case cases[] = {
      {"blank", "", ""},
      {"blank but for colours and a moved cursor", "\033[31m\033[5;10H", ""},
      {"lines, a blank one between", "one  \r\n\r\n  three\r\n\r\n", "one\n\n  three\n"},
      {"a wide character once", "\xe6\x97\xa5\xe6\x9c\xac ok", "\xe6\x97\xa5\xe6\x9c\xac ok\n"},
      {"a line longer than the screen, as it wraps", std::string(85, 'x'),
       std::string(80, 'x') + "\n" + std::string(5, 'x') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyScreen screen;
    ASSERT_EQ(screen.problem(), "");
    screen.take_output(c.output);
    EXPECT_EQ(screen.text(), c.text);
  }
}

// A click on row 2, column 4 reaches a program as the mouse mode it set asks, and no program
// that set none.
TEST(PtyScreenTest, AClickReachesAProgramThatAskedForTheMouseInItsForm) {
  struct Case {
    const char* name;
    std::string mode;
    std::string sent;
  };
  const Case cases[] = {
      {"no mouse asked for", "", ""},
      {"buttons, the old form", "\033[?1000h", "\033[M %#\033[M#%#"},
      {"buttons, the SGR form", "\033[?1000h\033[?1006h", "\033[<0;5;3M\033[<0;5;3m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyScreen screen;
    ASSERT_EQ(screen.problem(), "");
    ASSERT_TRUE(make_raw(screen.slave()));
    screen.take_output(c.mode);
    screen.move_pointer(2, 4);
    screen.press_button(1, true);
    screen.press_button(1, false);
    screen.type_character('|', false);  // the end of what the click sent
    EXPECT_EQ(read_through(screen.slave(), "|"), c.sent + "|");
  }
}

}  // namespace
}  // namespace host::window_desk
