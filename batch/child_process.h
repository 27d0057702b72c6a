// Commands handed to the host: /bin/sh -c with the job's environment, in the current
// directory, on the standard input, output and error the job gives them. This is the one place
// where the runner starts processes.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace batch {

// The descriptors a child gets as its standard input, output and error.
struct ChildStreams {
  int in = 0;
  int out = 1;
  int err = 2;
};

// Whether each child starts a session of its own with its standard input, a terminal, as its
// controlling terminal: on a pseudo-terminal the runner does not own (the window desk's), so
// that closing it hangs the child up, as closing a terminal hangs up its shell. Off by default.
void start_children_in_own_sessions(bool on);

// The child's pid; -1 when it could not be started. The child is the command's guard: it starts
// the shell, ends as the shell does, and hangs the command's processes up when the runner dies
// (even by kill -9), as a closed terminal hangs up what runs on it.
pid_t start_shell_command(const std::string& command, const std::vector<std::string>& environment,
                          const ChildStreams& streams);
// The errorlevel `child` leaves: the exit status, or 128 + N when signal N ended it (as shells
// report it); 127 when it was never started. `by_signal`, when given, tells whether a signal
// ended it.
int wait_for_child(pid_t child, bool* by_signal = nullptr);

inline int run_shell_command(const std::string& command,
                             const std::vector<std::string>& environment,
                             const ChildStreams& streams = {}, bool* by_signal = nullptr) {
  return wait_for_child(start_shell_command(command, environment, streams), by_signal);
}

// "'text'" for the shell: single quotes, each ' inside written '\''.
std::string shell_quoted(const std::string& text);

}  // namespace batch
