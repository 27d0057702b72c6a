// The window desk: one window for the whole desk, as the machine's screen was. The batch job runs
// on a pseudo-terminal whose screen the window draws (pty_screen.h); when the job runs the
// launcher, the launcher runs in this process on a new machine, in the same window; keys typed in
// the window go to whichever has it. Closing the window hangs up the running program and ends
// the job.
//
// Threads: the window's (the process's first, which SDL and the launcher's machine use), the
// job's, which blocks on its children and its key waits as the runner does on a terminal, and
// one that moves what the programs write into a buffer the window's thread takes from, so that
// no writer ever waits for the window.
#pragma once
#include <string>
#include <vector>

namespace host::window_desk {

// Runs the batch file with its arguments in the window and returns the job's exit code; 2 with
// one line on standard error when the window cannot be opened.
int run_window_desk(const std::string& batch_file, const std::vector<std::string>& arguments,
                    char** environment);

}  // namespace host::window_desk
