#include "batch/job_terminal.h"

#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace batch {
namespace {

volatile std::sig_atomic_t interrupts = 0;
volatile std::sig_atomic_t modes_saved = 0;
termios saved_modes{};

// The modes the job started with, from anywhere, a signal handler too (tcsetattr and sigaction
// are async-signal-safe). A write from the background would stop us; the job is in the
// foreground, but be sure, and leave SIGTTOU as it was.
void set_saved_modes() {
  if (modes_saved == 0) return;
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &previous);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes);
  sigaction(SIGTTOU, &previous, nullptr);
}

// xterm's mouse reporting off (presses, drags, any motion; the SGR and urxvt forms), the cursor
// shown, and the normal screen: ?1047l leaves the alternate screen without restoring a saved
// cursor, and does nothing on the normal screen (?1049l would move the cursor there).
constexpr std::string_view kHarmlessResets =
    "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?1015l\x1b[?25h\x1b[?1047l";
// What only a program that did not clean up leaves: attributes, a pushed keyboard enhancement,
// bracketed paste.
constexpr std::string_view kLeftBehindResets = "\x1b[0m\x1b[<u\x1b[?2004l";

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void note_interrupt(int) {
  interrupts = interrupts + 1;
}
void ignore_quit(int) {}

// A signal that ends the runner gives the terminal its modes back first (one may come while
// PAUSE has echo off), then ends the runner as that signal, as if no handler were there.
void end_by_signal(int signal) {
  const int saved_errno = errno;
  set_saved_modes();
  std::signal(signal, SIG_DFL);
  raise(signal);
  errno = saved_errno;  // a signal whose default is to go on (none here) returns
}

// Every signal whose default action ends a process, besides SIGINT and SIGQUIT, which the job
// takes itself.
constexpr int kEndingSignals[] = {SIGHUP,  SIGTERM, SIGPIPE,   SIGALRM, SIGUSR1, SIGUSR2,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGSYS,
                                  SIGABRT, SIGSEGV, SIGBUS,    SIGFPE,  SIGILL,  SIGTRAP};

// A handler (not SIG_IGN) so that every child starts with the signal's default action again;
// but a signal ignored when the runner starts (a background job of a script, nohup) stays
// ignored, for the runner and its children, as a shell keeps it. No SA_RESTART: a key wait ends
// when Ctrl+C comes.
void install(int signal, void (*handler)(int), int flags = 0) {
  struct sigaction action {
  }, previous{};
  if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) return;
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

JobTerminal::JobTerminal() : is_terminal_(isatty(STDIN_FILENO) != 0) {
  if (is_terminal_ && tcgetattr(STDIN_FILENO, &saved_modes) == 0) modes_saved = 1;
  install(SIGINT, note_interrupt);
  install(SIGQUIT, ignore_quit);
  // SA_NODEFER: the signal raised again inside its handler ends the runner at once.
  for (const int signal : kEndingSignals) install(signal, end_by_signal, SA_NODEFER);
}

JobTerminal::~JobTerminal() {
  restore_modes();
}

void JobTerminal::restore_modes() const {
  set_saved_modes();
}

void JobTerminal::take_back(bool ended_by_signal) const {
  termios now{};
  const bool modes_changed =
      modes_saved != 0 && tcgetattr(STDIN_FILENO, &now) == 0 && !same_modes(now, saved_modes);
  restore_modes();
  if (!isatty(STDOUT_FILENO)) return;
  std::string resets(kHarmlessResets);
  if (ended_by_signal || modes_changed) resets += kLeftBehindResets;
  write_all(STDOUT_FILENO, resets);
}

bool JobTerminal::take_interrupt() {
  if (interrupts == 0) return false;
  interrupts = 0;
  return true;
}

// The terminal takes single keys without echo before the prompt shows, so that a key typed as
// soon as it shows (Ctrl+C among them) is never echoed as the line discipline would echo it.
int JobTerminal::read_key(std::FILE* to, const char* prompt) {
  std::fflush(stdout);
  if (is_terminal_) {
    termios raw = saved_modes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  std::fputs(prompt, to);
  std::fflush(to);
  const int key = wait_for_key();
  restore_modes();
  return key;
}

// SIGINT is held back from the check of the interrupt count up to the wait, and let through only
// while waiting: a Ctrl+C that comes just before the wait ends it, and is not lost until a key
// comes.
int JobTerminal::wait_for_key() {
  sigset_t interrupt, others;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  pthread_sigmask(SIG_BLOCK, &interrupt, &others);
  int key = -2;
  while (interrupts == 0) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (ppoll(&input, 1, nullptr, &others) < 0 && errno == EINTR) continue;
    unsigned char byte = 0;
    ssize_t got;
    do {
      got = ::read(STDIN_FILENO, &byte, 1);
    } while (got < 0 && errno == EINTR);
    key = got == 1 ? byte : -1;
    break;
  }
  pthread_sigmask(SIG_SETMASK, &others, nullptr);
  return key;
}

bool JobTerminal::pause(std::FILE* question) {
  const int key = read_key(question, "Press any key to continue . . .");
  std::fputs("\n", question);
  return key != -2;
}

bool JobTerminal::ask_end_job() {
  take_interrupt();
  for (;;) {
    const int key = read_key(stdout, "Terminate batch job (Y/N)? ");
    if (key == -2) {
      take_interrupt();
      std::fputs("^C\n", stdout);
      continue;
    }
    if (key == -1 || key == 'y' || key == 'Y') {
      std::fputs(key == -1 ? "\n" : "Y\n", stdout);
      return true;
    }
    if (key == 'n' || key == 'N') {
      std::fputs("N\n", stdout);
      return false;
    }
    std::fputs("\n", stdout);
  }
}

}  // namespace batch
