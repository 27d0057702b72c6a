// Keys and the mouse in a real terminal: key names as tmux sends them, the raw bytes of each
// terminal family's function and cursor keys, SGR mouse reports, and keys that must not act as
// signals or as a cancel.
#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>

#include "terminal_tmux.h"

namespace terminal_e2e {
namespace {

struct KeyCase {
  const char* what;
  std::string bytes;  // sent raw
  int rows;           // emulated text rows: 30 gives 12 slots
  int chosen;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.what;
}

class TerminalFamilyKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TerminalFamilyKeys, ChooseTheirSlot) {
  SKIP_WITHOUT_TMUX();
  const KeyCase& c = GetParam();
  TmuxPane pane(sized(80, c.rows, {{"KOYOMI_ROWS", std::to_string(c.rows)}}));
  ASSERT_TRUE(pane.wait_for_menu());
  pane.bytes(c.bytes);
  EXPECT_EQ(pane.wait_exit(), 0) << c.what;
  EXPECT_EQ(pane.dir().read("menuwork.bat"), batch_for(c.chosen)) << c.what;
}

const KeyCase family_keys[] = {
    {"xterm, VTE, tmux: F3 as SS3", "\x1bOR", 25, 3},
    {"xterm: F7", "\x1b[18~", 25, 7},
    {"rxvt, PuTTY: F1 as CSI 11~", "\x1b[11~", 25, 1},
    {"rxvt, PuTTY: F4 as CSI 14~", "\x1b[14~", 25, 4},
    {"Linux console: F2", "\x1b[[B", 25, 2},
    {"Linux console: F5", "\x1b[[E", 25, 5},
    {"F10", "\x1b[21~", 25, 10},
    {"xterm, VTE: shift+F1", "\x1b[1;2P", 30, 11},
    {"older xterm: shift+F2", "\x1bO2Q", 30, 12},
    {"rxvt, Linux, PuTTY: F11 for shift+F1", "\x1b[23~", 30, 11},
    {"rxvt, Linux, PuTTY: F12 for shift+F2", "\x1b[24~", 30, 12},
    {"cursor keys, normal mode", "\x1b[B\x1b[B\r", 25, 3},
    {"cursor keys, application mode", "\x1bOA\x1bOA\x1bOM", 25, 9},
    {"letter search", "hH\r", 25, 8},
};
INSTANTIATE_TEST_SUITE_P(RawBytes, TerminalFamilyKeys, ::testing::ValuesIn(family_keys),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           std::string name;
                           for (char c : std::string(info.param.what)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

TEST(TerminalKeys, KeyNamesAsTmuxSendsThem) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane;
  ASSERT_TRUE(pane.wait_for_menu());
  pane.keys({"Up", "Up", "Down"});  // slot 10, 9, then 10 again
  pane.keys({"F6"});                // slot 6 has no title: the highlight moves, nothing is chosen
  pane.keys({"Down", "Enter"});
  EXPECT_EQ(pane.wait_exit(), 0);
  EXPECT_EQ(pane.dir().read("menuwork.bat"), batch_for(7));
}

TEST(TerminalKeys, CtrlCAndCtrlZAreKeysNotSignals) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane;
  ASSERT_TRUE(pane.wait_for_menu());
  pane.keys({"C-c", "C-z", "C-\\"});
  pane.keys({"Down"});  // the marker: read only after the three keys
  ASSERT_TRUE(pane.wait_for_highlight(2)) << "ended, stopped or moved by a control key";
  EXPECT_TRUE(pane.running());
  pane.keys({"F2"});
  EXPECT_EQ(pane.wait_exit(), 0);
  EXPECT_EQ(pane.dir().read("menuwork.bat"), batch_for(2));
}

TEST(TerminalKeys, EscapeThatStartsSomethingElseIsNoCancel) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane;
  ASSERT_TRUE(pane.wait_for_menu());
  for (const char* bytes : {"\x1bx", "\x1b[1;3P", "\x1b[5~", "\x1b[99z", "\x1b\x1b[A"}) {
    pane.bytes(bytes);
  }
  // The marker: a cancel by one of the ESC bytes before it would have ended the launcher with
  // the highlight on slot 1.
  pane.keys({"Down"});
  ASSERT_TRUE(pane.wait_for_highlight(2)) << "ended or moved by a sequence that starts with ESC";
  EXPECT_TRUE(pane.running());
  const auto sent = std::chrono::steady_clock::now();
  pane.keys({"Escape"});
  EXPECT_EQ(pane.wait_exit(), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 1000ms);
  EXPECT_EQ(pane.dir().read("menu_lt.ini"), "2\r\n");
}

// Two ESC bytes at once are two presses of ESC, as a quick double press sends them: a cancel.
TEST(TerminalKeys, EscEscTogetherCancels) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane;
  ASSERT_TRUE(pane.wait_for_menu());
  pane.keys({"Down"});
  pane.bytes("\x1b\x1b");
  EXPECT_EQ(pane.wait_exit(), 1);
  EXPECT_FALSE(pane.dir().exists("menuwork.bat"));
}

// Terminal row r, column c (1-based) is the emulated cell of the same place on an 80x25 pane.
std::string press(int column, int row, int code = 0) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" +
         std::to_string(row) + "M";
}
std::string release(int column, int row) {
  return "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + "m";
}

TEST(TerminalMouse, Pc98ClickOnASlotChoosesIt) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane;
  ASSERT_TRUE(pane.wait_for_menu());
  EXPECT_EQ(pane.format("#{mouse_button_flag}#{mouse_sgr_flag}"), "11");
  pane.bytes(press(20, 9) + release(20, 9));  // slot 3's row
  EXPECT_EQ(pane.wait_exit(), 0);
  EXPECT_EQ(pane.dir().read("menuwork.bat"), batch_for(3));
}

TEST(TerminalMouse, DragFromOutsideOntoASlotChoosesIt) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane;
  ASSERT_TRUE(pane.wait_for_menu());
  pane.bytes(press(70, 10));      // the right-hand panel: nothing
  pane.bytes(press(30, 11, 32));  // dragged onto slot 4 with the button down
  EXPECT_EQ(pane.wait_exit(), 0);
  EXPECT_EQ(pane.dir().read("menuwork.bat"), batch_for(4));
}

TEST(TerminalMouse, ClickInColumnOneLatchesUntilRelease) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane;
  ASSERT_TRUE(pane.wait_for_menu());
  pane.bytes(press(1, 9));
  pane.bytes(press(20, 9, 32));  // still held: not a click
  pane.keys({"Down"});           // the marker: slot 3 chosen by the drag would end the run
  ASSERT_TRUE(pane.wait_for_highlight(2));
  EXPECT_TRUE(pane.running());
  pane.bytes(release(20, 9) + press(20, 11) + release(20, 11));
  EXPECT_EQ(pane.wait_exit(), 0);
  EXPECT_EQ(pane.dir().read("menuwork.bat"), batch_for(4));
}

}  // namespace
}  // namespace terminal_e2e
