/*
 * These tests feed byte strings to a PC-98 console and check where text lands, which attribute it
 * carries and how the cursor moves. Bytes go through the console one at a time, and their effects
 * are read back from two places: the cursor and current attribute from the console, the cells and
 * mode flags from the video device behind it. The fixture gives each test a fresh 25-row pair of
 * the two. State carries over from one write to the next within a test, so the tables of cases
 * start from a reset or an absolute cursor move.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/console/pc98_console.h"
#include "platform/devices/pc98_video.h"

namespace platform {
namespace {

// Blink and secret are not parameters; a test that needs them sets them on the result.
TextAttr attr(uint8_t colour, bool reverse = false, bool underline = false) {
  TextAttr a;
  a.colour = colour;
  a.reverse = reverse;
  a.underline = underline;
  return a;
}

class Pc98ConsoleTest : public testing::Test {
 protected:
  void write(std::string_view bytes) {
    // A plain char may be signed, so the cast turns a lead byte such as \x87 back into 0x87
    // instead of a negative number.
    for (char c : bytes) console.write(static_cast<uint8_t>(c));
  }
  void expect_cursor(int column, int row) {
    EXPECT_EQ(console.cursor_column(), column);
    EXPECT_EQ(console.cursor_row(), row);
  }
  const TextCell& cell(int column, int row) { return video.text.at(column, row); }

  // Members are built in declaration order, so the video must stay above the console that is
  // constructed from it.
  Pc98Video video{25};
  Pc98Console console{video};
};

TEST_F(Pc98ConsoleTest, StartsHomeInWhite) {
  expect_cursor(0, 0);
  EXPECT_EQ(console.attribute(), TextAttr{});
  EXPECT_EQ(video.text.columns(), 80);
  EXPECT_EQ(video.text.rows(), 25);
}

TEST_F(Pc98ConsoleTest, CursorPositionIsRowThenColumnOneBasedAndClamped) {
  struct Case {
    const char* bytes;
    int column, row;
  };
  // A missing or zero parameter counts as 1, so [;7H is row 1, column 7, which reads back as
  // column 6, row 0. Numbers past the edge stop at the last cell: 99;999 gives 79, 24. The final
  // letter f acts as H does.
  const Case cases[] = {{"\x1b[3;54H", 53, 2},    {"\x1b[1;1H", 0, 0},    {"\x1b[H", 0, 0},
                        {"\x1b[0;0H", 0, 0},      {"\x1b[12H", 0, 11},    {"\x1b[;7H", 6, 0},
                        {"\x1b[99;999H", 79, 24}, {"\x1b[25;80f", 79, 24}};
  for (const Case& c : cases) {
    // Skipping the escape byte keeps the trace printable.
    SCOPED_TRACE(c.bytes + 1);
    // Parking the cursor at 9, 9 first means the cases that expect 0, 0 cannot pass just because
    // nothing moved.
    write("\x1b[10;10H");
    write(c.bytes);
    expect_cursor(c.column, c.row);
  }
}

TEST_F(Pc98ConsoleTest, RenditionSetsColourAndFlags) {
  struct Case {
    const char* bytes;
    TextAttr expected;
  };
  // Parameters 5 and 8 add flags and leave the colour at the white of the reset.
  TextAttr blink_secret = attr(7);
  blink_secret.blink = blink_secret.secret = true;
  // The sequence's colour digits and the stored colour order their bits differently: stored blue
  // is 1, red 2 and green 4, so 33 (red and green) becomes 6 and 36 (green and blue) becomes 5. A
  // cell has one colour only, so a background such as 44 is kept as colour 1 with reverse set.
  // Parameter 1 changes nothing here, and an empty m resets as 0 does.
  const Case cases[] = {
      {"\x1b[0;36m", attr(5)},
      {"\x1b[0;33m", attr(6)},
      {"\x1b[0;37m", attr(7)},
      {"\x1b[7;33m", attr(6, true)},
      {"\x1b[4;37m", attr(7, false, true)},
      {"\x1b[0;31m", attr(2)},
      {"\x1b[0;32m", attr(4)},
      {"\x1b[0;34m", attr(1)},
      {"\x1b[0;35m", attr(3)},
      {"\x1b[0;30m", attr(0)},
      {"\x1b[44m", attr(1, true)},
      {"\x1b[0;41m", attr(2, true)},
      {"\x1b[5;8m", blink_secret},
      {"\x1b[1;37m", attr(7)},
      {"\x1b[7;33m\x1b[m", attr(7)},
      {"\x1b[7;33m\x1b[0m", attr(7)},
      {"\x1b[4m\x1b[36m", attr(5, false, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes + 1);
    // Renditions add up across sequences, and cases such as [44m do not reset by themselves.
    write("\x1b[0m");
    write(c.bytes);
    EXPECT_EQ(console.attribute(), c.expected);
  }
}

TEST_F(Pc98ConsoleTest, CharactersLandAtTheCursorInTheCurrentAttribute) {
  // From column 3 the pair takes columns 3 and 4, the space 5, the A 6 and the single-byte kana 7,
  // which leaves the cursor at 8.
  write("\x1b[3;4H\x1b[0;37m\x87\x40 A\xb1");
  EXPECT_EQ(cell(3, 2), (TextCell{0x8740, CellPart::Left, attr(7)}));
  EXPECT_EQ(cell(4, 2), (TextCell{0x8740, CellPart::Right, attr(7)}));
  EXPECT_EQ(cell(5, 2).code, ' ');
  EXPECT_EQ(cell(6, 2), (TextCell{'A', CellPart::Single, attr(7)}));
  EXPECT_EQ(cell(7, 2).code, 0xB1);  // half-width kana: one column
  expect_cursor(8, 2);

  // 0xB1 is a kana when it stands alone, as above, but here it follows the lead byte 0x86 and must
  // be taken as the second half of 0x86B1.
  write("\x1b[2;2H\x1b[0;36m\x86\xb1\x86\xa3");
  EXPECT_EQ(cell(1, 1), (TextCell{0x86B1, CellPart::Left, attr(5)}));
  EXPECT_EQ(cell(3, 1), (TextCell{0x86A3, CellPart::Left, attr(5)}));
  EXPECT_EQ(cell(4, 1), (TextCell{0x86A3, CellPart::Right, attr(5)}));
  expect_cursor(5, 1);
}

TEST_F(Pc98ConsoleTest, CutPairBeforeAnEscapeShowsAloneAndKeepsTheSequence) {
  // 0x88 waits for a second byte and gets an escape instead. It must be written with the attribute
  // in force before the sequence (7), and the escape must still start the sequence, so that the A
  // comes out in colour 6 and not after a stray "[0;33m".
  write("\x1b[5;10H\x88\x1b[0;33mA");
  EXPECT_EQ(cell(9, 4), (TextCell{0x88, CellPart::Single, attr(7)}));
  EXPECT_EQ(cell(10, 4), (TextCell{'A', CellPart::Single, attr(6)}));
  expect_cursor(11, 4);
}

TEST_F(Pc98ConsoleTest, RightEdgeWrapsAndTwoColumnCharactersDoNotSplit) {
  // The wrap happens as soon as the last column is filled; it does not wait for the next
  // character.
  write("\x1b[1;80HX");
  EXPECT_EQ(cell(79, 0).code, 'X');
  expect_cursor(0, 1);
  // Only one column is left, so that column gets a blank and the whole pair moves to the start of
  // the next row.
  write("\x1b[3;80H\x86\xa3");
  EXPECT_EQ(cell(79, 2).code, ' ');
  EXPECT_EQ(cell(0, 3), (TextCell{0x86A3, CellPart::Left, attr(7)}));
  EXPECT_EQ(cell(1, 3).part, CellPart::Right);
  expect_cursor(2, 3);
  write("\x1b[5;79H\x86\xa3");  // fits exactly in the last two columns
  EXPECT_EQ(cell(78, 4).part, CellPart::Left);
  EXPECT_EQ(cell(79, 4).part, CellPart::Right);
  expect_cursor(0, 5);
}

TEST_F(Pc98ConsoleTest, BottomRowScrollsTheWholeScreen) {
  // Filling the last cell wraps past row 24, which scrolls at once: T leaves the top, S moves from
  // row 1 to row 0 and X from row 24 to row 23.
  write("\x1b[1;1HT\x1b[2;1HS\x1b[25;80HX");
  EXPECT_EQ(cell(0, 0).code, 'S');
  EXPECT_EQ(cell(79, 23).code, 'X');
  EXPECT_EQ(cell(79, 24).code, ' ');
  expect_cursor(0, 24);
  // A line feed on the bottom row scrolls by one and keeps the column, so X goes on to row 22 and
  // the cursor stays at column 4.
  write("\x1b[25;5H\n");
  EXPECT_EQ(cell(79, 22).code, 'X');
  expect_cursor(4, 24);
}

TEST_F(Pc98ConsoleTest, ControlCodesMoveTheCursor) {
  struct Case {
    const char* bytes;
    int column, row;
  };
  // A line feed moves down without touching the column, and a backspace stops at column 0. A tab
  // goes to the next multiple of 8: column 3 to 8, column 8 to 16, and column 75 to 80, which is
  // past the edge and so becomes column 0 of the next row. The codes 0x07, 0x01 and 0x7f leave the
  // cursor where it is.
  const Case cases[] = {
      {"\x1b[3;10H\r", 0, 2}, {"\x1b[3;10H\n", 9, 3}, {"\x1b[3;10H\r\n", 0, 3},
      {"\x1b[3;10H\b", 8, 2}, {"\x1b[3;1H\b", 0, 2},  {"\x1b[3;4H\t", 8, 2},
      {"\x1b[3;9H\t", 16, 2}, {"\x1b[3;76H\t", 0, 3}, {"\x1b[3;10H\x07\x01\x7f", 9, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes + 1);
    write(c.bytes);
    expect_cursor(c.column, c.row);
  }
  EXPECT_EQ(video.text.generation(), 1u);  // none of them wrote a cell
}

TEST_F(Pc98ConsoleTest, ClearScreenBlanksInWhiteAndHomes) {
  // A reverse yellow attribute is in force during the clear, so blanks made with the current
  // attribute would differ from the default cell expected below.
  write("\x1b[7;33m\x1b[4;4HAB\x86\xa3\x1b[2J");
  expect_cursor(0, 0);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      // An assertion stops at the first wrong cell, where an expectation could report all 2000.
      ASSERT_EQ(cell(column, row), TextCell{}) << column << "," << row;
    }
  }
  EXPECT_EQ(console.attribute(), attr(6, true));  // the attribute itself stays
}

TEST_F(Pc98ConsoleTest, EraseLineAndPartsOfTheScreen) {
  // The cursor ends on the C at column 2. K without a parameter erases from the cursor's own cell
  // to the end of the row, so B stays and the row below is untouched.
  write("\x1b[0;33m\x1b[2;1HABCDEF\x1b[3;1HGHIJ\x1b[2;3H\x1b[K");
  EXPECT_EQ(cell(1, 1).code, 'B');
  EXPECT_EQ(cell(2, 1), TextCell{});
  EXPECT_EQ(cell(5, 1), TextCell{});
  EXPECT_EQ(cell(0, 2).code, 'G');
  expect_cursor(2, 1);
  write("\x1b[3;2H\x1b[1K");
  EXPECT_EQ(cell(1, 2), TextCell{});
  EXPECT_EQ(cell(2, 2).code, 'I');
  // J without a parameter erases from the cursor to the end of the screen, which takes in the rest
  // of row 2 as well.
  write("\x1b[2;1H\x1b[J");
  EXPECT_EQ(cell(0, 1), TextCell{});
  EXPECT_EQ(cell(2, 2), TextCell{});
}

// The 25-line command turns a screen of 20 to 24 rows into one of 25; 25 or more stay.
TEST(Pc98Console, TheTwentyFiveLineCommandGivesTwentyFiveRows) {
  const std::pair<int, int> cases[] = {{20, 25}, {23, 25}, {24, 25}, {25, 25}, {30, 30}, {31, 31}};
  for (auto [rows, after] : cases) {
    SCOPED_TRACE(rows);
    Pc98Video video(rows);
    Pc98Console console(video);
    for (char c : std::string_view("\x1b[>1h\x1b[2J")) console.write(static_cast<uint8_t>(c));
    EXPECT_EQ(video.text.rows(), rows);  // only the line command changes the rows
    // On a screen still at 20 rows the move to row 25 would be clamped to row 19, so a cursor at
    // row 24 shows that the new rows can be used straight away.
    for (char c : std::string_view("\x1b[>3l\x1b[25;1Hx")) console.write(static_cast<uint8_t>(c));
    EXPECT_EQ(video.text.rows(), after);
    EXPECT_EQ(console.cursor_row(), 24);
    EXPECT_EQ(video.text.at(0, 24).code, 'x');
  }
}

TEST_F(Pc98ConsoleTest, ConsoleModesSwitchTheirFlags) {
  // With the > marker, h hides and l shows for modes 1 and 5, while for mode 3 it is l that
  // selects 25 lines. Each flag is driven both ways, so the checks do not lean on its starting
  // value.
  write("\x1b[>1h");
  EXPECT_FALSE(video.function_key_row_shown);
  write("\x1b[>1l");
  EXPECT_TRUE(video.function_key_row_shown);
  write("\x1b[>3h");
  EXPECT_FALSE(video.lines_25_mode);
  write("\x1b[>3l");
  EXPECT_TRUE(video.lines_25_mode);
  write("\x1b[>5h");
  EXPECT_FALSE(video.cursor_visible);
  // One sequence can carry several modes; the 5 after the semicolon must take effect too.
  write("\x1b[>1;5l");
  EXPECT_TRUE(video.cursor_visible);
  write("\x1b[1h\x1b[?1h");  // other markers leave the function-key row alone
  EXPECT_TRUE(video.function_key_row_shown);
}

TEST_F(Pc98ConsoleTest, UnknownSequencesChangeNothing) {
  write("\x1b[5;5H\x1b[0;33m");
  // The generation is taken after the setup; a sequence byte that leaked through as text would
  // write a cell and move it.
  const uint64_t generation = video.text.generation();
  // The literal is split before the 7 because a hex escape takes in every hex digit that follows,
  // and \x1b7 would be read as one number. The cursor-up sequence [2A is among those without
  // effect. The last sequence is cut off after 3;4, and the escape of the next write must start
  // afresh.
  write(
      "\x1b[6n\x1b[?25l\x1b[=18h\x1b[2A\x1b[s\x1b"
      "7\x1b[1 q\x1b[3;4");
  write("\x1b[>9h");
  expect_cursor(4, 4);
  EXPECT_EQ(console.attribute(), attr(6));
  EXPECT_EQ(video.text.generation(), generation);
}

}  // namespace
}  // namespace platform
