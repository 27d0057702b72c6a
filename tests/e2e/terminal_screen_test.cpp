// The picture in a real terminal: what the pane shows, its colours, the running clock, the
// terminal sizes the menu fits in and those it does not, and resizes during a run.
#include <gtest/gtest.h>

#include "terminal_tmux.h"

namespace terminal_e2e {
namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string seconds_field(const std::vector<std::string>& rows) {
  // Row 20 holds the clock; its seconds are the last two full-width digits.
  if (rows.size() < 20) return "";
  const std::string& row = rows[19];
  const size_t end = row.rfind("┃");
  return end == std::string::npos || end < 8 ? "" : row.substr(0, end);
}

TEST(TerminalScreen, Pc98MenuFillsAn80x25PaneAndTheClockRuns) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane(sized(80, 25, {{"COLORTERM", "truecolor"}}));
  ASSERT_TRUE(pane.wait_for_menu());
  const std::vector<std::string> rows = pane.rows();
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1].rfind(" ┏━━", 0), 0u) << rows[1];
  EXPECT_TRUE(contains(rows[2], "Test menu"));
  EXPECT_TRUE(contains(rows[4], "1  Alpha")) << rows[4];
  EXPECT_TRUE(contains(rows[3], "1991 年  5 月"));
  EXPECT_TRUE(contains(rows[19], "１０"));
  EXPECT_EQ(rows[23].rfind(" ┗━━", 0), 0u);
  EXPECT_EQ(rows[24], "");
  // Each emulated cell in one terminal column: the frame's right edge ends in column 79.
  for (int row = 2; row < 23; ++row) EXPECT_TRUE(rows[row].ends_with("┃")) << row << rows[row];

  // PC-98 mode: the dark blue of palette entry 0 behind the text, the highlight reversed yellow.
  const std::vector<std::string> coloured = pane.rows(true);
  std::string all;
  for (const std::string& row : coloured) all += row;
  EXPECT_TRUE(contains(all, "48;2;34;34;102"));
  EXPECT_TRUE(contains(coloured[4], "48;2;255;255;0")) << coloured[4];

  const std::string first = seconds_field(rows);
  EXPECT_TRUE(pane.wait_for([&](const auto& now) { return seconds_field(now) != first; }, 3000ms))
      << "the clock does not run";
  pane.keys({"Escape"});
  EXPECT_EQ(pane.wait_exit(), 1);
}

TEST(TerminalScreen, EightyByTwentyFourShowsTheWholeMenuAndKeepsItAfterAChoice) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane(sized(80, 24));
  ASSERT_TRUE(pane.wait_for_menu());
  std::vector<std::string> rows = pane.rows();
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows[23].rfind(" ┗━━", 0), 0u) << rows[23];
  EXPECT_TRUE(contains(rows[22], "10 Juliet"));
  pane.keys({"Down", "Enter"});
  EXPECT_EQ(pane.wait_exit(), 0);
  EXPECT_EQ(pane.dir().read("menuwork.bat"), batch_for(2));
  // No alternate screen: the menu and the progress box stay, the frame scrolled up by the one
  // line the prompt needs.
  rows = pane.rows();
  EXPECT_TRUE(contains(rows[12], "実行ファイル作成中")) << rows[12];
  EXPECT_EQ(rows[22].rfind(" ┗━━", 0), 0u) << rows[22];
  EXPECT_EQ(pane.format("#{cursor_y} #{cursor_x}"), "23 0");
}

TEST(TerminalScreen, ThirtyRowsShowTwelveSlots) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane(sized(80, 30, {{"KOYOMI_ROWS", "30"}}));
  ASSERT_TRUE(pane.wait_for_menu());
  const std::vector<std::string> rows = pane.rows();
  EXPECT_TRUE(contains(rows[26], "12 Lima")) << rows[26];
  EXPECT_EQ(rows[27].rfind(" ┗━━", 0), 0u);
  pane.keys({"S-F2"});
  EXPECT_EQ(pane.wait_exit(), 0);
  EXPECT_EQ(pane.dir().read("menuwork.bat"), batch_for(12));
}

TEST(TerminalScreen, TooSmallShowsWhatItNeedsAndRedrawsWhenLargeEnough) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane(sized(60, 20));
  // The notice says the size needed and the way out in whatever width there is.
  ASSERT_TRUE(pane.wait_for_text("Koyomi needs 80x23 (now 60x20); ESC cancels"));
  EXPECT_EQ(pane.rows()[1], "");
  pane.resize(40, 20);
  ASSERT_TRUE(pane.wait_for_text("Needs 80x23; ESC cancels"));
  pane.keys({"Down"});  // not taken while the menu cannot be seen
  pane.resize(80, 25);
  // The whole menu, and no word of the notice left beside it.
  EXPECT_TRUE(pane.wait_for([](const std::vector<std::string>& rows) {
    bool menu = false, notice = false;
    for (const std::string& row : rows) {
      menu = menu || contains(row, "┗━━");
      notice = notice || contains(row, "Koyomi needs");
    }
    return menu && !notice;
  })) << "the notice stays on the menu";
  pane.resize(80, 22);
  ASSERT_TRUE(
      pane.wait_for_text("Koyomi needs a terminal of 80x23 (this one is 80x22); ESC cancels"));
  pane.keys({"Escape"});  // still a cancel
  EXPECT_EQ(pane.wait_exit(), 1);
  EXPECT_EQ(pane.dir().read("menu_lt.ini"), "1\r\n");
}

