/*
 * Draws the menu frame, the slot list and the highlighted slot on machines of both families and
 * compares the screen cell by cell. The expected frame is built from small pictures: a string
 * names the kind of each row, a picture gives its pieces, and a table gives the character code of
 * a piece for each family. The drawing code reads the globals slot_count, slot_titles and
 * cfg_title, so a test sets what it needs before it draws. The highlight differs by family, a
 * coloured bar on the PC-98 and inverted pixels on the AT.
 */
#include "menu/frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "console/console.h"
#include "machine/screen_library/screen_library.h"
#include "menu/menu_data.h"
#include "support/test_machine.h"
#include "support/test_support.h"

namespace {

using testing_support::cell_at;
using testing_support::Family;
using testing_support::screen_text;
using testing_support::sjis;
using testing_support::TestMachine;

// The titles are global and outlive a test, so all are cleared first. The map is keyed by slot
// number, and a title must fit its entry because strcpy does not check.
void set_titles(std::map<int, std::string> titles) {
  std::memset(slot_titles, 0, sizeof slot_titles);
  for (const auto& [slot, title] : titles) std::strcpy(slot_titles[slot], title.c_str());
}

// A machine with the screen the program prepares: VGA mode 18 in AT mode.
struct MenuScreen {
  // The frame ends in row 2 * slots + 4: row 24 for 10 slots, which fits 25 rows, but row 28 for
  // 12, which needs the 30-row screen.
  MenuScreen(Family family, int slots) : machine(family, slots == 12 ? 30 : 25) {
    slot_count = static_cast<int16_t>(slots);
    // The machine member is already constructed here, so vga_open acts on it.
    if (family == Family::At) vga_open(18, 640, 480);
  }
  TestMachine machine;
};

struct PieceCodes {
  uint16_t pc98;
  uint16_t at;
};

// Each picture character is one two-column piece; a blank is two untouched cells.
const std::map<std::string, PieceCodes> piece_codes = {
    {"┏", {0x86B1, 0x84AC}}, {"━", {0x86A3, 0x84AA}}, {"┳", {0x86D5, 0x84B1}},
    {"┓", {0x86B5, 0x84AD}}, {"┃", {0x86A5, 0x84AB}}, {"┣", {0x86C5, 0x84B0}},
    {"┫", {0x86CD, 0x84B2}}, {"┠", {0x86C2, 0x84B5}}, {"─", {0x86A2, 0x849F}},
    {"┨", {0x86CA, 0x84B7}}, {"┗", {0x86B9, 0x84AF}}, {"┻", {0x86DD, 0x84B3}},
    {"┛", {0x86BD, 0x84AE}},
};

// Columns 2 to 79 of each kind of frame row.
const std::map<char, std::string> row_pictures = {
    {'T', "┏━━━━━━━━━━━━━━━━━━━━━━━━━┳━━━━━━━━━━━┓"},
    {'S', "┃                         ┃           ┃"},
    {'H', "┣━━━━━━━━━━━━━━━━━━━━━━━━━┫           ┃"},
    {'L', "┠─────────────────────────┨           ┃"},
    {'B', "┗━━━━━━━━━━━━━━━━━━━━━━━━━┻━━━━━━━━━━━┛"},
};

// Row kinds from row 2 down.
const char* const frame_rows_10 = "TSHSLSLSLSLSHSLSLSLSLSB";
// The 27 letters stand for rows 2 to 28. Slot lines are the S rows from row 5 on, and a heavy rule
// H follows slots 5 and 10.
const char* const frame_rows_12 = "TSHSLSLSLSLSHSLSLSLSLSHSLSB";

std::vector<std::string> picture_pieces(const std::string& picture) {
  std::vector<std::string> pieces;
  for (size_t i = 0; i < picture.size();) {
    // The pictures are UTF-8, where a line piece takes three bytes and a blank one. Any other
    // character would be cut wrongly.
    size_t length = picture[i] == ' ' ? 1 : 3;
    pieces.push_back(picture.substr(i, length));
    i += length;
  }
  return pieces;
}

void expect_frame_row(const platform::DisplayView& view, Family family, int row, char kind,
                      bool credit_row) {
  std::vector<std::string> pieces = picture_pieces(row_pictures.at(kind));
  // 39 pieces of two columns fill columns 2 to 79; a picture of another width would shift every
  // check after it.
  ASSERT_EQ(pieces.size(), 39u);
  for (size_t i = 0; i < pieces.size(); ++i) {
    int column = 2 + 2 * static_cast<int>(i);
    // The 22 columns of the credit hide the pieces of this row, and the caller checks them as
    // text.
    if (credit_row && column >= 56 && column <= 77) continue;
    SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
    const platform::DisplayCell& left = cell_at(view, column, row);
    // Both cells have to be looked at, since a blank is two single cells and not one wide
    // character.
    if (pieces[i] == " ") {
      EXPECT_EQ(left.code, 0x20);
      EXPECT_EQ(cell_at(view, column + 1, row).code, 0x20);
      continue;
    }
    const PieceCodes& codes = piece_codes.at(pieces[i]);
    EXPECT_EQ(left.code, family == Family::At ? codes.at : codes.pc98);
    EXPECT_EQ(left.part, platform::CellPart::Left);
    EXPECT_EQ(left.fg, 5);  // cyan
  }
}

class FrameTest : public testing::TestWithParam<std::tuple<Family, int>> {};

TEST_P(FrameTest, DrawsTheFrameAndCreditAndNothingElse) {
  auto [family, slots] = GetParam();
  MenuScreen screen(family, slots);
  draw_frame();
  platform::DisplayView view = screen.machine.view();
  std::string kinds = slots == 12 ? frame_rows_12 : frame_rows_10;
  int last_row = 2 * slots + 4;
  // The rows run from 2 to last_row, so there is one letter fewer than last_row: 23 for 10 slots.
  ASSERT_EQ(static_cast<int>(kinds.size()), last_row - 1);
  for (int row = 2; row <= last_row; ++row) {
    expect_frame_row(view, family, row, kinds[row - 2], row == last_row - 1);
  }
  EXPECT_EQ(screen_text(view, 56, last_row - 1, 22), credit_text);
  EXPECT_EQ(cell_at(view, 60, last_row - 1).fg, 5);
  for (int row = 1; row <= view.rows; ++row) EXPECT_EQ(cell_at(view, 80, row).code, 0x20) << row;
  // The rows directly above and below the frame must stay empty over the full width.
  for (int row : {1, last_row + 1}) {
    EXPECT_EQ(screen_text(view, 1, row, 80), std::string(80, ' ')) << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, FrameTest,
                         testing::Combine(testing::Values(Family::Pc98, Family::At),
                                          testing::Values(10, 12)));

TEST(Frame, CreditTextIs22SingleByteCharacters) {
  ASSERT_EQ(std::strlen(credit_text), 22u);
  // One byte per column is what makes 22 characters fill exactly columns 56 to 77.
  for (const char* p = credit_text; *p != '\0'; ++p) {
    EXPECT_TRUE(*p >= 0x20 && *p < 0x7F) << int(*p);
  }
}

class SlotListTest : public testing::TestWithParam<Family> {};

TEST_P(SlotListTest, HeadingAndSlotLinesFillTheLeftPanel) {
  MenuScreen screen(GetParam(), 12);
  // 47 characters is the full width of the title field, columns 7 to 53; one more would reach the
  // frame in column 54.
  const std::string title47(47, 'W');
  // Slots left out have empty titles, so their fields must show as 47 blanks.
  set_titles({{1, "Editor"}, {2, title47}, {4, sjis("文書を書く")}, {12, "Last"}});
  std::strcpy(cfg_title, sjis("Koyomi メニュー").c_str());
  draw_frame();
  draw_slot_list();
  platform::DisplayView view = screen.machine.view();

  // In Shift JIS a character takes as many bytes as columns, so the heading of 7 single and 4
  // double characters covers 15 columns, 4 to 18.
  EXPECT_EQ(screen_text(view, 4, 3, 15), sjis("Koyomi メニュー"));
  EXPECT_EQ(cell_at(view, 4, 3).fg, 6);
  EXPECT_EQ(cell_at(view, 19, 3).code, 0x20);  // the heading is not padded over the panel
  for (int slot = 1; slot <= 12; ++slot) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    int row = 2 * slot + 3;
    const platform::DisplayCell& number = cell_at(view, 4, row);
    // The numbers are consecutive double-byte characters, from 0x8740 for slot 1 to 0x874B for
    // slot 12.
    EXPECT_EQ(number.code, 0x873F + slot);
    EXPECT_EQ(number.fg, 7);
    EXPECT_EQ(cell_at(view, 6, row).code, 0x20);
    std::string title = slot_titles[slot];
    std::string field = title + std::string(47 - title.size(), ' ');
    EXPECT_EQ(screen_text(view, 7, row, 47), field);
    EXPECT_EQ(cell_at(view, 7, row).fg, 7);
    // The frame piece right after the field must survive even the title of 47 characters.
    EXPECT_EQ(cell_at(view, 54, row).code, GetParam() == Family::At ? 0x84AB : 0x86A5);
  }
}

TEST_P(SlotListTest, AHeadingWiderThanThePanelRunsOverTheFrame) {
  MenuScreen screen(GetParam(), 10);
  // 60 characters from column 4 end in column 63, past the frame piece in column 54. The heading
  // is not cut, and it wins because the list is drawn after the frame.
  const std::string heading = "H" + std::string(58, '-') + "E";
  std::strcpy(cfg_title, heading.c_str());
  draw_frame();
  draw_slot_list();
  EXPECT_EQ(screen_text(screen.machine.view(), 4, 3, 60), heading);
}

INSTANTIATE_TEST_SUITE_P(BothModes, SlotListTest, testing::Values(Family::Pc98, Family::At));

TEST(DrawSlot, Pc98HighlightIsAReverseYellowBarOverTheTitleField) {
  MenuScreen screen(Family::Pc98, 10);
  set_titles({{3, "Calendar"}});
  draw_slot_list();
  // Kept from before the highlight, so that switching it off can be compared with it cell by cell.
  platform::DisplayView plain = screen.machine.view();
  draw_slot(3, 1);
  platform::DisplayView on = screen.machine.view();
  EXPECT_EQ(screen_text(on, 7, 9, 47), "Calendar" + std::string(39, ' '));
  for (int column = 7; column <= 53; ++column) EXPECT_EQ(cell_at(on, column, 9).bg, 6) << column;
  // The slot number, the gap after it and the frame piece behind the field are not part of the
  // bar.
  for (int column : {4, 5, 6, 54}) EXPECT_NE(cell_at(on, column, 9).bg, 6) << column;
  EXPECT_NE(cell_at(on, 7, 7).bg, 6);

  draw_slot(3, 0);
  platform::DisplayView off = screen.machine.view();
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(cell_at(off, column, 9), cell_at(plain, column, 9)) << column;
  }
}

