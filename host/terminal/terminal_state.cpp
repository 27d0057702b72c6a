#include "host/terminal/terminal_state.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace host::terminal {
namespace {

constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kSignalCount = sizeof kExitSignals / sizeof kExitSignals[0];
constexpr size_t kLeaveCapacity = 512;
// A terminal answers within a millisecond or two; one that has not answered by then never will.
constexpr std::chrono::milliseconds kAnswerWait{100};

// Process-wide, so that signal handlers reach it with async-signal-safe calls only.
struct Shared {
  termios saved{};
  termios raw{};
  int in_fd = -1;
  int out_fd = -1;
  char leave[kLeaveCapacity] = {};
  size_t leave_length = 0;
  char resume[kLeaveCapacity] = {};  // written when the run goes on after a stop
  size_t resume_length = 0;
  volatile sig_atomic_t stopped = 0;
  bool is_terminal = false;  // the input has terminal settings to save and put back
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t picture_bottom = 0;
  volatile sig_atomic_t hung_up = 0;
  // The final byte of the answer still to come to the last question asked, 0 for none, and
  // until when it may come.
  volatile sig_atomic_t awaited_final = 0;
  timespec awaited_until{};
  int resize_pipe[2] = {-1, -1};
  struct sigaction previous[kSignalCount] = {};
  struct sigaction previous_hangup = {};
  struct sigaction previous_winch = {};
  struct sigaction previous_cont = {};
  struct sigaction previous_stop = {};
  bool exit_hook_installed = false;
};
Shared shared;

void write_raw(const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(shared.out_fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

// "\e[ROW;1H\r\n": the cursor to the start of the row under the picture.
void write_cursor_below_picture() {
  char text[32] = "\x1b[";
  size_t length = 2;
  char digits[12];
  int count = 0;
  for (int row = shared.picture_bottom; row > 0 && count < 11; row /= 10)
    digits[count++] = static_cast<char>('0' + row % 10);
  if (count == 0) return;
  while (count > 0) text[length++] = digits[--count];
  std::memcpy(text + length, ";1H\r\n", 5);
  write_raw(text, length + 5);
}

int milliseconds_until(const timespec& until) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long left =
      (until.tv_sec - now.tv_sec) * 1000LL + (until.tv_nsec - now.tv_nsec + 999'999) / 1'000'000;
  return left <= 0 ? 0 : static_cast<int>(left);
}

// An answer still on its way would reach the shell once the terminal is handed back (echoed, or
// read as typed text): the input is read, and thrown away, until the answer's final byte has come
// or its time is up; what may be left of it then is discarded with the rest of the input queue.
// Async-signal-safe: it runs in the handlers too.
void discard_awaited_answers() {
  const char final_byte = static_cast<char>(shared.awaited_final);
  if (!shared.is_terminal || final_byte == 0) return;
  shared.awaited_final = 0;
  for (;;) {
    pollfd fd{shared.in_fd, POLLIN, 0};
    const int ready = poll(&fd, 1, milliseconds_until(shared.awaited_until));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(fd.revents & POLLIN)) break;
    char bytes[256];
    const ssize_t n = ::read(shared.in_fd, bytes, sizeof bytes);
    if (n <= 0) return;
    if (std::memchr(bytes, final_byte, static_cast<size_t>(n)) != nullptr) return;
  }
  tcflush(shared.in_fd, TCIFLUSH);
}

void restore_now() {
  if (!shared.active) return;
  shared.active = 0;
  write_raw(shared.leave, shared.leave_length);
  discard_awaited_answers();
  if (shared.is_terminal) tcsetattr(shared.in_fd, TCSADRAIN, &shared.saved);
}

void on_exit_signal(int signal_number) {
  if (shared.active) write_cursor_below_picture();
  restore_now();
  // SA_RESETHAND put the default action back: the signal ends the process as it would have.
  raise(signal_number);
}

void notify_resize() {
  const int saved_errno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(shared.resize_pipe[1], &byte, 1);
  errno = saved_errno;
}

void on_resize(int) {
  notify_resize();
}

// The terminal is gone: the run goes on to its end as after a cancel, and the wait for input
// wakes to see it.
void on_hangup(int) {
  shared.hung_up = 1;
  notify_resize();
}

// Takes the terminal again after a stop: the raw mode (the shell may have put its own modes
// back), the resume bytes, and a redraw.
void resume_now() {
  if (shared.active && shared.is_terminal) tcsetattr(shared.in_fd, TCSADRAIN, &shared.raw);
  if (shared.active && shared.stopped) write_raw(shared.resume, shared.resume_length);
  shared.stopped = 0;
  notify_resize();
}

void on_continue(int) {
  const int saved_errno = errno;
  resume_now();
  errno = saved_errno;
}

// A stop from outside (kill -TSTP; Ctrl+Z is a key in raw mode) hands the terminal back as an
// exit would, then stops with the signal's default action; the run goes on here after SIGCONT.
void on_stop(int signal_number) {
  const int saved_errno = errno;
  if (shared.active && !shared.stopped) {
    write_cursor_below_picture();
    write_raw(shared.leave, shared.leave_length);
    discard_awaited_answers();
    if (shared.is_terminal) tcsetattr(shared.in_fd, TCSADRAIN, &shared.saved);
    shared.stopped = 1;
  }
  struct sigaction stop_default {
  }, ours{};
  stop_default.sa_handler = SIG_DFL;
  sigemptyset(&stop_default.sa_mask);
  sigaction(signal_number, &stop_default, &ours);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  raise(signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);  // the stop happens here
  sigaction(signal_number, &ours, nullptr);
  resume_now();
  errno = saved_errno;
}

void install(int signal_number, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, previous);
}

// A signal that a user or a caller sends and that was ignored when the run began (nohup, a
// background job's SIGINT) stays ignored.
bool ignored_at_start(int signal_number) {
  if (signal_number != SIGHUP && signal_number != SIGINT && signal_number != SIGQUIT &&
      signal_number != SIGTERM && signal_number != SIGTSTP) {
    return false;
  }
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

void install_unless_ignored(int signal_number, void (*handler)(int), int flags,
                            struct sigaction* previous) {
  if (ignored_at_start(signal_number)) {
    sigaction(signal_number, nullptr, previous);
    return;
  }
  install(signal_number, handler, flags, previous);
}

termios raw_mode(const termios& from) {
  termios raw = from;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

void open_resize_pipe() {
  if (pipe(shared.resize_pipe) != 0) {
    shared.resize_pipe[0] = shared.resize_pipe[1] = -1;
    return;
  }
  for (int fd : shared.resize_pipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

}  // namespace

TerminalState::TerminalState(int in_fd, int out_fd, const std::string& enter,
                             const std::string& leave, char awaited_final) {
  assert(!shared.active && "one terminal state at a time");
  assert(leave.size() <= kLeaveCapacity);
  shared.in_fd = in_fd;
  shared.out_fd = out_fd;
  shared.leave_length = std::min(leave.size(), kLeaveCapacity);
  std::memcpy(shared.leave, leave.data(), shared.leave_length);
  shared.picture_bottom = 0;
  open_resize_pipe();
  shared.is_terminal = tcgetattr(in_fd, &shared.saved) == 0;
  shared.raw = raw_mode(shared.saved);
  shared.hung_up = 0;
  shared.awaited_final = 0;
  for (size_t i = 0; i < kSignalCount; ++i) {
    install_unless_ignored(kExitSignals[i], on_exit_signal, SA_RESETHAND, &shared.previous[i]);
  }
  install_unless_ignored(SIGHUP, on_hangup, 0, &shared.previous_hangup);
  install(SIGWINCH, on_resize, SA_RESTART, &shared.previous_winch);
  install(SIGCONT, on_continue, SA_RESTART, &shared.previous_cont);
  install_unless_ignored(SIGTSTP, on_stop, SA_RESTART, &shared.previous_stop);
  shared.stopped = 0;
  if (!shared.exit_hook_installed) {
    std::atexit(restore_now);
    shared.exit_hook_installed = true;
  }
  shared.active = 1;
  if (shared.is_terminal) tcsetattr(in_fd, TCSADRAIN, &shared.raw);
  clock_gettime(CLOCK_MONOTONIC, &shared.awaited_until);
  shared.awaited_until.tv_nsec += kAnswerWait.count() * 1'000'000;
  shared.awaited_until.tv_sec += shared.awaited_until.tv_nsec / 1'000'000'000;
  shared.awaited_until.tv_nsec %= 1'000'000'000;
  shared.awaited_final = awaited_final;
  write_all(out_fd, enter);
}

TerminalState::~TerminalState() {
  restore();
  for (size_t i = 0; i < kSignalCount; ++i)
    sigaction(kExitSignals[i], &shared.previous[i], nullptr);
  sigaction(SIGHUP, &shared.previous_hangup, nullptr);
  sigaction(SIGWINCH, &shared.previous_winch, nullptr);
  sigaction(SIGCONT, &shared.previous_cont, nullptr);
  sigaction(SIGTSTP, &shared.previous_stop, nullptr);
  for (int& fd : shared.resize_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

void TerminalState::restore() {
  restore_now();
}

void TerminalState::answer_came() {
  shared.awaited_final = 0;
}

void TerminalState::set_picture_bottom(int row) {
  shared.picture_bottom = row;
}

namespace {

// Copies bytes that signal handlers write, which must never see them half copied.
void copy_for_handlers(const std::string& bytes, char* to, size_t& length) {
  assert(bytes.size() <= kLeaveCapacity);
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  length = std::min(bytes.size(), kLeaveCapacity);
  std::memcpy(to, bytes.data(), length);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

void TerminalState::set_leave(const std::string& leave) {
  copy_for_handlers(leave, shared.leave, shared.leave_length);
}

void TerminalState::set_resume(const std::string& resume) {
  copy_for_handlers(resume, shared.resume, shared.resume_length);
}

bool TerminalState::hung_up() const {
  return shared.hung_up != 0;
}

int TerminalState::resize_fd() const {
  return shared.resize_pipe[0];
}

bool TerminalState::take_resize() {
  char bytes[64];
  bool any = false;
  while (shared.resize_pipe[0] >= 0 && ::read(shared.resize_pipe[0], bytes, sizeof bytes) > 0) {
    any = true;
  }
  return any;
}

CellCount terminal_cells(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

bool write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd wait{fd, POLLOUT, 0};
      poll(&wait, 1, 100);
    } else if (!(n < 0 && errno == EINTR)) {
      return false;
    }
  }
  return true;
}

}  // namespace host::terminal
