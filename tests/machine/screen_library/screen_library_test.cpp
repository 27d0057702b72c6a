/*
 * Checks the screen library on both families: machine detection, text rows, AT text and cursor,
 * VGA mode and boxes, the PC-98 mouse, and AT keys. The calls act on the current TestMachine, and
 * the tests read the result from its video or mouse state as well as from the trace. VGA drawing
 * goes through shared state: vga_open sets the mode, vga_pen chooses operation and colour, and
 * vga_box uses them until the next vga_pen. Keys and mouse moves come from scripted events, which
 * a polling call takes one at a time.
 */
#include "machine/screen_library/screen_library.h"

#include <gtest/gtest.h>

#include "machine/dos_services.h"
#include "machine/pc98_bios.h"
#include "support/test_machine.h"

namespace {

using platform::Family;
using testing_support::TestMachine;
using namespace testing_support;

TEST(ScreenLibrary, DetectsTheMachineFamily) {
  {
    TestMachine m(Family::Pc98);
    EXPECT_EQ(detect_machine(), machine_pc98);
    EXPECT_EQ(m.last_trace(), "detect_machine() -> 0x0020");
  }
  TestMachine m(Family::At);
  EXPECT_EQ(detect_machine(), machine_at_video);
  EXPECT_EQ(m.last_trace(), "detect_machine() -> 0x0010");
}

TEST(ScreenLibrary, TextRowsAreTheBiosDataBytePlusOne) {
  for (Family family : {Family::Pc98, Family::At}) {
    for (int rows : {20, 25, 28, 30, 31}) {
      SCOPED_TRACE(testing::Message() << (family == Family::Pc98 ? "pc98 " : "at ") << rows);
      TestMachine m(family, rows);
      // On a PC-98 the 25-line command makes a 20-line screen one of 25.
      const int after = family == Family::Pc98 && rows < 25 ? 25 : rows;
      // The command is for the PC-98 only; an AT keeps the rows it was made with, even 20.
      if (family == Family::Pc98) console_25_lines();
      EXPECT_EQ(text_rows(), after);
      EXPECT_EQ(m.last_trace(), "text_rows() -> " + std::to_string(after));
    }
  }
}

TEST(ScreenLibrary, TwentyFiveLinesIsAConsoleCommand) {
  TestMachine m(Family::Pc98);
  m.devices().pc98_video->lines_25_mode = false;
  console_25_lines();
  // The command goes out as console characters, and the run has to be ended before its line can be
  // read from the trace.
  m.devices().trace.end_run();
  EXPECT_TRUE(m.devices().pc98_video->lines_25_mode);
  EXPECT_EQ(m.trace(), (std::vector<std::string>{"console_25_lines()", "int29 \"\\e[>3l\""}));
}

TEST(ScreenLibrary, AtTextClearBlanksTheBufferOnlyInTextMode) {
  TestMachine m(Family::At);
  platform::AtVideo& video = *m.devices().at_video;
  // Bold green letters make both effects of the clear visible: the blanks and the return to
  // attribute 7 on 0.
  for (char c : std::string("\x1b[1;32mAB")) dos_fast_putc(static_cast<uint8_t>(c));
  ASSERT_EQ(video.text.at(0, 0).code, 'A');
  at_text_open();
  // In graphics mode the clear is traced but leaves the text buffer alone, so the 'A' must
  // survive.
  video.set_mode(0x12);
  at_text_clear();
  EXPECT_EQ(video.text.at(0, 0).code, 'A');
  video.set_mode(3);
  at_text_clear();
  for (int column : {0, 1, 79}) {
    EXPECT_EQ(video.text.at(column, 0).code, ' ');
    EXPECT_EQ(video.text.at(column, 0).attr, (platform::TextAttr{7, 0}));
  }
  EXPECT_EQ(m.trace().at(1), "at_text_open()");
  EXPECT_EQ(m.last_trace(), "at_text_clear()");
}

TEST(ScreenLibrary, AtSetCursorMovesTheBiosCursor) {
  TestMachine m(Family::At);
  at_set_cursor(53, 2);
  EXPECT_EQ(m.devices().at_video->cursor_column, 53);
  EXPECT_EQ(m.devices().at_video->cursor_row, 2);
  EXPECT_EQ(m.last_trace(), "at_set_cursor(53,2)");
}

TEST(ScreenLibrary, CursorShapeIsWrittenOnlyWhenItChanges) {
  TestMachine m(Family::At);
  const uint16_t shape = cursor_shape_get();
  EXPECT_EQ(shape, 0x0607);
  cursor_shape_set(shape | cursor_hidden_bit);
  EXPECT_EQ(m.devices().at_video->cursor_shape, 0x2607);
  // The shape read back is 0x2607 and already has the hidden bit, so setting it again changes
  // nothing and is traced as "same".
  cursor_shape_set(cursor_shape_get() | cursor_hidden_bit);
  cursor_shape_set(shape);
  EXPECT_EQ(m.devices().at_video->cursor_shape, 0x0607);
  EXPECT_EQ(m.trace(), (std::vector<std::string>{
                           "cursor_shape_get() -> 0x0607",
                           "cursor_shape_set(0x2607) -> written",
                           "cursor_shape_get() -> 0x2607",
                           "cursor_shape_set(0x2607) -> same",
                           "cursor_shape_set(0x0607) -> written",
                       }));
}

TEST(ScreenLibrary, VideoStateRestoreUndoesTheConsolesGraphicsMode) {
  TestMachine m(Family::At, 30);
  platform::AtVideo& video = *m.devices().at_video;
  VideoState saved{};
  video_state_save(&saved);
  EXPECT_EQ(saved.mode, 3);
  EXPECT_EQ(saved.rows, 30);
  EXPECT_EQ(saved.columns, 80);
  // The console sequence switches to mode 18, which is 0x12, before vga_open is called. vga_close
  // therefore goes back to 0x12, and only the state saved at the start can bring back mode 3.
  for (char c : std::string("\x1b[=18h")) dos_fast_putc(static_cast<uint8_t>(c));
  EXPECT_EQ(vga_open(18, 640, 480), 1);
  EXPECT_TRUE(video.graphics_mode());
  vga_close();
  EXPECT_EQ(video.mode, 0x12);  // the mode before vga_open
  // The row byte is spoiled on purpose, to show that the restore writes it back as 30 - 1.
  video.bios_rows_minus_one = 24;
  video_state_restore(&saved);
  EXPECT_EQ(video.mode, 3);
  EXPECT_EQ(video.bios_rows_minus_one, 29);
  EXPECT_EQ(m.trace().front(), "video_state_save() -> 3,30,80");
  EXPECT_EQ(m.last_trace(), "video_state_restore(3,30,80)");
}

TEST(ScreenLibrary, VgaOpenLoadsThePaletteOfThePc98ColourOrder) {
  TestMachine m(Family::At);
  platform::AtVideo& video = *m.devices().at_video;
  // Mode 18 is accepted with 480 lines but not with 400; a refused call returns 0 and leaves the
  // text mode as it was.
  EXPECT_EQ(vga_open(18, 640, 400), 0);
  EXPECT_FALSE(video.graphics_mode());
  EXPECT_EQ(vga_open(18, 640, 480), 1);
  EXPECT_EQ(video.mode, 0x12);
  // In the index bit 0 is blue, bit 1 red and bit 2 green, so 5 is cyan (00FFFF). Index 8 is grey,
  // and 9 to 15 repeat 1 to 7 at the level AA.
  const std::array<uint32_t, 16> expected = {
      0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF,
      0x777777, 0x0000AA, 0xAA0000, 0xAA00AA, 0x00AA00, 0x00AAAA, 0xAAAA00, 0xAAAAAA,
  };
  EXPECT_EQ(video.palette.rgb, expected);
  vga_close();
  EXPECT_EQ(video.mode, 3);
  EXPECT_EQ(m.last_trace(), "vga_close()");
}

// Gives the box tests an AT machine already in VGA mode. The member m is constructed before the
// constructor body runs, so vga_open finds a current machine.
class VgaBox : public testing::Test {
 protected:
  VgaBox() { vga_open(18, 640, 480); }
  const platform::GraphicsPlane& plane() { return m.devices().at_video->graphics; }
  // Every pixel of the plane, to compare whole pictures.
  std::vector<uint8_t> pixels() {
    std::vector<uint8_t> all;
    for (int y = 0; y < plane().height(); ++y) {
      for (int x = 0; x < plane().width(); ++x) all.push_back(plane().paper(x, y));
    }
    return all;
  }
  TestMachine m{Family::At};
};

TEST_F(VgaBox, PaintsBothCornersIncludedInAnyCornerOrder) {
  vga_pen(vga_op_paint, 6);
  // The corners are given as right, bottom, left, top. The loops look at the 3 by 2 pixels of the
  // box and at a border one pixel wide around it, which must stay 0.
  vga_box(12, 21, 10, 20);
  for (int y = 19; y <= 22; ++y) {
    for (int x = 9; x <= 13; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const bool inside = x >= 10 && x <= 12 && y >= 20 && y <= 21;
      EXPECT_EQ(plane().paper(x, y), inside ? 6 : 0);
      if (inside) {
        EXPECT_EQ(plane().ink(x, y), 6);
      }
    }
  }
  EXPECT_EQ(m.trace().at(m.trace().size() - 2), "vga_pen(0x00F0,6)");
  EXPECT_EQ(m.last_trace(), "vga_box(12,21,10,20)");
}

TEST_F(VgaBox, XorTwiceRestoresThePicture) {
  vga_pen(vga_op_paint, 5);
  vga_box(0, 0, 100, 50);
  vga_pen(vga_op_paint, 2);
  vga_box(40, 30, 60, 70);
  const std::vector<uint8_t> before = pixels();
  vga_pen(vga_op_xor, 7);
  // The box covers part of both painted boxes and some empty background. At (50,40) the second box
  // lies over the first, so the colour under it is 2.
  vga_box(48, 16, 424, 63);
  EXPECT_EQ(plane().paper(48, 16), 5 ^ 7);
  EXPECT_EQ(plane().paper(50, 40), 2 ^ 7);
  EXPECT_EQ(plane().paper(424, 63), 7);
  EXPECT_EQ(plane().paper(425, 63), 0);
  // The pen keeps its operation between boxes, and since (a ^ 7) ^ 7 is a, the second box undoes
  // the first.
  vga_box(48, 16, 424, 63);
  EXPECT_EQ(pixels(), before);
}

TEST_F(VgaBox, TheOperationSelectsFunctionAndPlanes) {
  struct Case {
    uint16_t operation;
    int colour;
    uint8_t result;  // over a pixel of 0b0110
  };
  // Bits 4 to 7 of the operation select the planes, and the bits above choose the function: 0x00
  // replaces, 0x08 is and, 0x10 is or, 0x18 is xor. For 0x1840 with colour 0xF only plane 2 is
  // xored, so 0110 becomes 0010. For 0x0010 with 9 only bit 0 is replaced, so 0110 becomes 0111.
  // With no plane selected the pixel stays 6.
  const Case cases[] = {
      {0x00F0, 9, 9},     {0x08F0, 0xC, 0x4}, {0x10F0, 0x9, 0xF}, {0x18F0, 0xF, 0x9},
      {0x0010, 0x9, 0x7}, {0x0080, 0x0, 0x6}, {0x1840, 0xF, 0x2}, {0x0000, 0xF, 0x6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.operation << " " << c.colour);
    // The pixel is set back to 6 for each case, so that no result depends on the case before.
    vga_pen(vga_op_paint, 6);
    vga_box(0, 0, 0, 0);
    vga_pen(c.operation, c.colour);
    vga_box(0, 0, 0, 0);
    EXPECT_EQ(plane().paper(0, 0), c.result);
  }
}

TEST_F(VgaBox, ClipsToTheScreenAndDrawsNothingInTextMode) {
  vga_pen(vga_op_paint, 7);
  vga_box(630, 470, 700, 500);
  // This box ends at column -1. It must vanish entirely and not be pulled to column 0, which is
  // why (0,0) is checked.
  vga_box(-20, -20, -1, 5);
  EXPECT_EQ(plane().paper(639, 479), 7);
  EXPECT_EQ(plane().paper(630, 470), 7);
  EXPECT_EQ(plane().paper(0, 0), 0);
  vga_close();
  // After the close the machine is in text mode, where a box leaves the plane unchanged.
  vga_box(0, 0, 10, 10);
  EXPECT_EQ(plane().paper(5, 5), 0);
}

TEST(ScreenLibrary, TheMouseInterruptKeepsTheValuesBetweenOpenAndClose) {
  TestMachine m(Family::Pc98, 25,
                {mouse_event(100, 50, 1), mouse_event(900, -3, 2), mouse_event(5, 5, 0)});
  platform::BusMouse& mouse = *m.devices().mouse;
  auto values = [] {
    const MouseValues v = mouse_values();
    return std::array<int, 3>{v.x, v.y, v.buttons};
  };
  EXPECT_EQ(values(), (std::array<int, 3>{0, 0, 0}));  // a new machine's library
  mouse_open(7, 6);
  EXPECT_TRUE(m.machine().interrupt_handler_installed());
  // Opening puts the pointer in the middle of the 640 by 400 screen, and it stays hidden until
  // mouse_show.
  EXPECT_EQ(values(), (std::array<int, 3>{320, 200, 0}));
  EXPECT_FALSE(mouse.cursor.visible);
  mouse_show();
  EXPECT_TRUE(mouse.cursor.visible);

  // No key is expected: the sense serves to take the next event, and the mouse handler runs on it.
  EXPECT_FALSE(pc98_key_sense());
  EXPECT_EQ(values(), (std::array<int, 3>{100, 50, 1}));
  EXPECT_EQ(mouse.cursor.x, 100);
  EXPECT_EQ(mouse.cursor.y, 50);
  EXPECT_FALSE(pc98_key_sense());
  // The position is held within the screen, so 900 becomes 639 and -3 becomes 0.
  EXPECT_EQ(values(), (std::array<int, 3>{639, 0, 2}));

  mouse_close();
  EXPECT_FALSE(m.machine().interrupt_handler_installed());
  EXPECT_FALSE(mouse.cursor.visible);
  // The third mouse event is still taken, but with the handler gone the values stay as they were
  // at the close.
  EXPECT_FALSE(pc98_key_sense());
  EXPECT_EQ(values(), (std::array<int, 3>{639, 0, 2}));
}

TEST(ScreenLibrary, MouseShapeReplacesTheCursor) {
  TestMachine m(Family::Pc98);
  mouse_open(7, 6);
  uint16_t pattern[32];
  // All 32 words differ, from 0 to 0x1F1F, so a word in the wrong place would be noticed.
  for (int i = 0; i < 32; ++i) pattern[i] = static_cast<uint16_t>(0x0101 * i);
  mouse_shape(4, 2, 7, 6, pattern);
  const platform::MouseCursorView& cursor = m.devices().mouse->cursor;
  EXPECT_EQ(cursor.hot_x, 4);
  EXPECT_EQ(cursor.hot_y, 2);
  EXPECT_EQ(cursor.colour1, 7);
  EXPECT_EQ(cursor.colour2, 6);
  EXPECT_TRUE(std::equal(cursor.pattern.begin(), cursor.pattern.end(), pattern));
  EXPECT_EQ(m.machine().view().mouse.pattern[31], pattern[31]);
  EXPECT_EQ(m.last_trace(), "mouse_shape(4,2,7,6)");
  mouse_close();
}

TEST(ScreenLibrary, AnAtHasNoMouse) {
  TestMachine m(Family::At);
  mouse_open(7, 6);
  // On an AT the open installs nothing and the values stay 0, yet the close may still be called.
  EXPECT_FALSE(m.machine().interrupt_handler_installed());
  EXPECT_EQ(mouse_values().x, 0);
  EXPECT_EQ(mouse_values().y, 0);
  mouse_close();
}

TEST(ScreenLibrary, AtKeyTranslateGivesTheLibrarysCodes) {
  TestMachine m(Family::At);
  struct Case {
    uint16_t flags;
    uint16_t word;
    int code;
  };
  // The high byte of a word is the key and the low byte its character. Cursor keys become control
  // codes, and either shift flag, 1 or 2, changes Up from 5 to 18; Left is 19 with shift or
  // without. Function keys count from 257: 0x3F is four past 0x3B and gives 261, and the second
  // run starts with 0x54 at 267. The words 0x3A00, 0x4500 and 0x5E00 lie just outside these runs
  // and give 0.
  const Case cases[] = {
      {0, 0x011B, 27},  {0, 0x1C0D, 13},  {0, 0xE00D, 13},  {0, 0x320D, 13},  {0, 0x48E0, 5},
      {0, 0x4800, 5},   {2, 0x48E0, 18},  {1, 0x48E0, 18},  {0, 0x50E0, 24},  {2, 0x50E0, 3},
      {0, 0x1205, 5},   {4, 0x1205, 5},   {0, 0x2D18, 24},  {0, 0x4BE0, 19},  {0, 0x4DE0, 4},
      {2, 0x4BE0, 19},  {0, 0x3B00, 257}, {0, 0x3F00, 261}, {0, 0x4400, 266}, {0, 0x5400, 267},
      {2, 0x5500, 268}, {0, 0x5D00, 276}, {0, 0x3062, 'b'}, {0, 0x3920, ' '}, {0, 0x0000, 0},
      {0, 0x4700, 0},   {0, 0x4500, 0},   {0, 0x5E00, 0},   {0, 0x3A00, 0},   {0, 0x85E0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.word);
    EXPECT_EQ(at_key_translate(c.flags, c.word), c.code);
  }
  EXPECT_EQ(m.last_trace(), "at_key_translate(0x0000,0x85E0) -> 0");
}

TEST(ScreenLibrary, AtKeyPollTakesOneEventPerPoll) {
  TestMachine m(Family::At, 25,
                {key_event(platform::KeyName::Up, true), idle_event(), char_event('e', false, true),
                 mouse_event(1, 1, 1)});
  const AtKey up = at_key_poll();
  EXPECT_EQ(up.key_word, 0x48E0);
  EXPECT_EQ(up.shift_flags, 0x0002);
  EXPECT_EQ(at_key_translate(up.shift_flags, up.key_word), 18);
  EXPECT_EQ(m.input_taken(), 1);
  // An idle event gives an empty result, and the shift of the key before is no longer reported.
  const AtKey none = at_key_poll();
  EXPECT_EQ(none.key_word, 0);
  EXPECT_EQ(none.shift_flags, 0);
  EXPECT_EQ(m.input_taken(), 2);
  const AtKey ctrl_e = at_key_poll();
  EXPECT_EQ(ctrl_e.key_word, 0x1205);
  EXPECT_EQ(ctrl_e.shift_flags, 0x0004);
  // A mouse event is used up by the poll as well, though it gives no key.
  EXPECT_EQ(at_key_poll().key_word, 0);
  EXPECT_EQ(m.input_taken(), 4);
  EXPECT_THROW(at_key_poll(), platform::InputExhausted);
  const std::vector<std::string> trace = m.trace();
  EXPECT_EQ(trace.at(0), "event key shift+up");
  EXPECT_EQ(trace.at(1), "at_key_poll() -> 0x48E0,0x0002");
}

}  // namespace
