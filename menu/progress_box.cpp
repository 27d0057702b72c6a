/*
 * Draws a fixed five-line box as text in both machine modes. On the AT it also fills the box's
 * area on the graphics plane before the text and XORs a colour over it afterwards.
 */
#include "menu/progress_box.h"

#include "console/console.h"
#include "machine/machine_mode.h"
#include "machine/screen_library/screen_library.h"

namespace {

// Corners and 13 horizontals; verticals round 26 blanks or the message.
constexpr char top_line[] =
    "\x86\xB1"
    "\x86\xA3\x86\xA3\x86\xA3\x86\xA3\x86\xA3\x86\xA3\x86\xA3"
    "\x86\xA3\x86\xA3\x86\xA3\x86\xA3\x86\xA3\x86\xA3"
    "\x86\xB5";
constexpr char blank_line[] = "\x86\xA5                          \x86\xA5";
// "実行ファイル作成中..." between 3 and 2 blanks
constexpr char message_line[] =
    "\x86\xA5   "
    "\x8E\xC0\x8D\x73\x83\x74\x83\x40\x83\x43\x83\x8B\x8D\xEC\x90\xAC\x92\x86"
    "...  \x86\xA5";
constexpr char bottom_line[] =
    "\x86\xB9"
    "\x86\xA3\x86\xA3\x86\xA3\x86\xA3\x86\xA3\x86\xA3\x86\xA3"
    "\x86\xA3\x86\xA3\x86\xA3\x86\xA3\x86\xA3\x86\xA3"
    "\x86\xBD";

constexpr int box_width = 30;
// Bytes stand for columns here, since a two-byte character is two columns wide; the message line
// is 2 + 3 + 18 + 3 + 2 + 2 = 30.
static_assert(sizeof top_line - 1 == box_width && sizeof blank_line - 1 == box_width &&
              sizeof message_line - 1 == box_width && sizeof bottom_line - 1 == box_width);

// Text positions count from 1, so the pixel corner is (25 - 1) * 8 = 192 across and (12 - 1) * 16
// = 176 down.
constexpr int box_column = 25;
constexpr int box_first_row = 12;

// The box's cells on the AT graphics plane, one pixel more to the right and below.
constexpr int box_x1 = 192, box_y1 = 176, box_x2 = 432, box_y2 = 256;
constexpr int box_paper = 0;
constexpr int box_ink = 6;

}  // namespace

const char* const progress_box_lines[5] = {top_line, blank_line, message_line, blank_line,
                                           bottom_line};

void show_progress_box() {
  bool at = machine_mode == MachineMode::at;
  if (at) {
    vga_pen(vga_op_paint, box_paper);
    vga_box(box_x1, box_y1, box_x2, box_y2);
  }
  con_attr(attr_selected);
  for (int line = 0; line < 5; ++line) {
    con_locate(box_column, box_first_row + line);
    con_puts(progress_box_lines[line]);
  }
  // The XOR must follow the text because it recolours the pixels already there: 0 becomes 6, and 7
  // would become 1.
  if (at) {
    vga_pen(vga_op_xor, box_ink);
    vga_box(box_x1, box_y1, box_x2, box_y2);
  }
}
