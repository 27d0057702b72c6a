// A command handed to the host: /bin/sh -c with the job's environment, in the current
// directory, on the runner's standard input, output and error.
#pragma once
#include <string>
#include <vector>

namespace batch {

// The errorlevel it leaves: the exit status, or 128 + N when signal N ended it (as shells
// report it); 127 when the shell could not be started.
int run_shell_command(const std::string& command, const std::vector<std::string>& environment);

// "'text'" for the shell: single quotes, each ' inside written '\''.
std::string shell_quoted(const std::string& text);

}  // namespace batch
