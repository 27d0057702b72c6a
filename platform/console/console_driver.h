// The console driver behind DOS's fast console output (INT 29h): it receives the program's bytes
// one at a time and interprets Shift_JIS pairs, control codes and escape sequences.
#pragma once
#include <cstdint>

namespace platform {

class ConsoleDriver {
 public:
  virtual ~ConsoleDriver() = default;
  virtual void write(uint8_t byte) = 0;
};

}  // namespace platform
