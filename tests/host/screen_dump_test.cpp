#include "host/common/screen_dump.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/test_support.h"

namespace host {
namespace {

using platform::CellPart;
using platform::DisplayCell;
using platform::DisplayView;

// A blank 80 x 3 screen, white on black, that a test writes into.
class ScreenDumpTest : public testing::Test {
 protected:
  ScreenDumpTest() {
    view_.rows = 3;
    view_.cells.assign(view_.columns * view_.rows, DisplayCell{});
    view_.user_characters = &patterns_;
    std::array<uint8_t, 32> checkerboard{};
    for (size_t i = 0; i < checkerboard.size(); ++i) checkerboard[i] = (i / 2) % 2 ? 0x55 : 0xAA;
    patterns_[0xEB9F] = checkerboard;
  }

  DisplayCell& cell(int column, int row) { return view_.cells[row * view_.columns + column]; }
  void single(int column, int row, uint16_t code) { cell(column, row) = {.code = code}; }
  void two_column(int column, int row, uint16_t code) {
    cell(column, row) = {.code = code, .part = CellPart::Left};
    if (column + 1 < view_.columns) cell(column + 1, row) = {.code = code, .part = CellPart::Right};
  }
  void text(int column, int row, const std::string& ascii) {
    for (char c : ascii) single(column++, row, static_cast<uint8_t>(c));
  }

  std::map<uint16_t, std::array<uint8_t, 32>> patterns_;
  DisplayView view_;
};

std::string blanks(int n) {
  return std::string(n, ' ');
}

TEST_F(ScreenDumpTest, RowsShowEachCellInOneColumn) {
  two_column(0, 0, 0x86B1);  // ┏
  two_column(2, 0, 0x86A3);  // ━
  two_column(4, 0, 0x8740);  // ①
  two_column(7, 0, 0x889F);  // 亜
  single(9, 0, 0x5C);
  single(10, 0, 0x81);  // a lead byte without its trail
  two_column(11, 0, 0xEB9F);
  text(13, 0, "A");
  two_column(78, 0, 0x889F);
  EXPECT_EQ(screen_dump_row(view_, 0), "┏━━━①  亜¥\uFFFD▒▒A" + blanks(64) + "亜");

  two_column(0, 1, 0x86A5);  // ┃
  two_column(2, 1, 0x84AB);  // ┃
  text(4, 1, "Menu");
  two_column(76, 1, 0x86C2);  // ┠
  two_column(78, 1, 0x86CA);  // ┨
  EXPECT_EQ(screen_dump_row(view_, 1), "┃ ┃ Menu" + blanks(68) + "┠─┨ ");
}

TEST_F(ScreenDumpTest, ACharacterCutAtTheEdgeOrBrokenStillTakesOneColumn) {
  two_column(79, 0, 0x86A3);                               // clipped: no right half
  cell(3, 0) = {.code = 0x889F, .part = CellPart::Right};  // its left half overwritten
  EXPECT_EQ(screen_dump_row(view_, 0), blanks(79) + "━");
  two_column(79, 1, 0x889F);
  EXPECT_EQ(screen_dump_row(view_, 1), blanks(79) + "\uFFFD");
}

TEST_F(ScreenDumpTest, TheDumpHoldsTextThenForegroundThenBackground) {
  text(0, 0, "ab");
  cell(0, 0).fg = 6;
  cell(1, 0).fg = 0;
  cell(1, 0).bg = 6;  // reverse video
  cell(79, 2).fg = 15;
  cell(79, 2).bg = 10;
  const std::string white = std::string(80, '7');
  const std::string black = std::string(80, '0');
  const std::string expected = "ab" + blanks(78) + "\n" + blanks(80) + "\n" + blanks(80) + "\n" +
                               "fg\n" + "60" + std::string(78, '7') + "\n" + white + "\n" +
                               std::string(79, '7') + "F\n" + "bg\n" + "06" + std::string(78, '0') +
                               "\n" + black + "\n" + std::string(79, '0') + "A\n";
  EXPECT_EQ(screen_dump(view_), expected);
}

TEST_F(ScreenDumpTest, WritingReplacesTheFileOrFails) {
  testing_support::ScratchDir dir;
  dir.write("screen.txt", std::string(10000, 'x'));
  // A second name for the old file keeps its bytes: the dump is a new file put in its place,
  // never the old one cut and written again.
  ASSERT_EQ(::link(dir.file("screen.txt").c_str(), dir.file("old.txt").c_str()), 0);
  ASSERT_EQ(write_screen_dump(view_, dir.file("screen.txt")), std::nullopt);
  EXPECT_EQ(dir.read("screen.txt"), screen_dump(view_));
  EXPECT_EQ(dir.read("old.txt"), std::string(10000, 'x'));
  EXPECT_EQ(write_screen_dump(view_, dir.file("no/such/dir/screen.txt")),
            "No such file or directory");
  // What is no regular file is refused at once, a FIFO without a reader too.
  ASSERT_EQ(::mkfifo(dir.file("screen.fifo").c_str(), 0600), 0);
  EXPECT_EQ(write_screen_dump(view_, dir.file("screen.fifo")), "not a regular file");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"old.txt", "screen.fifo", "screen.txt"}));
}

}  // namespace
}  // namespace host
