#include "menu/frame.h"

#include <cstring>

#include "console/console.h"
#include "machine/machine_mode.h"
#include "machine/screen_library/screen_library.h"
#include "menu/menu_data.h"

const char* const slot_number_glyphs[13] = {
    "\x87\x40", "\x87\x41", "\x87\x42", "\x87\x43", "\x87\x44", "\x87\x45", "\x87\x46",
    "\x87\x47", "\x87\x48", "\x87\x49", "\x87\x4A", "\x87\x4B", "\x87\x4C",
};

const char credit_text[] = " Koyomi launcher v1.0 ";
static_assert(sizeof credit_text - 1 == 22);

namespace {

// A divider row across the left panel: its two tees and the piece its run is made of.
struct Rule {
  const char* left;
  const char* run;
  const char* right;
};

// The two-column line pieces of one machine mode: the PC-98's own line-drawing codes (86 xx), or
// the JIS box-drawing characters (84 xx) on the AT display.
struct FramePieces {
  const char* top_left;
  const char* top_junction;
  const char* top_right;
  const char* bottom_left;
  const char* bottom_junction;
  const char* bottom_right;
  const char* vertical;
  Rule heavy;
  Rule light;
};

constexpr FramePieces pc98_pieces = {
    "\x86\xB1",
    "\x86\xD5",
    "\x86\xB5",
    "\x86\xB9",
    "\x86\xDD",
    "\x86\xBD",
    "\x86\xA5",
    {"\x86\xC5", "\x86\xA3", "\x86\xCD"},
    {"\x86\xC2", "\x86\xA2", "\x86\xCA"},
};
constexpr FramePieces at_pieces = {
    "\x84\xAC",
    "\x84\xB1",
    "\x84\xAD",
    "\x84\xAF",
    "\x84\xB3",
    "\x84\xAE",
    "\x84\xAB",
    {"\x84\xB0", "\x84\xAA", "\x84\xB2"},
    {"\x84\xB5", "\x84\x9F", "\x84\xB7"},
};

constexpr int frame_left_column = 2;
constexpr int divider_column = 54;
constexpr int frame_right_column = 78;
constexpr int left_panel_pieces = 25;
constexpr int right_panel_pieces = 11;
constexpr int credit_column = 56;
constexpr int heading_column = 4;
constexpr int number_column = 4;
constexpr int title_column = 7;
constexpr int heavy_rule_every = 5;  // slots between heavy dividers

// The highlight bar on the AT graphics plane: columns 7-53 of the slot row, one pixel more to the
// right and below.
constexpr int bar_left_x = 48;
constexpr int bar_right_x = 424;
constexpr int bar_white = 7;

const FramePieces& pieces() {
  return machine_mode == MachineMode::pc98 ? pc98_pieces : at_pieces;
}

int last_frame_row() {
  return 2 * slot_count + 4;
}

// Top or bottom edge: corner, left run, junction, right run, corner.
void draw_edge(int row, const char* left, const char* junction, const char* right) {
  const char* run = pieces().heavy.run;
  con_locate(frame_left_column, row);
  con_puts(left);
  con_repeat(run, left_panel_pieces);
  con_puts(junction);
  con_repeat(run, right_panel_pieces);
  con_puts(right);
}

void draw_rule(int row, const Rule& rule) {
  con_locate(frame_left_column, row);
  con_puts(rule.left);
  con_repeat(rule.run, left_panel_pieces);
  con_puts(rule.right);
}

void draw_left_verticals(int row) {
  con_locate(frame_left_column, row);
  con_puts(pieces().vertical);
  con_locate(divider_column, row);
  con_puts(pieces().vertical);
}

// Title and the blanks that fill its field to 47 columns.
void put_title_field(int slot) {
  const char* title = slot_titles[slot];
  con_puts(title);
  con_spaces(slot_title_bytes - static_cast<int>(std::strlen(title)));
}

}  // namespace

void draw_frame() {
  const FramePieces& p = pieces();
  con_attr(attr_frame);
  draw_edge(2, p.top_left, p.top_junction, p.top_right);
  draw_left_verticals(3);
  draw_rule(4, p.heavy);
  draw_left_verticals(5);
  for (int k = 1; k < slot_count; ++k) {
    draw_rule(2 * k + 4, k % heavy_rule_every == 0 ? p.heavy : p.light);
    draw_left_verticals(2 * k + 5);
  }
  for (int row = 3; row <= slot_row(slot_count); ++row) {
    con_locate(frame_right_column, row);
    con_puts(p.vertical);
  }
  con_locate(credit_column, slot_row(slot_count));
  con_puts(credit_text);
  draw_edge(last_frame_row(), p.bottom_left, p.bottom_junction, p.bottom_right);
}

void draw_slot_list() {
  con_attr(attr_heading);
  con_locate(heading_column, 3);
  con_puts(cfg_title);
  con_attr(attr_text);
  for (int k = 1; k <= slot_count; ++k) {
    con_locate(number_column, slot_row(k));
    con_puts(slot_number_glyphs[k - 1]);
    con_putc(' ');
    put_title_field(k);
  }
}

void draw_slot(int slot, int on) {
  if (machine_mode == MachineMode::at) {
    vga_pen(vga_op_xor, bar_white);
    vga_box(bar_left_x, 32 * slot + 32, bar_right_x, 32 * slot + 48);
    return;
  }
  con_attr(on ? attr_selected : attr_text);
  con_locate(title_column, slot_row(slot));
  put_title_field(slot);
}