TEST(TerminalScreen, ResizeDuringARunRedrawsWithoutCorruptingIt) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane(sized(80, 25));
  ASSERT_TRUE(pane.wait_for_menu());
  const std::vector<std::string> before = pane.rows();
  pane.keys({"Down"});
  for (auto [columns, rows] : {std::pair{120, 40}, {81, 26}, {80, 25}}) {
    pane.resize(columns, rows);
    const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
    ASSERT_TRUE(pane.wait_for([&](const auto&) {
      return pane.format("#{pane_width}x#{pane_height}") == size;
    })) << "the pane never became "
        << size;
  }
  ASSERT_TRUE(pane.wait_for([&](const auto& now) {
    return now.size() == 25 && now[1] == before[1] && now[23] == before[23] &&
           contains(now[6], "2  Bravo");
  }));
  pane.keys({"Down", "Enter"});
  EXPECT_EQ(pane.wait_exit(), 0);
  EXPECT_EQ(pane.dir().read("menuwork.bat"), batch_for(3));
}

// A pane larger than the screen shows it at the top left with nothing beside or below it, and
// the same again after a shrink and a grow (the colours beyond it are checked by the pixel tests
// in real X terminals: tmux does not report the background of blank cells).
TEST(TerminalScreen, APaneLargerThanTheScreenStaysCleanThroughResizes) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane(sized(100, 30, {{"COLORTERM", "truecolor"}}));
  ASSERT_TRUE(pane.wait_for_menu());
  const std::vector<std::string> before = pane.rows();
  ASSERT_EQ(before.size(), 30u);
  for (int row = 24; row < 30; ++row) EXPECT_EQ(before[row], "") << row;
  EXPECT_TRUE(before[1].ends_with("┓")) << "something beside the frame: " << before[1];
  pane.resize(80, 25);
  ASSERT_TRUE(pane.wait_for([](const auto& now) { return now.size() == 25; }));
  pane.resize(100, 30);
  EXPECT_TRUE(pane.wait_for([&](const auto& now) { return now == before; }))
      << "the picture after a shrink and a grow differs";
  pane.keys({"Escape"});
  EXPECT_EQ(pane.wait_exit(), 1);
}

TEST(TerminalScreen, NoColorStillTellsTheHighlightApart) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane(sized(80, 25, {{"NO_COLOR", "1"}}));
  ASSERT_TRUE(pane.wait_for_menu());
  const std::vector<std::string> coloured = pane.rows(true);
  std::string all;
  for (const std::string& row : coloured) all += row;
  EXPECT_FALSE(contains(all, "38;")) << "a colour was set";
  EXPECT_FALSE(contains(all, "48;"));
  EXPECT_TRUE(contains(coloured[4], "\x1b[7m") || contains(coloured[4], ";7m")) << coloured[4];
  EXPECT_FALSE(contains(coloured[6], "7m")) << coloured[6];
  pane.keys({"Escape"});
  EXPECT_EQ(pane.wait_exit(), 1);
}

TEST(TerminalScreen, AsciiSettingDrawsTheFrameInAscii) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane(sized(80, 25, {{"KOYOMI_AMBIGUOUS", "ascii"}}));
  ASSERT_TRUE(pane.wait_for_text("Alpha"));
  const std::vector<std::string> rows = pane.rows();
  EXPECT_EQ(rows[1].rfind(" +---", 0), 0u) << rows[1];
  EXPECT_EQ(rows[4].rfind(" | 1  Alpha", 0), 0u) << rows[4];
  EXPECT_TRUE(rows[4].ends_with("|"));
  pane.keys({"Escape"});
  EXPECT_EQ(pane.wait_exit(), 1);
}

TEST(TerminalScreen, AtModeShowsItsPaletteAndTurnsNoMouseOn) {
  SKIP_WITHOUT_TMUX();
  TmuxPane pane(sized(80, 25, {{"KOYOMI_MACHINE", "at"}, {"COLORTERM", "truecolor"}}));
  ASSERT_TRUE(pane.wait_for_menu());
  EXPECT_EQ(pane.format("#{mouse_standard_flag}#{mouse_button_flag}#{mouse_sgr_flag}"), "000");
  const std::vector<std::string> coloured = pane.rows(true);
  EXPECT_TRUE(contains(coloured[4], "48;2;255;255;255")) << "the XOR highlight bar";
  EXPECT_TRUE(contains(coloured[3], "38;2;170;170;170")) << "the month heading, bold: dim white";
  pane.keys({"Escape"});
  EXPECT_EQ(pane.wait_exit(), 1);
}

}  // namespace
}  // namespace terminal_e2e
