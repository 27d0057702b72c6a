// The terminal as the emulated machine's input source: bytes from the terminal decoded into keys
// and mouse reports, between the waits for the machine clock's next second that every
// interactive host shares. A wait also ends when the escape delay of a pending ESC ends or the
// terminal is resized.
//
// A closed terminal (end of file, a read error or a hang-up) gives ESC, as a cancel would, for
// every event asked from then on, so that the run goes on to its end: the writes, the tear-down.
#pragma once
#include <chrono>
#include <functional>
#include <optional>

#include "host/common/interactive_input.h"
#include "host/terminal/key_decoder.h"
#include "platform/machine/input.h"

namespace host::terminal {

class TerminalInput final : public InteractiveInput {
 public:
  struct Hooks {
    std::function<void()> present;                       // draw what changed
    std::function<void()> resized;                       // the terminal changed its size
    std::function<Clock::duration()> until_next_second;  // of the machine clock
    // What the machine makes of a decoded key or mouse report; nothing to drop it.
    std::function<std::optional<platform::InputEvent>(const DecodedInput&)> translate;
    std::function<bool()> hung_up;  // the terminal is gone; may be empty
  };

  TerminalInput(int in_fd, int resize_fd, KeyDecoder decoder, Hooks hooks);
  void set_resize_fd(int fd) { resize_fd_ = fd; }
  // True once the terminal is closed or hung up.
  bool gone() const { return gone_; }
  // Takes what the terminal has already sent, without waiting.
  void take_waiting();
  void add_key_sequences(const ExtraSequences& extra) { decoder_.add_sequences(extra); }

 private:
  enum class Wake { Input, Resize, Timeout };
  void wait_until(Clock::time_point deadline) override;
  Wake poll_until(Clock::time_point deadline);
  void cancel();
  // Reads what is there; false when the terminal is closed.
  bool read_input();
  void take(const std::vector<DecodedInput>& decoded);

  int in_fd_;
  int resize_fd_;
  KeyDecoder decoder_;
  Hooks hooks_;
  bool gone_ = false;
};

}  // namespace host::terminal
