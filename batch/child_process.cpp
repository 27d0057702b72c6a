#include "batch/child_process.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace batch {
namespace {

constexpr int kCouldNotStart = 127;
constexpr int kSignalBase = 128;
constexpr int kFirstSpareDescriptor = 10;

bool own_sessions = false;

// In the child: the three streams in place, whichever descriptors they came in.
void take_streams(const ChildStreams& streams) {
  const int wanted[] = {streams.in, streams.out, streams.err};
  int spare[3];
  for (int i = 0; i < 3; ++i) spare[i] = fcntl(wanted[i], F_DUPFD_CLOEXEC, kFirstSpareDescriptor);
  for (int i = 0; i < 3; ++i) {
    if (spare[i] >= 0) dup2(spare[i], i);
  }
}

// In the child whose exec failed: one line on its standard error, errno's text (an environment
// or a line past the kernel's bounds, a shell that is not there), so that errorlevel 127 does
// not come without a word.
void say_why_not_started(int error) {
  const std::string line =
      std::string("koyomi-batch: cannot run /bin/sh: ") + std::strerror(error) + "\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace

void start_children_in_own_sessions(bool on) {
  own_sessions = on;
}

pid_t start_shell_command(const std::string& command, const std::vector<std::string>& environment,
                          const ChildStreams& streams) {
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  char shell[] = "/bin/sh";
  char dash_c[] = "-c";
  char* argv[] = {shell, dash_c, const_cast<char*>(command.c_str()), nullptr};

  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child != 0) return child;
  take_streams(streams);
  // Only one session at a time can own a terminal: a second part of a pipeline runs without.
  if (own_sessions && isatty(STDIN_FILENO) && setsid() >= 0) ioctl(STDIN_FILENO, TIOCSCTTY, 0);
  std::signal(SIGPIPE, SIG_DFL);  // the runner ignores it while it writes into a pipe
  execve(shell, argv, envp.data());
  say_why_not_started(errno);
  _exit(kCouldNotStart);
}

int wait_for_child(pid_t child) {
  if (child < 0) return kCouldNotStart;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return kCouldNotStart;
  }
  if (WIFSIGNALED(status)) return kSignalBase + WTERMSIG(status);
  return WEXITSTATUS(status);
}

std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace batch
