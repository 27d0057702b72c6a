// The interactive terminal host: the emulated machine's screen in the terminal on standard
// input and output, its keyboard, mouse (PC-98 mode) and running clock fed from there.
//
// Order of a run: the terminal's capabilities (unless the environment settles the colours: then
// just after the first frame) and size are read, the machine is built, the terminal goes into
// raw mode (cursor hidden, mouse reporting on in PC-98 mode, what it showed scrolled up out of
// the way), the program runs while the input source draws what changed and waits, then the last
// picture is drawn, the terminal handed back below it, and a failed read is named on standard
// error.
#pragma once
#include "host/common/host_settings.h"

namespace host {

int run_terminal_host(const HostSettings& settings, const ProgramEntry& program);
// True when standard input and output are one terminal: the terminal host then runs unless
// KOYOMI_HOST says otherwise.
bool on_a_terminal();

}  // namespace host
