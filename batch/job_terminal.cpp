#include "batch/job_terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace batch {
namespace {

volatile std::sig_atomic_t interrupts = 0;
termios saved_modes{};

void note_interrupt(int) {
  interrupts = interrupts + 1;
}
void ignore_quit(int) {}

// A handler (not SIG_IGN) so that every child starts with the signal's default action again.
// No SA_RESTART: a key wait ends when Ctrl+C comes.
void install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

JobTerminal::JobTerminal() : is_terminal_(isatty(STDIN_FILENO) != 0) {
  if (is_terminal_) tcgetattr(STDIN_FILENO, &saved_modes);
  install(SIGINT, note_interrupt);
  install(SIGQUIT, ignore_quit);
}

JobTerminal::~JobTerminal() {
  restore_modes();
}

void JobTerminal::restore_modes() const {
  if (!is_terminal_) return;
  // A write from the background would stop us; the job is in the foreground, but be sure.
  std::signal(SIGTTOU, SIG_IGN);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes);
  std::signal(SIGTTOU, SIG_DFL);
}

bool JobTerminal::take_interrupt() {
  if (interrupts == 0) return false;
  interrupts = 0;
  return true;
}

int JobTerminal::read_key() {
  std::fflush(stdout);
  if (is_terminal_) {
    termios raw = saved_modes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  unsigned char key = 0;
  ssize_t got;
  do {
    got = ::read(STDIN_FILENO, &key, 1);
  } while (got < 0 && errno == EINTR && interrupts == 0);
  restore_modes();
  if (got < 0 && interrupts != 0) return -2;
  if (got <= 0) return -1;
  return key;
}

bool JobTerminal::pause(std::FILE* question) {
  std::fputs("Press any key to continue . . .", question);
  std::fflush(question);
  const int key = read_key();
  std::fputs("\n", question);
  return key != -2;
}

bool JobTerminal::ask_end_job() {
  take_interrupt();
  for (;;) {
    std::fputs("Terminate batch job (Y/N)? ", stdout);
    const int key = read_key();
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
