// The screen, keyboard and mouse library both machine families rest on: machine detection, text
// screen set-up, cursor, AT keys, video state, VGA mode 18 with pen and boxes, and the PC-98 bus
// mouse with its interrupt and graphics cursor.
#pragma once
#include <cstdint>

// Bit 0x20: a PC-9801-family machine. Bit 0x10: a PC/AT video BIOS answers.
constexpr uint16_t machine_pc98 = 0x20;
constexpr uint16_t machine_at_video = 0x10;
uint16_t detect_machine();

// PC-98: puts the text screen in 25-line mode (the console command ESC [>3l).
void console_25_lines();
// Text rows as the BIOS reports them: 0000:0712 + 1 (PC-98), 0040:0084 + 1 (AT).
int text_rows();

void at_text_open();
// Blanks every text cell with attribute 7; does nothing while the VGA screen is open.
void at_text_clear();
// 0-based column and row of the BIOS cursor, display page 0.
void at_set_cursor(int column, int row);

// BIOS cursor shape word; bit 13 hides the cursor.
constexpr uint16_t cursor_hidden_bit = 0x2000;
uint16_t cursor_shape_get();
// Writes the shape only when it differs from the current one.
void cursor_shape_set(uint16_t shape);

struct VideoState {
  uint8_t mode;
  uint8_t rows;
  uint8_t columns;
  uint8_t reserved;
};
static_assert(sizeof(VideoState) == 4);
void video_state_save(VideoState* state);
void video_state_restore(const VideoState* state);

// VGA mode 18, 640 x 480 x 16 colours, with the palette that shows colour numbers 0-7 in the
// PC-98 order and 9-15 as their dim shades.
int vga_open(int mode, int width, int height);
void vga_close();
// operation: graphics-controller function in the high byte (0x00 paint, 0x18 XOR), plane mask in
// bits 4-7 (0xF0: all four planes).
constexpr uint16_t vga_op_paint = 0x00F0;
constexpr uint16_t vga_op_xor = 0x18F0;
void vga_pen(uint16_t operation, int colour);
// Fills the rectangle between two corner pixels, both included, clipped to the screen.
void vga_box(int x1, int y1, int x2, int y2);

// PC-98 bus mouse. Between mouse_open and mouse_close the library's interrupt keeps these values
// current; read them with interrupts disabled.
struct MouseValues {
  int16_t x = 0;        // 0..639
  int16_t y = 0;        // 0..399
  int16_t buttons = 0;  // bit 0 left, bit 1 right
};
MouseValues mouse_values();
void mouse_open(int colour1, int colour2);
void mouse_show();
void mouse_close();
// pattern: 16 words of the first layer, then 16 of the second; bit 15 is the leftmost pixel.
void mouse_shape(int hot_x, int hot_y, int colour1, int colour2, const uint16_t* pattern);

// AT keyboard: the waiting key (scan code high, character code low) and the shift flags, taken
// out of the BIOS buffer; both zero when no key waits.
struct AtKey {
  uint16_t key_word;
  uint16_t shift_flags;
};
AtKey at_key_poll();
// One key code: the character code for ordinary keys (27 ESC, 13 Enter, 5 Ctrl+E ...), and for
// extended keys 5/24 (up/down), 18/3 (SHIFT+up/down), 257-266 (F1-F10), 267-276 (SHIFT+F1-F10).
int at_key_translate(uint16_t shift_flags, uint16_t key_word);
