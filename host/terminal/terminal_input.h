// The terminal as the emulated machine's input source.
//
// The program polls without pause; each poll that finds no key lands here. Before waiting, the
// screen is brought up to date (`present`). Then the source blocks, without spinning, until a
// byte arrives, the escape delay of a pending ESC ends, the terminal is resized, or the machine
// clock reaches its next second, which returns Idle so that the program's pass updates the
// clock. An idle second thus costs one wake-up.
//
// A closed terminal (end of file or a read error) gives ESC, as a cancel would, and then no more
// events.
#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include "host/terminal/key_decoder.h"
#include "platform/input.h"

namespace host::terminal {

class TerminalInput final : public platform::InputSource {
 public:
  struct Hooks {
    std::function<void()> present;                       // draw what changed
    std::function<void()> resized;                       // the terminal changed its size
    std::function<Clock::duration()> until_next_second;  // of the machine clock
    // What the machine makes of a decoded key or mouse report; nothing to drop it.
    std::function<std::optional<platform::InputEvent>(const DecodedInput&)> translate;
  };

  TerminalInput(int in_fd, int resize_fd, KeyDecoder decoder, Hooks hooks);
  void set_resize_fd(int fd) { resize_fd_ = fd; }

  std::optional<platform::InputEvent> next_event() override;
  bool closed() const { return closed_; }

 private:
  enum class Wake { Input, Resize, Timeout };
  // Blocks until an event is queued (true) or the machine clock's next second (false).
  bool wait_for_input();
  Wake wait_until(Clock::time_point deadline);
  void close_input();
  // Reads what is there; false when the terminal is closed.
  bool read_input();
  void take(const std::vector<DecodedInput>& decoded);

  int in_fd_;
  int resize_fd_;
  KeyDecoder decoder_;
  Hooks hooks_;
  std::deque<platform::InputEvent> queue_;
  bool closed_ = false;
};

}  // namespace host::terminal
