// PC-98: 25-line text, the block character, cleared text without the function-key row, a hidden
// cursor, the LIO graphics screen in 16 colours with a dark-blue background, and the bus mouse
// with the hand cursor. AT: cleared text, hidden cursor, the text mode saved, and VGA mode 18.
#include "app/machine_setup.h"

#include "console/console.h"
#include "console/hand_cursor.h"
#include "machine/dos_services.h"
#include "machine/lio_graphics.h"
#include "machine/machine_mode.h"
#include "machine/pc98_bios.h"
#include "machine/screen_library/screen_library.h"
#include "menu/menu_data.h"

const uint8_t block_character_record[34] = {
    0x00, 0x00,                                                              //
    0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55,  //
    0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55,  //
    0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55,
};

namespace {

// LIO palette codes (0xGRB) for entries 0-15: black, the seven colours of the PC-98 order at full
// level, grey, and the seven again at level A.
constexpr uint16_t sixteen_colour_palette[16] = {
    0x000, 0x00F, 0x0F0, 0x0FF, 0xF00, 0xF0F, 0xFF0, 0xFFF,
    0x777, 0x00A, 0x0A0, 0x0AA, 0xA00, 0xA0A, 0xAA0, 0xAAA,
};
constexpr uint16_t menu_background_code = 0x226;  // palette entry 0 while the menu is up
constexpr int palette_mode_8 = 0;
constexpr int palette_mode_16 = 2;
constexpr int graphics_foreground = 7;
constexpr int test_colour = 8;
constexpr int mouse_colour1 = 7, mouse_colour2 = 6;
constexpr int rows_for_twelve_slots = 29;
constexpr int vga_mode_18 = 18;

VideoState saved_text_mode;
bool lio_started = false;

void set_slot_count() {
  slot_count = text_rows() >= rows_for_twelve_slots ? 12 : 10;
}

void gscreen_640x400() {
  lio_gscreen(3, 0, 0, 1);
}

// A pixel of colour 8 reads back as 8 only with the 16-colour board.
bool has_sixteen_colours() {
  lio_gcolor1(0, 0, graphics_foreground, palette_mode_16);
  lio_gpset(0, 0, test_colour);
  bool sixteen = lio_gpoint(0, 0) == test_colour;
  lio_gpset(0, 0, 0);
  if (!sixteen) lio_gcolor1(0, 0, graphics_foreground, palette_mode_8);
  return sixteen;
}

void start_lio() {
  lio_started = lio_start();
  if (!lio_started) return;
  lio_ginit();
  bool sixteen = has_sixteen_colours();
  gscreen_640x400();
  if (!sixteen) return;
  for (int entry = 0; entry < 16; ++entry) lio_gcolor2(entry, sixteen_colour_palette[entry]);
}

void set_up_pc98() {
  console_25_lines();
  pc98_define_character(block_character_jis, block_character_record);
  set_slot_count();
  con_puts("\x1b[2J");
  con_puts("\x1b[>1h");
  pc98_cursor_blink(0);
  pc98_cursor_off();
  start_lio();
  gscreen_640x400();
  lio_gcolor1(0, 0, graphics_foreground, palette_mode_16);
  lio_gcolor2(0, menu_background_code);
  mouse_open(mouse_colour1, mouse_colour2);
  con_hand_cursor();
  mouse_show();
}

void set_up_at() {
  at_text_open();
  at_text_clear();
  cursor_shape_set(static_cast<uint16_t>(cursor_shape_get() | cursor_hidden_bit));
  video_state_save(&saved_text_mode);
  con_puts("\x1b[=18h");
  set_slot_count();
  vga_open(vga_mode_18, 640, 480);
}

void tear_down_pc98() {
  mouse_close();
  lio_gcolor2(0, 0x000);
  if (lio_started) lio_end();
  lio_started = false;
  pc98_cursor_blink(1);
  pc98_cursor_off();
  con_puts("\x1b[>1l");
}

void tear_down_at() {
  vga_close();
  cursor_shape_set(static_cast<uint16_t>(cursor_shape_get() & ~cursor_hidden_bit));
  video_state_restore(&saved_text_mode);
}

}  // namespace

void detect_machine_mode() {
  machine_mode = (detect_machine() & machine_pc98) ? MachineMode::pc98 : MachineMode::at;
}

void set_up_screen() {
  if (machine_mode == MachineMode::pc98) {
    set_up_pc98();
  } else {
    set_up_at();
  }
}

void tear_down_screen() {
  if (machine_mode == MachineMode::pc98) {
    tear_down_pc98();
  } else {
    tear_down_at();
  }
}

void end_run_early(int exit_code) {
  tear_down_screen();
  dos_exit(exit_code);
}

void setup_reset() {
  saved_text_mode = {};
  lio_started = false;
}