TEST(DrawSlot, AtModeInvertsTheBarWhateverTheFlag) {
  MenuScreen screen(Family::At, 10);
  set_titles({{3, "Calendar"}});
  draw_slot_list();
  // The reference follows the machine's own plane, so later reads through it see what draw_slot
  // has changed.
  const platform::GraphicsPlane& plane = *screen.machine.view().plane;
  auto paper = [&](int x, int y) { return plane.paper(x, y); };
  // The corners of the box and the pixels just outside it.
  const int inside[][2] = {{48, 128}, {424, 144}, {48, 144}, {424, 128}, {200, 136}};
  // Slot 3 is in row 9, whose 16 pixel lines start at y 128, and column 7 starts at x 48. Each
  // point here lies just past an edge of the box from (48,128) to (424,144), except the last,
  // which is in the slot number.
  const int outside[][2] = {{47, 128}, {425, 144}, {48, 127}, {424, 145}, {40, 136}};
  // The five inside points come first and the outside ones after them, hence the index 5 + i
  // below.
  std::vector<int> before;
  for (auto& p : inside) before.push_back(paper(p[0], p[1]));
  for (auto& p : outside) before.push_back(paper(p[0], p[1]));

  draw_slot(3, 1);
  platform::DisplayView on = screen.machine.view();
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(paper(inside[i][0], inside[i][1]), before[i] ^ 7) << i;
    EXPECT_EQ(paper(outside[i][0], outside[i][1]), before[5 + i]) << i;
  }
  EXPECT_EQ(cell_at(on, 7, 9).bg, 7);  // the title shows in colour 0 on colour 7
  EXPECT_EQ(cell_at(on, 7, 9).fg, 0);

  // The bar is inverted already, so the call with 0 brings the old pixels back and the call with 1
  // inverts them again.
  for (int on_flag : {0, 1}) {
    draw_slot(3, on_flag);
    bool inverted = on_flag == 1;
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(paper(inside[i][0], inside[i][1]), inverted ? before[i] ^ 7 : before[i]) << i;
    }
  }
}

}  // namespace
