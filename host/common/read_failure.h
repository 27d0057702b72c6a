// After a run that ended on a failed read, one line for standard error that says which file and
// why.
//
// The program shows its own short message on the screen ("ERR cfg read", "ERR ini read",
// "ERR def read") and ends with exit code 1; that pair is the sign the host goes by. The file
// and the reason come from the machine's record of the latest failed open, when the failed read
// was one.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/machine.h"

namespace host {

std::optional<std::string> read_failure_message(const platform::Machine& machine, int exit_code);

// One line for each file the run could not write ("cannot write /home/me/desk/MENU/menu_lt.ini:
// No such file or directory"): the program's own messages ("ERR ini write", "ERR make
// batchfile") name no file, and a cancel clears them from the screen.
std::vector<std::string> write_failure_messages(const platform::Machine& machine);

}  // namespace host
