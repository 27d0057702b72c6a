// The window host: the machine's own picture in a window (renderer.h), scaled by a whole
// number, with the keyboard and, in PC-98 mode, the mouse of the window system.
//
// Order: its settings are read with every other host's (host_settings.h); the font is read and
// the display opened before the machine is built, so a bad setting, a missing font or no display
// (exit code 2, one line) run nothing.
// While the program runs, each of its polls that finds no input brings the window up to date
// (redrawn only when the display's generation moved, or the window system lost the picture) and
// waits for an event or the machine clock's next second. Closing the window is a cancel.
#pragma once
#include "host/common/host_settings.h"

namespace host {

int run_window_host(const HostSettings& settings, const ProgramEntry& program);

}  // namespace host
