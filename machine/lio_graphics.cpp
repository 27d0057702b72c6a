/*
 * Passes the program's graphics calls to the current machine's LIO services with their arguments
 * unchanged. Nothing is kept here between calls, and only lio_start reports whether it succeeded.
 */
#include "machine/lio_graphics.h"

#include "platform/rom/lio_graphics.h"

using platform::current_machine;

bool lio_start() {
  return platform::lio::start(current_machine());
}
void lio_end() {
  platform::lio::end(current_machine());
}
void lio_ginit() {
  platform::lio::ginit(current_machine());
}

void lio_gscreen(int mode, int screen_switch, int active_screen, int display_screen) {
  platform::lio::gscreen(current_machine(), mode, screen_switch, active_screen, display_screen);
}

void lio_gcolor1(int background, int border, int foreground, int palette_mode) {
  platform::lio::gcolor1(current_machine(), background, border, foreground, palette_mode);
}

// Green is in the top four bits, not red: 0x0F0 is full red and 0xF00 full green.
void lio_gcolor2(int entry, uint16_t code) {
  platform::lio::gcolor2(current_machine(), entry, code);
}
void lio_gpset(int x, int y, int colour) {
  platform::lio::gpset(current_machine(), x, y, colour);
}
int lio_gpoint(int x, int y) {
  return platform::lio::gpoint(current_machine(), x, y);
}
