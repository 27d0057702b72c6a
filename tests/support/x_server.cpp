#include "support/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <thread>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

// Runs Xvfb with its standard streams on /dev/null and only `display_fd` open beside them. The
// child calls nothing that allocates: other threads may start servers at the same time.
pid_t spawn_xvfb(const std::string& screen, int display_fd) {
  const std::string fd_text = std::to_string(display_fd);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null_fd = open("/dev/null", O_RDWR);
  for (int standard = 0; standard < 3; ++standard) dup2(null_fd, standard);
  for (int fd = 3; fd < 1024; ++fd) {
    if (fd != display_fd) close(fd);
  }
  for (int signal_number : {SIGHUP, SIGINT, SIGPIPE, SIGTERM}) signal(signal_number, SIG_DFL);
  execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
         "tcp", "-noreset", static_cast<char*>(nullptr));
  _exit(127);
}

// Waits for `pid` to end, up to `timeout`; true when it has (and is reaped).
bool reaped_within(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool is_number(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::string read_display_number(int fd, Clock::time_point deadline) {
  std::string text;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return "";
    pollfd ready{fd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return "";
    char buffer[32];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return "";  // the writer is gone before the newline
    text.append(buffer, static_cast<size_t>(n));
    if (const size_t end = text.find('\n'); end != std::string::npos) return text.substr(0, end);
  }
}

XServer::XServer(const std::string& screen, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  // A server that ends before it gives its number (a display taken between its check and its
  // lock, say) is started again while time is left.
  for (int attempt = 0; attempt < 3 && display_.empty() && Clock::now() < deadline; ++attempt) {
    if (!start(screen, deadline)) stop();
  }
  if (display_.empty() && problem_.empty()) problem_ = "the X server (Xvfb) did not start in time";
}

XServer::~XServer() {
  stop();
}

bool XServer::start(const std::string& screen, Clock::time_point deadline) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    problem_ = "no pipe for Xvfb";
    return false;
  }
  // The write end only is passed on, without close-on-exec.
  const int write_end = fcntl(fds[1], F_DUPFD, 3);
  close(fds[1]);
  pid_ = spawn_xvfb(screen, write_end);
  close(write_end);
  const std::string number = read_display_number(fds[0], deadline);
  close(fds[0]);
  if (pid_ < 0) {
    problem_ = "cannot fork for Xvfb";
    return false;
  }
  if (!is_number(number) || !running()) {
    if (exit_code_ == 127) problem_ = "the X server (Xvfb, Debian package xvfb) is not installed";
    return false;
  }
  display_ = ":" + number;
  return true;
}

bool XServer::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == 0) return true;
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  pid_ = -1;  // reaped: the number may already belong to another process
  return false;
}

void XServer::stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    if (!reaped_within(pid_, std::chrono::seconds(10))) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_ = -1;
}

}  // namespace testing_support
