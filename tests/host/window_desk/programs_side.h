// The programs' side of the window desk's terminal, read as a program in raw mode reads it.
#pragma once
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace host::window_desk {

// Takes the programs' side out of line editing and echo, as a program that reads keys does;
// false when it cannot be.
inline bool make_raw(int slave) {
  termios raw{};
  if (tcgetattr(slave, &raw) != 0) return false;
  cfmakeraw(&raw);
  return tcsetattr(slave, TCSANOW, &raw) == 0;
}

// What the programs read up to and with the first `end_mark` (typed after what is checked, so
// that nothing sent after the expected bytes goes unseen), or all that came within a bound.
inline std::string read_through(int slave, const std::string& end_mark) {
  std::string bytes;
  pollfd ready{slave, POLLIN, 0};
  while (bytes.find(end_mark) == std::string::npos && poll(&ready, 1, 5000) > 0) {
    char buffer[64];
    const ssize_t n = read(slave, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

}  // namespace host::window_desk
