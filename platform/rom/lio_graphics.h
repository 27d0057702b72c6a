// The PC-98 ROM graphics package (LIO, INT A0h-AFh) on the 640 x 400 plane of the PC-98 video.
// Each call is traced as lio_<name>(args). On an AT they do nothing.
#pragma once
#include <cstdint>

#include "platform/machine/machine.h"

namespace platform::lio {

constexpr size_t kWorkAreaBytes = 6160;

// Reserves the work area from the DOS heap; false when it cannot.
bool start(Machine& machine);
// Releases the work area.
void end(Machine& machine);
void ginit(Machine& machine);
void gscreen(Machine& machine, int mode, int screen_switch, int active_screen, int display_screen);
void gcolor1(Machine& machine, int background, int border, int foreground, int palette_mode);
void gcolor2(Machine& machine, int entry, uint16_t code);
void gpset(Machine& machine, int x, int y, int colour);
int gpoint(Machine& machine, int x, int y);

}  // namespace platform::lio
