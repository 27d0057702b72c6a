// The PC-98 ROM graphics package (INT A0h-AFh).
#pragma once
#include <cstdint>

// Reserves the work area and points the LIO vectors at the ROM's entry points; false when the
// work area cannot be reserved.
bool lio_start();
void lio_end();
void lio_ginit();
void lio_gscreen(int mode, int screen_switch, int active_screen, int display_screen);
// palette_mode: 0 eight colours, 2 sixteen colours.
void lio_gcolor1(int background, int border, int foreground, int palette_mode);
// code: 0xGRB, four bits each.
void lio_gcolor2(int entry, uint16_t code);
void lio_gpset(int x, int y, int colour);
int lio_gpoint(int x, int y);
