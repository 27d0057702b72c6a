// The work batch file menuwork.bat: the chosen entry's command lines, the return to the home
// drive and directory, and the closing command line. Its caller runs it after exit code 0.
#pragma once

// Writes the file for current_slot: 1 when it was created and fully written; 0 after "ERR make
// batchfile" and a key press, with any partly written file removed.
int bat_write();
