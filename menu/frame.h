// The fixed picture of the menu screen: the frame of heavy and light line pieces, the heading, the
// slot lines with their circled numbers, the credit text, and the highlight of one slot.
//
// Slot k stands on row 2k + 3, its title in columns 7 to 53. The frame spans columns 2 to 79 and
// rows 2 to 2 * slot_count + 4; the right-hand panel (columns 56-77) belongs to the calendar.
#pragma once

// Circled numbers 1 to 13, two-byte Shift_JIS codes 87 40 to 87 4C.
extern const char* const slot_number_glyphs[13];
// 22 single-byte characters, on the last slot row of the right-hand panel.
extern const char credit_text[];

void draw_frame();
void draw_slot_list();
// PC-98: redraws the title bar highlighted (on = 1) or plain. AT: inverts the bar on the graphics
// plane whatever `on` says, so callers pair the calls.
void draw_slot(int slot, int on);

// Text row of slot k.
constexpr int slot_row(int slot) {
  return 2 * slot + 3;
}
