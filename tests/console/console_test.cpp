/*
 * Checks the console output calls at two levels: the exact bytes they send and the cells that then
 * appear on an emulated screen. Most tests build their own machine, and those that compare bytes
 * first call console_bytes to drop earlier output, so only the call under test is measured. PC-98
 * and AT modes differ in their bytes, and the screen checks show where the result must still be
 * the same. The hand cursor is compared with a drawn picture and then read back from the emulated
 * mouse.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "console/hand_cursor.h"
#include "machine/screen_library/screen_library.h"
#include "support/test_machine.h"

namespace {

using testing_support::Family;
using testing_support::TestMachine;

struct AttrCase {
  uint8_t attribute;
  const char* pc98;  // bytes after ESC
  const char* at;
};

// The low three bits choose the colour, 0x20 is highlight and 0x40 emphasis. The modes number the
// colours differently: 2 is sent as 31 on the PC-98 but 32 on the AT. Highlight and emphasis are 7
// and 4 on the PC-98, while on the AT both become 1.
const AttrCase attr_cases[] = {
    {0x00, "[0;37m", "[0;37m"}, {0x01, "[0;34m", "[0;34m"}, {0x02, "[0;31m", "[0;32m"},
    {0x03, "[0;35m", "[0;36m"}, {0x04, "[0;32m", "[0;31m"}, {0x05, "[0;36m", "[0;35m"},
    {0x06, "[0;33m", "[0;33m"}, {0x07, "[0;37m", "[0;37m"}, {0x26, "[7;33m", "[1;33m"},
    {0x47, "[4;37m", "[1;37m"}, {0x60, "[7;37m", "[1;37m"},  // highlight wins over emphasis
    {0x1D, "[0;36m", "[0;35m"},                              // bits 3 and 4 ignored
    {0x98, "[0;37m", "[0;37m"},                              // bit 7 ignored
};

TEST(ConAttr, WritesOneSgrSequencePerMode) {
  for (Family family : {Family::Pc98, Family::At}) {
    TestMachine machine(family);
    machine.console_bytes();
    for (const AttrCase& c : attr_cases) {
      SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int(c.attribute)
                                      << (family == Family::At ? " AT" : " PC-98"));
      con_attr(c.attribute);
      EXPECT_EQ(machine.console_bytes(),
                "\x1b" + std::string(family == Family::At ? c.at : c.pc98));
    }
  }
}

TEST(ConAttr, ColourIndexShowsTheSameColourInBothModes) {
  for (Family family : {Family::Pc98, Family::At}) {
    TestMachine machine(family);
    if (family == Family::At) vga_open(18, 640, 480);
    // Starts at 1 because attribute 0 sends the same sequence as 7 and so does not show as colour
    // 0.
    for (int colour = 1; colour <= 7; ++colour) {
      SCOPED_TRACE(testing::Message() << "colour " << colour);
      con_locate(colour, 1);
      con_attr(static_cast<uint8_t>(colour));
      con_putc('A');
      EXPECT_EQ(testing_support::cell_at(machine.view(), colour, 1).fg, colour);
    }
  }
}

TEST(ConLocate, Pc98WritesRowThenColumn) {
  TestMachine machine(Family::Pc98);
  machine.console_bytes();
  con_locate(54, 3);
  EXPECT_EQ(machine.console_bytes(), "\x1b[3;54H");
  con_locate(1, 1);
  EXPECT_EQ(machine.console_bytes(), "\x1b[1;1H");
  // The minimum int is written as a subtraction because 2147483648 itself does not fit an int.
  // This is the longest sequence possible: 25 bytes, or 26 with a terminating zero.
  con_locate(-2147483647 - 1, 2147483647);  // any two numbers fit the scratch buffer
  EXPECT_EQ(machine.console_bytes(), "\x1b[2147483647;-2147483648H");
}

TEST(ConLocate, PlacesTheNextCharacterInBothModes) {
  for (Family family : {Family::Pc98, Family::At}) {
    SCOPED_TRACE(family == Family::At ? "AT" : "PC-98");
    TestMachine machine(family);
    con_locate(54, 3);
    con_putc('X');
    con_locate(1, 1);
    con_putc('Y');
    auto view = machine.view();
    EXPECT_EQ(testing_support::cell_at(view, 54, 3).code, 'X');
    EXPECT_EQ(testing_support::cell_at(view, 1, 1).code, 'Y');
  }
}

TEST(ConLocate, AtModeWritesNoEscapeSequence) {
  TestMachine machine(Family::At);
  machine.console_bytes();
  con_locate(54, 3);
  EXPECT_EQ(machine.console_bytes(), "");
}

TEST(ConRepeatAndSpaces, WriteCountTimesAndNothingForZero) {
  TestMachine machine(Family::Pc98);
  machine.console_bytes();
  con_repeat("\x86\xA3", 0);
  con_spaces(0);
  EXPECT_EQ(machine.console_bytes(), "");
  // The count is of whole strings, not bytes: three times "ab" makes six bytes.
  con_repeat("ab", 3);
  con_spaces(4);
  EXPECT_EQ(machine.console_bytes(), "ababab    ");
}

TEST(ConPuts, PassesShiftJisByteForByte) {
  TestMachine machine(Family::Pc98);
  const std::string text = testing_support::sjis("実行A中");
  con_locate(5, 2);
  // Called after con_locate so that its escape sequence is not part of the comparison.
  machine.console_bytes();
  con_puts(text.c_str());
  EXPECT_EQ(machine.console_bytes(), text);
  // Three two-byte characters and one single-byte letter take 7 bytes and also 7 columns.
  EXPECT_EQ(testing_support::screen_text(machine.view(), 5, 2, 7), text);
}

// The cursor as drawn: # outline, o fill, X both, . transparent.
const char* const hand_picture[16] = {
    "..####..........", "..#oo#..........", "..#oo#..........", "..#oo#..........",
    "..#oo##########.", "..#oo#oo#oo#oo#.", "..#oo#oo#oo#oo#.", ".#oooooooooooo#.",
    "#oooooooooooooo#", "#oooooooooooooo#", "#oooooooooooooo#", ".#Xoooooooooooo#",
    "..##oooooooooo##", "....#oooooooo#..", "....#oooooooo#..", "....########....",
};

TEST(HandCursor, PatternDrawsTheHand) {
  for (int row = 0; row < 16; ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    uint16_t outline = 0, fill = 0;
    for (int x = 0; x < 16; ++x) {
      char p = hand_picture[row][x];
      // The leftmost pixel is the highest bit: the top row's outline covers x = 2 to 5, which
      // gives 0x3C00. The pattern holds 16 outline words followed by 16 fill words.
      uint16_t bit = static_cast<uint16_t>(0x8000 >> x);
      if (p == '#' || p == 'X') outline |= bit;
      if (p == 'o' || p == 'X') fill |= bit;
    }
    EXPECT_EQ(hand_cursor_pattern[row], outline);
    EXPECT_EQ(hand_cursor_pattern[16 + row], fill);
  }
}

TEST(HandCursor, GivesTheMouseCursorItsShape) {
  TestMachine machine(Family::Pc98);
  mouse_open(7, 6);
  con_hand_cursor();
  mouse_show();
  platform::MouseCursorView cursor = machine.view().mouse;
  EXPECT_TRUE(cursor.visible);
  // The hot spot, x = 4 and y = 2, lies on a fill pixel of the raised finger. The two colours
  // checked below are the arguments of mouse_open, so setting the shape must leave them unchanged.
  EXPECT_EQ(cursor.hot_x, 4);
  EXPECT_EQ(cursor.hot_y, 2);
  EXPECT_EQ(cursor.colour1, 7);
  EXPECT_EQ(cursor.colour2, 6);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(cursor.pattern[i], hand_cursor_pattern[i]) << i;
  mouse_close();
}

}  // namespace
