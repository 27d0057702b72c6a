#include "batch/child_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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

// Whether SIGPIPE was ignored when the runner started (before main: as the runner found it).
const bool kPipeIgnoredAtStart = [] {
  struct sigaction action {};
  return sigaction(SIGPIPE, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}();

// In the guard, which runs no program of its own: what an exec would close, closed now, so that
// the guard holds no pipe end of another part of a pipeline open (its reader would never see
// the end) and the shell it starts inherits just what it would have inherited from the runner.
void close_on_exec_now() {
  std::vector<int> closing;
  if (DIR* open_files = ::opendir("/proc/self/fd")) {
    const int own = ::dirfd(open_files);
    while (const dirent* entry = ::readdir(open_files)) {
      const int fd = std::atoi(entry->d_name);
      if (entry->d_name[0] == '.' || fd == own) continue;
      const int flags = ::fcntl(fd, F_GETFD);
      if (flags >= 0 && (flags & FD_CLOEXEC) != 0) closing.push_back(fd);
    }
    ::closedir(open_files);
  }
  for (const int fd : closing) ::close(fd);
}

// What the guard of a command waits for: the command's end, or a hang-up.
sigset_t guard_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGCHLD);
  sigaddset(&set, SIGHUP);
  return set;
}

// The processes below `pid`, from the kernel's list of each thread's children.
void add_descendants(pid_t pid, std::vector<pid_t>& found) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* directory = ::opendir(tasks.c_str());
  if (directory == nullptr) return;
  std::vector<pid_t> children;
  while (const dirent* task = ::readdir(directory)) {
    if (task->d_name[0] == '.') continue;
    std::FILE* list = std::fopen((tasks + "/" + task->d_name + "/children").c_str(), "r");
    if (list == nullptr) continue;
    for (int child; std::fscanf(list, "%d", &child) == 1;) children.push_back(child);
    std::fclose(list);
  }
  ::closedir(directory);
  for (const pid_t child : children) {
    found.push_back(child);
    add_descendants(child, found);
  }
}

// A hang-up reaches the command and every process it started, as a closed terminal's does:
// the shell alone going would leave a program it runs (top) painting over the next one.
void hang_up(pid_t shell) {
  std::vector<pid_t> processes = {shell};
  add_descendants(shell, processes);
  for (const pid_t process : processes) {
    kill(process, SIGHUP);
    kill(process, SIGCONT);  // a stopped one, too
  }
}

// The end the guard passes on: the command's exit status, or its signal (without a core file
// of the guard's own).
[[noreturn]] void end_as(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(kSignalBase + signal);
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : kCouldNotStart);
}

// The process between the runner and the command's shell: it waits for the shell and ends as
// it did; a hang-up (the runner gone, by any signal) it passes on to the command's processes.
[[noreturn]] void guard(pid_t shell, const sigset_t& waited) {
  for (;;) {
    siginfo_t info{};
    if (sigwaitinfo(&waited, &info) < 0) continue;
    if (info.si_signo == SIGHUP) hang_up(shell);
    int status = 0;
    if (waitpid(shell, &status, WNOHANG) == shell) end_as(status);
  }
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
  const pid_t runner = getpid();
  const pid_t child = fork();
  if (child != 0) return child;
  take_streams(streams);
  close_on_exec_now();
  sigset_t before;
  const sigset_t waited = guard_signals();
  sigprocmask(SIG_BLOCK, &waited, &before);
  // The runner gone (a kill -9 too) hangs the command up, as a closed terminal would.
  prctl(PR_SET_PDEATHSIG, SIGHUP);
  if (getppid() != runner) _exit(kSignalBase + SIGHUP);  // gone before the command could start
  const pid_t shell_pid = fork();
  if (shell_pid < 0) {
    say_why_not_started(errno);
    _exit(kCouldNotStart);
  }
  if (shell_pid == 0) {
    sigprocmask(SIG_SETMASK, &before, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGHUP);  // and so does its guard gone
    // Only one session at a time can own a terminal: a second part of a pipeline runs without.
    if (own_sessions && isatty(STDIN_FILENO) && setsid() >= 0) ioctl(STDIN_FILENO, TIOCSCTTY, 0);
    // The runner ignores SIGPIPE while it writes into a pipe; a command gets it as the runner
    // found it.
    std::signal(SIGPIPE, kPipeIgnoredAtStart ? SIG_IGN : SIG_DFL);
    execve(shell, argv, envp.data());
    say_why_not_started(errno);
    _exit(kCouldNotStart);
  }
  guard(shell_pid, waited);
}

int wait_for_child(pid_t child, bool* by_signal) {
  if (by_signal != nullptr) *by_signal = false;
  if (child < 0) return kCouldNotStart;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return kCouldNotStart;
  }
  if (!WIFSIGNALED(status)) return WEXITSTATUS(status);
  if (by_signal != nullptr) *by_signal = true;
  return kSignalBase + WTERMSIG(status);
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
