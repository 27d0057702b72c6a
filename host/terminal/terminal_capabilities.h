// What the terminal's own description (terminfo, through ncursesw) says about it: how many
// colours it has and what its keys send. Only this file's source reaches curses.
#pragma once
#include <string>

#include "host/terminal/key_decoder.h"

namespace host::terminal {

struct TerminalCapabilities {
  int colours = -1;     // -1: unknown
  ExtraSequences keys;  // F1-F12, the cursor keys and keypad Enter as this terminal sends them
};

// The capabilities of the terminal named by TERM; the defaults when it has no description.
TerminalCapabilities read_terminal_capabilities(int out_fd);

}  // namespace host::terminal
